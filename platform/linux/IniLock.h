#pragma once
// The writer lock of an INI file: a lock file beside it, held with flock, as git holds its
// lock files. The lock file is always one this writer made itself (O_CREAT | O_EXCL, mode
// 0600, never a name that something else stands at), so nothing planted at its name (a
// link, a FIFO, a hard link to another file, another user's file) is ever written or
// trusted. What stands at the name when the lock is taken:
//  - a lock file that a live writer holds: the writer waits, says so after a while, and
//    gives up after a time limit;
//  - anything else (what a writer that died left, or what another user put there): it is
//    no live writer's lock, and it is removed, where the folder lets this writer remove
//    it (otherwise the failure says what to remove).
// A writer that dies drops its flock with it; its lock file stays for the next one.

#include "UniqueFd.h"

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>

namespace platform::unixodbc {

struct IniLockWait {
    std::chrono::milliseconds limit{30000};  // how long to wait for a live writer
    std::chrono::milliseconds notice{1000};  // when to say that this writer waits
    // Gets the "waiting for the lock …" line; by default it goes to standard error.
    std::function<void(const std::string&)> say;
};

class IniLock {
public:
    IniLock(std::string path, const std::string& file, const IniLockWait& wait);
    // A lock file still named as the lock was not put in place: it goes.
    ~IniLock();
    IniLock(const IniLock&) = delete;
    IniLock& operator=(const IniLock&) = delete;

    int Fd() const { return fd_.Get(); }
    const std::string& Path() const { return path_; }
    // Whether the lock's name still stands for this writer's lock file: a writer that could
    // not tell a live lock from a dead one (one it may not read) may have taken it over.
    bool StillHeld() const;
    // Puts the lock file in place of target; the lock goes with the name. Throws
    // IniStoreError with the rename's errno.
    void RenameOver(const std::string& target);
    // Removes the lock file, which ends the lock.
    void Release();

private:
    std::string path_;
    UniqueFd fd_;
    bool gone_ = false;
};

// Takes a flock on the file open as fd (file names it), waiting for another holder as the
// lock does. The file is locked too, not only its lock file: a writer that may not make a
// lock file beside it (a folder this user may not write) locks the file itself.
void LockOpenFile(int fd, const std::string& file, const IniLockWait& wait);

// The process that holds a flock on that file (from /proc/locks), 0 when none does; -1
// when that cannot be told.
long FlockHolder(dev_t device, ino_t inode);

}  // namespace platform::unixodbc
