#include "IniLock.h"

#include "IniStoreError.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform::unixodbc {

namespace {

using Clock = std::chrono::steady_clock;

// Opening never follows a link, never blocks on a FIFO and never makes a terminal ours.
constexpr int kSafeOpen = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name stands for the file open as fd.
bool Names(const std::string& path, int fd) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(held, named);
}

std::string TimeOfDay(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string HeldBy(const struct stat& st, long holder) {
    std::string text = "held since " + TimeOfDay(st.st_mtime);
    if (holder > 0) text += " by process " + std::to_string(holder);
    return text;
}

std::string WhatItIs(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (!S_ISREG(st.st_mode)) return "no regular file";
    if (st.st_nlink != 1) return "a file with " + std::to_string(st.st_nlink) + " links";
    if (st.st_uid != ::geteuid()) return "a file of user " + std::to_string(st.st_uid);
    return "a lock file that no running writer holds";
}

enum class Found { Gone, Live, Removed };

// Between two looks at a lock that a live writer holds: throws once the limit is reached,
// says once that this writer waits.
void WaitOnce(const Clock::time_point start, bool& said, const std::string& file,
              const std::string& lock, const struct stat& st, long holder,
              const IniLockWait& wait) {
    const Clock::duration waited = Clock::now() - start;
    if (waited >= wait.limit)
        throw IniStoreError(
            "could not lock " + file + ": " + (lock == file ? "it" : "its lock " + lock) + " is " +
                HeldBy(st, holder) + ", still after " +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(waited).count()) +
                " s; nothing was written",
            EWOULDBLOCK);
    if (!said && waited >= wait.notice) {
        said = true;
        const std::string line =
            "waiting for the lock on " + file + ", " + HeldBy(st, holder) + " ...";
        if (wait.say)
            wait.say(line);
        else
            std::fprintf(stderr, "dunmere: %s\n", line.c_str());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

void LockOpenFile(int fd, const std::string& file, const IniLockWait& wait) {
    const Clock::time_point start = Clock::now();
    bool said = false;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) FailWith("lock", file, errno);
        struct stat st {};
        if (::fstat(fd, &st) != 0) FailWith("lock", file, errno);
        WaitOnce(start, said, file, file, st, FlockHolder(st.st_dev, st.st_ino), wait);
    }
}

long FlockHolder(dev_t device, ino_t inode) {
    std::ifstream locks("/proc/locks");
    if (!locks) return -1;
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(device), minor(device),
                  static_cast<unsigned long long>(inode));
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234 0 EOF"; a waiter's line has "->".
        std::istringstream fields(line);
        std::string number, kind, mode, access, where;
        long pid = 0;
        if (!(fields >> number >> kind) || kind == "->" || kind != "FLOCK") continue;
        if (!(fields >> mode >> access >> pid >> where)) continue;
        if (where == wanted) return pid > 0 ? pid : 1;
    }
    return 0;
}

IniLock::IniLock(std::string path, const std::string& file, const IniLockWait& wait)
    : path_(std::move(path)) {
    const Clock::time_point start = Clock::now();
    bool said = false;
    while (true) {
        // A lock file of this writer's own making, readable by no one else until the write
        // gives it the mode of the file it replaces.
        fd_.Reset(::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | kSafeOpen, 0600));
        if (fd_) {
            // Another writer may have found it before it was locked and taken it for a dead
            // one; then the name no longer stands for it.
            if (::flock(fd_.Get(), LOCK_EX | LOCK_NB) == 0 && Names(path_, fd_.Get())) return;
            fd_.Reset();
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EEXIST) FailWith("create the lock file", path_, errno);

        struct stat st {};
        if (::lstat(path_.c_str(), &st) != 0) {
            if (errno == ENOENT) continue;
            FailWith("look up the lock file", path_, errno);
        }
        Found found = Found::Removed;
        long holder = 0;
        if (S_ISREG(st.st_mode)) {
            UniqueFd other(::open(path_.c_str(), O_RDONLY | kSafeOpen));
            struct stat opened {};
            if (other && ::fstat(other.Get(), &opened) == 0 && SameFile(opened, st)) {
                if (::flock(other.Get(), LOCK_EX | LOCK_NB) != 0) {
                    found = Found::Live;
                    holder = FlockHolder(st.st_dev, st.st_ino);
                } else {
                    // A dead writer's, or one that its maker has not locked yet (it will find
                    // the name gone and make another). Held, so that no one else takes it now.
                    if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
                        const int error = errno;  // before the message's own calls
                        throw IniStoreError(
                            "could not lock " + file + ": " + path_ + " is " + WhatItIs(st) +
                                ", which this user may not remove (" + std::strerror(error) +
                                "): remove it, then try again",
                            error);
                    }
                    continue;
                }
            } else if (!other && errno != EACCES && errno != ENOENT && errno != ELOOP) {
                FailWith("open the lock file", path_, errno);
            } else if (!other && errno == EACCES) {
                // Not ours to read: the kernel's list of locks tells whether someone holds it.
                holder = FlockHolder(st.st_dev, st.st_ino);
                if (holder != 0) found = Found::Live;
            } else {
                continue;  // it changed under us: look again
            }
        }
        if (found == Found::Removed) {
            if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
                const int error = errno;  // before the message's own calls
                throw IniStoreError("could not lock " + file + ": " + path_ + " is " +
                                        WhatItIs(st) + ", which this user may not remove (" +
                                        std::strerror(error) + "): remove it, then try again",
                                    error);
            }
            continue;
        }
        WaitOnce(start, said, file, path_, st, holder, wait);
    }
}

IniLock::~IniLock() {
    if (!gone_ && fd_ && Names(path_, fd_.Get())) ::unlink(path_.c_str());
}

bool IniLock::StillHeld() const { return !gone_ && Names(path_, fd_.Get()); }

void IniLock::RenameOver(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) FailWith("replace", target, errno);
    gone_ = true;
}

void IniLock::Release() {
    if (!gone_ && Names(path_, fd_.Get())) ::unlink(path_.c_str());
    gone_ = true;
}

}  // namespace platform::unixodbc
