#pragma once
// Reading and rewriting unixODBC's INI files, so that no change is ever half made:
//  - a read takes the file in one read and parses it as unixODBC does;
//  - a change holds the writer lock (IniLock.h), reads the file, changes it in memory and
//    writes the result into the lock file, which takes the old file's owner, mode, ACL and
//    extended attributes before its first byte; it is synced, and renamed over the file
//    (the folder is synced too). Other processes see the old file or the new one.
//  - unixODBC's own writers take no lock: they truncate the file and write it again. So
//    before the rename the file must still be the one that was read (device, inode, size,
//    modification and change times, and its bytes); when it is not, the change is read
//    and made again, up to 32 times, and then refused.
//  - where a rename cannot keep the file as it is (a hard link, a bind mount, an owner or
//    attribute this user cannot give a new file) or cannot be made (a folder this user may
//    not write), the file is rewritten in place: the new text goes whole to the file's end
//    first as a journal (IniJournal.h), synced, then over the file; a writer that dies on
//    the way leaves the journal, which the next writer (or reader) of the file finishes.
//    Every writer holds a flock on the file too, which is the lock where no lock file can be
//    made.
//  - a symbolic link stays a link and its target is rewritten; a missing file is made
//    with the mode unixODBC gives a new one; a file this user may not write (0444, say)
//    is refused, as unixODBC refuses it.
// Every failure throws IniStoreError naming the file and the system's reason (and its
// errno), with the file as it was and no file of the writer's left behind.

#include "IniDocument.h"
#include "IniLock.h"
#include "IniStoreError.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform::unixodbc {

// A larger file is refused rather than read: unixODBC's files hold a few lines a DSN.
inline constexpr std::uintmax_t kMaxIniFileSize = 32u * 1024 * 1024;

// The file as unixODBC reads it (or as a finished in-place rewrite leaves it); nothing
// when there is no file.
std::optional<IniDocument> ReadIniFile(const std::string& path);

struct IniUpdateOptions {
    IniLockWait lock;
    int attempts = 32;  // reads of a file that keeps changing before the change is refused
};

// One locked, atomic rewrite. change gets the file's contents (empty when the file does
// not exist yet) and returns whether to write them back; it may be called again, on the
// file as it is then, when another program changed the file meanwhile. What it throws (the
// document's IniChangeRefused among them) is passed on as it is, with nothing written. Returns
// whether the file was rewritten. A file that unixODBC cannot read is refused before
// change is called.
bool UpdateIniFile(const std::string& path, const std::function<bool(IniDocument&)>& change,
                   const IniUpdateOptions& options = {});

// How a rewrite of the file would go, told without writing: for dry runs.
struct IniWritePlan {
    enum Route { Create, Rename, InPlace, Refused } route = Rename;
    std::string why;  // why in place, or why refused (with the system's reason)
    int error = 0;    // errno of a refusal
};
IniWritePlan PlanIniWrite(const std::string& path);

// The lock file of path, which a rewrite writes and renames over it: for tests that look
// for leftovers.
std::string IniLockFileOf(const std::string& path);

}  // namespace platform::unixodbc
