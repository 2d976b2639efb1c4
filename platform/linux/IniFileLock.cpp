/*
 * Opens the file and waits in flock until the lock is granted; the descriptor then carries it
 * until destruction.
 */
#include "IniFileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::unixodbc {

IniFileLock::IniFileLock(const std::string& path, Mode mode) {
    if (mode == Mode::Exclusive) fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Shared mode starts here; exclusive mode arrives only when its read-write open failed.
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    int rc;
    do {
        rc = ::flock(fd_, mode == Mode::Exclusive ? LOCK_EX : LOCK_SH);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd_);
        // Keeps the destructor from closing the descriptor again.
        fd_ = -1;
    }
}

IniFileLock::~IniFileLock() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

}  // namespace platform::unixodbc
