#pragma once
// An advisory lock on one of unixODBC's INI files, held for the lifetime of the object.
// unixODBC reads, changes and rewrites a whole file in place for every write and locks
// nothing: two processes writing at once would lose one of the changes, and a reader
// could meet the file half written. Every read-modify-write of ours holds the exclusive
// lock, every read the shared one.

#include <string>

namespace platform::unixodbc {

class IniFileLock {
public:
    enum class Mode { Shared, Exclusive };

    // An exclusive lock creates the file (empty) when it is missing, so that there is
    // something to lock; unixODBC writes only into a system file that exists. When the
    // file cannot be opened, no lock is held and what follows reports its own failure.
    explicit IniFileLock(const std::string& path, Mode mode = Mode::Exclusive);
    ~IniFileLock();
    IniFileLock(const IniFileLock&) = delete;
    IniFileLock& operator=(const IniFileLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform::unixodbc
