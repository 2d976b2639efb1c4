#include "IniFileStore.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::unixodbc {

namespace {

namespace fs = std::filesystem;

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw IniStoreError("could not " + what + " " + path + ": " + std::strerror(error));
}

// The file that path names, its symbolic links followed, and whether one was followed.
// A link whose target does not exist is refused: the file it should lead to is lost.
std::string ResolveTarget(const std::string& path) {
    fs::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT && hops > 0)
                throw IniStoreError("could not write " + path + ": it is a symbolic link to " +
                                    current.string() + ", which does not exist");
            if (errno == ENOENT) return current.string();
            Fail("look up", current.string(), errno);
        }
        if (!S_ISLNK(st.st_mode)) return current.string();
        std::error_code ec;
        fs::path link = fs::read_symlink(current, ec);
        if (ec) Fail("read the symbolic link", current.string(), ec.value());
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    Fail("resolve", path, ELOOP);
}

std::string FolderOf(const std::string& file) {
    std::string folder = fs::path(file).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string ReadAll(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail("read", path, errno);
    if (!S_ISREG(st.st_mode))
        throw IniStoreError("could not read " + path + ": it is not a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxIniFileSize)
        throw IniStoreError("could not read " + path + ": it is larger than " +
                            std::to_string(kMaxIniFileSize / (1024 * 1024)) +
                            " MiB, more than an ODBC INI file holds");
    std::string text;
    // One byte more than the file holds, so that the read that finds its end needs no larger
    // buffer, and room for what a change adds (memory that is not written costs nothing).
    text.reserve(static_cast<std::size_t>(st.st_size) + 16 * 1024);
    text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    while (true) {
        if (have == text.size()) text.resize(have + 4096);  // the file may have grown
        ssize_t got = ::read(fd, text.data() + have, text.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Fail("read", path, errno);
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
        if (have > kMaxIniFileSize)
            throw IniStoreError("could not read " + path + ": it is larger than " +
                                std::to_string(kMaxIniFileSize / (1024 * 1024)) + " MiB");
    }
    text.resize(have);
    return text;
}

// The writer lock, which is also the new file, as git writes its files: the lock file beside
// the file takes the new contents and is renamed over the file. It is locked with flock, so
// that a writer that dies drops the lock with it. A writer that finds, once it holds the lock,
// that the name now stands for another file (its holder renamed it) locks anew; one that finds
// contents in it has found what a writer that died left, which it removes and locks anew.
class LockFile {
public:
    explicit LockFile(std::string path) : path_(std::move(path)) {
        while (true) {
            // The mode a new file gets; a rewrite gives it the old file's before writing.
            fd_.Reset(::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666));
            if (!fd_) Fail("create the lock file", path_, errno);
            int rc;
            do rc = ::flock(fd_.Get(), LOCK_EX);
            while (rc != 0 && errno == EINTR);
            if (rc != 0) Fail("lock", path_, errno);
            struct stat held {}, named {};
            if (::fstat(fd_.Get(), &held) != 0 || ::stat(path_.c_str(), &named) != 0 ||
                held.st_dev != named.st_dev || held.st_ino != named.st_ino)
                continue;
            if (held.st_size == 0) return;
            if (::unlink(path_.c_str()) != 0) Fail("remove the lock file a writer left", path_, errno);
        }
    }
    // Still named as the lock: nothing was put in place, and what was written goes.
    ~LockFile() {
        if (!renamed_) ::unlink(path_.c_str());
    }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    int Fd() const { return fd_.Get(); }
    const std::string& Path() const { return path_; }
    // Puts the written file in place of target; the lock goes with the name.
    void RenameOver(const std::string& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) Fail("replace", target, errno);
        renamed_ = true;
    }

private:
    std::string path_;
    UniqueFd fd_;
    bool renamed_ = false;
};

// The new contents, written into the lock file and put in the file's place.
void ReplaceFile(LockFile& lock, const std::string& target, const std::string& text,
                 const struct stat* old) {
    const int fd = lock.Fd();
    if (old != nullptr) {
        if (::fchmod(fd, old->st_mode & 07777) != 0) Fail("keep the mode of", target, errno);
        if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
            ::fchown(fd, old->st_uid, old->st_gid) != 0)
            Fail("keep the owner of", target, errno);
    }
    if (!WriteAll(fd, text)) Fail("write", target, errno);
    if (::fsync(fd) != 0) Fail("write", target, errno);
    lock.RenameOver(target);
    UniqueFd dir(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new file is in place; a folder that cannot be synced only makes it less durable.
    if (dir) ::fsync(dir.Get());
}

}  // namespace

std::string IniLockFileOf(const std::string& path) { return path + ".lock"; }

std::optional<IniDocument> ReadIniFile(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT) return std::nullopt;
        Fail("read", path, errno);
    }
    return IniDocument(ReadAll(fd.Get(), path));
}

bool UpdateIniFile(const std::string& path, const std::function<bool(IniDocument&)>& change) {
    std::string target = ResolveTarget(path);
    LockFile lock(IniLockFileOf(target));

    std::string text;
    struct stat old {};
    bool existed = false;
    {
        UniqueFd fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (fd) {
            if (::fstat(fd.Get(), &old) != 0) Fail("read", target, errno);
            text = ReadAll(fd.Get(), target);
            existed = true;
        } else if (errno != ENOENT) {
            Fail("read", target, errno);
        }
    }
    IniDocument document(std::move(text));
    if (!document.Readable())
        throw IniStoreError(target + ": line " + std::to_string(document.UnreadableLine()) +
                            " stands before the first section and is no comment, so unixODBC "
                            "reads nothing of the file; it is left as it is");
    if (!change(document)) return false;
    if (existed && !document.Changed()) return false;
    ReplaceFile(lock, target, document.Text(), existed ? &old : nullptr);
    return true;
}

}  // namespace platform::unixodbc
