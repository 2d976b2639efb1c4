#pragma once
// Reading and rewriting unixODBC's INI files, so that no change is ever half made:
//  - a read takes the file in one read and parses it as unixODBC does;
//  - a change holds the writer lock (a lock file beside the file: the rename below gives
//    the file a new inode, so a lock on the file itself would guard nothing), reads the
//    file, changes it in memory, writes the result into the lock file, syncs it, renames it
//    over the file and syncs the folder. Other processes see the old file or the new one,
//    never a part of one; a writer that dies drops its lock with it, and the next writer
//    removes what it wrote.
//  - a rewrite keeps the file's mode and owner; a symbolic link stays a link and its
//    target is rewritten; a missing file is made with the mode unixODBC gives a new one.
// Every failure throws IniStoreError naming the file and the system's reason, with the
// file as it was and no file of the writer's left behind.

#include "IniDocument.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform::unixodbc {

class IniStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A larger file is refused rather than read: unixODBC's files hold a few lines a DSN.
inline constexpr std::uintmax_t kMaxIniFileSize = 32u * 1024 * 1024;

// The file as unixODBC reads it; nothing when there is no file.
std::optional<IniDocument> ReadIniFile(const std::string& path);

// One locked, atomic rewrite. change gets the file's contents (empty when the file does
// not exist yet) and returns whether to write them back; a std::invalid_argument from it
// is passed on as it is, with nothing written. Returns whether the file was rewritten.
// A file that unixODBC cannot read is refused before change is called.
bool UpdateIniFile(const std::string& path, const std::function<bool(IniDocument&)>& change);

// The lock file of path, which a rewrite writes and renames over it: for tests that look
// for leftovers.
std::string IniLockFileOf(const std::string& path);

}  // namespace platform::unixodbc
