#pragma once
// An exclusive advisory lock on one of unixODBC's INI files, held for the lifetime of
// the object. unixODBC reads, changes and rewrites a whole file for every write and
// locks nothing, so two processes writing at once would lose one of the changes;
// every read-modify-write of ours happens under this lock.

#include <string>

namespace platform::unixodbc {

class IniFileLock {
public:
    // Creates the file (empty) when it is missing, so that there is something to lock.
    // When the file cannot be opened, no lock is held and the write that follows
    // reports its own failure.
    explicit IniFileLock(const std::string& path);
    ~IniFileLock();
    IniFileLock(const IniFileLock&) = delete;
    IniFileLock& operator=(const IniFileLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform::unixodbc
