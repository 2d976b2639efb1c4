#include "IniFileStore.h"

#include "IniFileIdentity.h"
#include "IniJournal.h"
#include "UniqueFd.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <thread>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::unixodbc {

namespace {

// unixODBC reads /dev/null as an empty file (ODBCINI=/dev/null hides the user's DSNs) and
// writes into it without a word, and the DSN is gone at once.
bool IsNullDevice(const struct stat& st) {
    struct stat null {};
    return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           st.st_rdev == null.st_rdev;
}

std::string NullDeviceFault(const std::string& path) {
    return "could not write " + path + ": it is the null device, where whatever is written is "
           "gone at once; point ODBCINI (or ODBCSYSINI) at a file to keep DSNs";
}

bool IsNullDevicePath(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && IsNullDevice(st);
}

namespace fs = std::filesystem;

// Opening never follows a link, never blocks on a FIFO and never makes a terminal ours.
constexpr int kSafeOpen = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The file that path names, its symbolic links followed, and whether one was followed.
// A link whose target does not exist is refused: the file it should lead to is lost.
std::string ResolveTarget(const std::string& path) {
    fs::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT && hops > 0)
                throw IniStoreError("could not write " + path + ": it is a symbolic link to " +
                                        current.string() + ", which does not exist",
                                    ENOENT);
            if (errno == ENOENT) return current.string();
            FailWith("look up", current.string(), errno);
        }
        if (!S_ISLNK(st.st_mode)) return current.string();
        std::error_code ec;
        fs::path link = fs::read_symlink(current, ec);
        if (ec) FailWith("read the symbolic link", current.string(), ec.value());
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    FailWith("resolve", path, ELOOP);
}

std::string FolderOf(const std::string& file) {
    std::string folder = fs::path(file).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool WriteAllAt(int fd, std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    off_t at = 0;
    while (left > 0) {
        ssize_t written = ::pwrite(fd, data, left, at);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        data += written;
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

[[noreturn]] void TooLarge(const std::string& path) {
    throw IniStoreError("could not read " + path + ": it is larger than " +
                            std::to_string(kMaxIniFileSize / (1024 * 1024)) +
                            " MiB, more than an ODBC INI file holds",
                        EFBIG);
}

std::string ReadAll(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) FailWith("read", path, errno);
    if (!S_ISREG(st.st_mode))
        throw IniStoreError("could not read " + path + ": it is not a regular file", EINVAL);
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxIniFileSize) TooLarge(path);
    std::string text;
    // One byte more than the file holds, so that the read that finds its end needs no larger
    // buffer, and room for what a change adds (memory that is not written costs nothing).
    text.reserve(static_cast<std::size_t>(st.st_size) + 16 * 1024);
    text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    while (true) {
        if (have == text.size()) text.resize(have + 4096);  // the file may have grown
        ssize_t got = ::pread(fd, text.data() + have, text.size() - have, static_cast<off_t>(have));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) FailWith("read", path, errno);
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
        if (have > kMaxIniFileSize) TooLarge(path);
    }
    text.resize(have);
    return text;
}

// Whether the file is still the one of that status: the same inode, and neither its size
// nor its times moved (unixODBC's writers truncate and rewrite the same inode).
bool Unchanged(const std::string& target, bool existed, const struct stat& old) {
    struct stat now {};
    if (::lstat(target.c_str(), &now) != 0) return !existed && errno == ENOENT;
    return existed && now.st_dev == old.st_dev && now.st_ino == old.st_ino &&
           now.st_size == old.st_size && now.st_mtim.tv_sec == old.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == old.st_mtim.tv_nsec && now.st_ctim.tv_sec == old.st_ctim.tv_sec &&
           now.st_ctim.tv_nsec == old.st_ctim.tv_nsec;
}

struct Snapshot {
    bool existed = false;
    struct stat st {};
    UniqueFd fd;
    std::string text;
};

// Whether the file still holds what was read. Its times move in steps of the kernel's clock
// tick, in which unixODBC may truncate and rewrite a small file more than once; so the
// bytes are compared too, which also tells a read made while it was cut short.
bool StillAsRead(const std::string& target, const Snapshot& read) {
    if (!Unchanged(target, read.existed, read.st)) return false;
    if (!read.existed) return true;
    std::string now(read.text.size() + 1, '\0');
    std::size_t have = 0;
    while (have < now.size()) {
        ssize_t got =
            ::pread(read.fd.Get(), now.data() + have, now.size() - have, static_cast<off_t>(have));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        have += static_cast<std::size_t>(got);
    }
    now.resize(have);
    return now == read.text && Unchanged(target, read.existed, read.st);
}

bool operator>(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Whether the file may be one that a unixODBC program is writing this moment, cut short:
// such a program truncates it and writes it through stdio, a block of the file system at a
// time, and ends each section with a blank line. So a file that has just changed and holds
// a whole number of blocks is read again until it changes or stays as it is for a while (a
// writer that the system stopped for a moment): briefly when it ends as unixODBC ends a
// file, longer when it is empty, longest when it ends in the middle of a section.
bool MayBeCutShort(const struct stat& st, std::string_view text) {
    if (st.st_blksize <= 0 || st.st_size % st.st_blksize != 0) return false;
    long long moment = 1'000'000'000;  // ns
    if (text.empty())
        moment = 200'000'000;
    else if (text.ends_with("\n\n"))
        moment = 20'000'000;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const struct timespec& changed = st.st_ctim > st.st_mtim ? st.st_ctim : st.st_mtim;
    const long long age =
        (now.tv_sec - changed.tv_sec) * 1'000'000'000ll + (now.tv_nsec - changed.tv_nsec);
    return age < moment;
}

void SyncFolderOf(const std::string& target) {
    UniqueFd dir(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The change is made; a folder that cannot be synced only makes it less durable.
    if (dir) ::fsync(dir.Get());
}

// The file opened for writing, as unixODBC would need it: a file this user may not write is
// refused here, whatever the folder allows.
UniqueFd OpenForWriting(const std::string& target) {
    UniqueFd fd(::open(target.c_str(), O_WRONLY | kSafeOpen));
    if (!fd) FailWith("write", target, errno);
    return fd;
}

// The new text over the file, its journal first (IniJournal.h); fd is open for writing and
// the file holds old bytes.
void WriteInPlace(int fd, const std::string& target, std::string_view text, std::size_t old) {
    const std::string block = JournalBlock(text, old);
    const std::size_t at = JournalOffset(text.size(), old);
    // The journal makes the file about three times the new text for a moment; it must still
    // be a file that a reader reads.
    if (at + block.size() > kMaxIniFileSize)
        throw IniStoreError("could not write " + target +
                                " in place: with its journal it would be "
                                "larger than " +
                                std::to_string(kMaxIniFileSize / (1024 * 1024)) + " MiB",
                            EFBIG);
    std::size_t done = 0;
    while (done < block.size()) {
        ssize_t got =
            ::pwrite(fd, block.data() + done, block.size() - done, static_cast<off_t>(at + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            const int error = got == 0 ? EIO : errno;
            (void)::ftruncate(fd, static_cast<off_t>(old));  // the file as it was
            FailWith("write", target, error);
        }
        done += static_cast<std::size_t>(got);
    }
    if (::fsync(fd) != 0) FailWith("write", target, errno);
    if (!WriteAllAt(fd, text) || ::fsync(fd) != 0 ||
        ::ftruncate(fd, static_cast<off_t>(text.size())) != 0 || ::fsync(fd) != 0)
        FailWith("write", target, errno);
}

// Ends what a writer that died in the middle of an in-place rewrite left: its new text in
// place, or the old text as it was. fd is open for writing.
void FinishJournal(int fd, const std::string& target, const JournalState& journal) {
    if (journal.kind == JournalState::Whole) {
        if (!WriteAllAt(fd, journal.text) || ::fsync(fd) != 0 ||
            ::ftruncate(fd, static_cast<off_t>(journal.text.size())) != 0 || ::fsync(fd) != 0)
            FailWith("finish the interrupted rewrite of", target, errno);
    } else if (journal.kind == JournalState::CutShort) {
        if (::ftruncate(fd, static_cast<off_t>(journal.oldSize)) != 0 || ::fsync(fd) != 0)
            FailWith("undo the interrupted rewrite of", target, errno);
    }
}

// What the file holds to a reader: the text a finished rewrite leaves.
std::string WhatItHolds(std::string text) {
    JournalState journal = FindJournal(text);
    if (journal.kind == JournalState::Whole) return std::move(journal.text);
    if (journal.kind == JournalState::CutShort) text.resize(journal.oldSize);
    return text;
}

// The file, locked (see LockOpenFile) and read; with no file, nothing is locked.
Snapshot ReadTarget(const std::string& target, const IniLockWait& wait) {
    while (true) {
        Snapshot read;
        read.fd.Reset(::open(target.c_str(), O_RDONLY | kSafeOpen));
        if (!read.fd) {
            if (errno == ENOENT) return read;
            FailWith("read", target, errno);
        }
        LockOpenFile(read.fd.Get(), target, wait);
        struct stat named {};
        if (::fstat(read.fd.Get(), &read.st) != 0) FailWith("read", target, errno);
        // A writer that replaced the file while this one waited: lock the new one.
        if (::lstat(target.c_str(), &named) != 0 || named.st_ino != read.st.st_ino ||
            named.st_dev != read.st.st_dev)
            continue;
        read.text = ReadAll(read.fd.Get(), target);
        read.existed = true;
        return read;
    }
}

bool FolderWritable(const std::string& target) {
    return ::faccessat(AT_FDCWD, FolderOf(target).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

std::string IniLockFileOf(const std::string& path) { return path + ".lock"; }

std::optional<IniDocument> ReadIniFile(const std::string& path) {
    std::string text;
    for (int attempt = 0; attempt < 4; ++attempt) {
        UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!fd) {
            if (errno == ENOENT) return std::nullopt;
            FailWith("read", path, errno);
        }
        struct stat before {};
        if (::fstat(fd.Get(), &before) != 0) FailWith("read", path, errno);
        if (IsNullDevice(before)) return IniDocument(std::string());
        text = ReadAll(fd.Get(), path);
        // Cut short by a writer at work: read again once it is written (see MayBeCutShort).
        // A file that ends in a journal of ours was cut by no writer of unixODBC's.
        for (int wait = 0; wait < 500 && MayBeCutShort(before, text) &&
                           FindJournal(text).kind == JournalState::None;
             ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (::fstat(fd.Get(), &before) != 0) FailWith("read", path, errno);
            text = ReadAll(fd.Get(), path);
        }
        JournalState journal = FindJournal(text);
        if (journal.kind != JournalState::None) {
            // A rewrite in place under way, or one whose writer died: the journal tells what the
            // file holds. With its writer gone, the write is finished here, where this user may.
            if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) {
                UniqueFd out(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
                struct stat now {};
                if (out && ::fstat(out.Get(), &now) == 0 && now.st_ino == before.st_ino) {
                    std::string bytes = ReadAll(fd.Get(), path);
                    JournalState current = FindJournal(bytes);
                    try {
                        FinishJournal(out.Get(), path, current);
                    } catch (const IniStoreError&) {
                        // Left for a writer who may write the file.
                    }
                }
            }
            return IniDocument(WhatItHolds(std::move(text)));
        }
        struct stat after {};
        if (::stat(path.c_str(), &after) == 0 && after.st_ino == before.st_ino &&
            after.st_size == before.st_size && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec &&
            after.st_mtim.tv_sec == before.st_mtim.tv_sec)
            break;
        // Written while it was read (by a writer that takes no lock): read it again.
    }
    return IniDocument(std::move(text));
}

bool UpdateIniFile(const std::string& path, const std::function<bool(IniDocument&)>& change,
                   const IniUpdateOptions& options) {
    // Read as the empty file it is to unixODBC: a change it would make is refused.
    if (IsNullDevicePath(path)) {
        IniDocument nothing{std::string()};
        if (!change(nothing) || !nothing.Changed()) return false;
        throw IniStoreError(NullDeviceFault(path), EINVAL);
    }
    const std::string target = ResolveTarget(path);
    const std::string lockPath = IniLockFileOf(target);
    // A file this user may not write is refused before anything is made beside it; one in a
    // folder this user may not write is locked and rewritten in place, as unixODBC could.
    bool besideAllowed = true;
    {
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0) {
            OpenForWriting(target);
            besideAllowed = FolderWritable(target);
        }
    }
    std::optional<IniLock> lock;
    constexpr int kSettles = 1000;
    int settles = 0;
    bool changed = false;
    for (int attempt = 0; attempt < options.attempts; ++attempt) {
        if (besideAllowed && (!lock || !lock->StillHeld())) {
            lock.reset();
            lock.emplace(lockPath, target, options.lock);
        }
        if (changed) {
            // Out of step with a writer that rewrites the file over and over.
            std::this_thread::sleep_for(std::chrono::microseconds(200 * (attempt % 8)));
            changed = false;
        }
        Snapshot old = ReadTarget(target, options.lock);
        if (!old.existed && !lock)
            FailWith("create", target, EACCES);  // it went while this writer looked
        UniqueFd out;
        if (old.existed) out = OpenForWriting(target);
        // What a writer that died in the middle of a rewrite in place left is ended first.
        if (JournalState journal = FindJournal(old.text); journal.kind != JournalState::None) {
            FinishJournal(out.Get(), target, journal);
            --attempt;
            continue;
        }
        // A file cut short by a writer at work is read again once it is written, or once it
        // stays as it is for a moment; the wait counts for no attempt, up to a few seconds.
        if (old.existed && MayBeCutShort(old.st, old.text) && settles++ < kSettles) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            --attempt;
            continue;
        }
        IniDocument document(old.text);
        if (!document.Readable())
            throw IniStoreError(target + ": line " + std::to_string(document.UnreadableLine()) +
                                " stands before the first section and is no comment, so "
                                "unixODBC reads nothing of the file; it is left as it is");
        if (!change(document)) return false;
        if (old.existed && !document.Changed()) return false;
        const std::string& text = document.Text();

        // The reason the file is written in place; empty while it may be replaced.
        std::string inPlace;
        if (!lock) {
            inPlace = "its folder may not be written";
        } else {
            const int fd = lock->Fd();
            if (::ftruncate(fd, 0) != 0) FailWith("write", lockPath, errno);
            if (!old.existed) {
                if (::fchmod(fd, NewFileMode()) != 0) FailWith("set the mode of", lockPath, errno);
            } else if (old.st.st_nlink > 1) {
                inPlace = "it has " + std::to_string(old.st.st_nlink) + " links";
            } else if (std::string why; !CopyIdentity(old.fd.Get(), old.st, fd, why)) {
                inPlace = why;
            }
            if (inPlace.empty()) {
                if (!WriteAllAt(fd, text) || ::fsync(fd) != 0) FailWith("write", target, errno);
                if (!StillAsRead(target, old) || !lock->StillHeld()) {
                    changed = true;
                    continue;
                }
                try {
                    lock->RenameOver(target);
                    SyncFolderOf(target);
                    return true;
                } catch (const IniStoreError& e) {
                    // A file mounted on its own (a container's bind mount) cannot be replaced.
                    if (!old.existed || (e.code() != std::errc::device_or_resource_busy &&
                                         e.code() != std::errc::cross_device_link))
                        throw;
                    inPlace = "it is a mount point";
                }
            }
            if (::ftruncate(fd, 0) != 0) FailWith("write", lockPath, errno);
        }
        if (!StillAsRead(target, old) || (lock && !lock->StillHeld())) {
            changed = true;
            continue;
        }
        WriteInPlace(out.Get(), target, text, old.text.size());
        if (lock) lock->Release();
        return true;
    }
    throw IniStoreError("could not write " + target + ": it kept changing while it was read (" +
                            std::to_string(options.attempts) +
                            " times); another program writes it without a lock, as unixODBC's "
                            "own programs do; nothing was written, try again",
                        EAGAIN);
}

IniWritePlan PlanIniWrite(const std::string& path) {
    IniWritePlan plan;
    auto refuse = [&](std::string why, int error) {
        plan.route = IniWritePlan::Refused;
        plan.why = std::move(why) + " (" + std::strerror(error) + ")";
        plan.error = error;
        return plan;
    };
    if (IsNullDevicePath(path)) {
        plan.route = IniWritePlan::Refused;
        plan.why = NullDeviceFault(path);
        plan.error = EINVAL;
        return plan;
    }
    std::string target;
    try {
        target = ResolveTarget(path);
    } catch (const IniStoreError& e) {
        plan.route = IniWritePlan::Refused;
        plan.why = e.what();
        plan.error = e.code().value();
        return plan;
    }
    const std::string folder = FolderOf(target);
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) return refuse("cannot read " + target, errno);
        if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
            return refuse("cannot create " + target, errno);
        plan.route = IniWritePlan::Create;
        return plan;
    }
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return refuse("cannot write " + target, errno);
    // Something at the lock's name that no writer holds and this user may not remove (another
    // user's, in a sticky folder) stops the real write.
    struct stat lock {
    }, dirStat{};
    const std::string lockPath = IniLockFileOf(target);
    if (FolderWritable(target) && ::lstat(lockPath.c_str(), &lock) == 0 &&
        ::stat(folder.c_str(), &dirStat) == 0 && (dirStat.st_mode & S_ISVTX) && ::geteuid() != 0 &&
        lock.st_uid != ::geteuid() && dirStat.st_uid != ::geteuid() &&
        FlockHolder(lock.st_dev, lock.st_ino) == 0)
        return refuse("cannot lock " + target + ": " + lockPath + " is a file of user " +
                          std::to_string(lock.st_uid) + ", which this user may not remove",
                      EPERM);
    plan.route = IniWritePlan::InPlace;
    struct statx file = {};
    struct statx dir = {};
    if (!FolderWritable(target)) {
        plan.why = "its folder may not be written";
    } else if (st.st_nlink > 1) {
        plan.why = "it has " + std::to_string(st.st_nlink) + " links";
    } else if (!CanGiveOwner(st.st_uid, st.st_gid)) {
        plan.why = "its owner cannot be given a new file";
    } else if (::statx(AT_FDCWD, target.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &file) == 0 &&
               ::statx(AT_FDCWD, folder.c_str(), 0, STATX_MNT_ID, &dir) == 0 &&
               (file.stx_mask & dir.stx_mask & STATX_MNT_ID) && file.stx_mnt_id != dir.stx_mnt_id) {
        plan.why = "it is a mount point";
    } else {
        plan.route = IniWritePlan::Rename;
    }
    return plan;
}

}  // namespace platform::unixodbc
