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

// The writer lock: an flock on a lock file beside the file, held while the object lives.
// The file is removed when the lock is let go; a writer that finds, once it holds the
// lock, that the name now stands for another file (its holder removed it) locks anew.
class WriterLock {
public:
    explicit WriterLock(std::string path) : path_(std::move(path)) {
        while (true) {
            fd_.Reset(::open(path_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
            if (!fd_) Fail("create the lock file", path_, errno);
            int rc;
            do rc = ::flock(fd_.Get(), LOCK_EX);
            while (rc != 0 && errno == EINTR);
            if (rc != 0) Fail("lock", path_, errno);
            struct stat held {}, named {};
            if (::fstat(fd_.Get(), &held) == 0 && ::stat(path_.c_str(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino)
                return;
        }
    }
    ~WriterLock() {
        ::unlink(path_.c_str());
        fd_.Reset();
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

private:
    std::string path_;
    UniqueFd fd_;
};

// The new contents, written beside the target and put in its place.
void ReplaceFile(const std::string& target, const std::string& text,
                 const struct stat* old) {
    std::string folder = FolderOf(target);
    std::string temporary = IniTemporaryFileOf(target);
    // A writer killed between naming its file and the rename leaves it: it is ours.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT)
        Fail("remove the old temporary file", temporary, errno);

    // An unnamed file vanishes by itself if we die before it is named; where the file
    // system has none, a named one is made in its place.
    bool unnamed = true;
    UniqueFd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!fd && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        unnamed = false;
        fd.Reset(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        0666));
    }
    if (!fd) Fail("create a new file in", folder, errno);

    auto abandon = [&](const std::string& what, const std::string& path, int error) {
        if (!unnamed) ::unlink(temporary.c_str());
        Fail(what, path, error);
    };
    if (old != nullptr) {
        if (::fchmod(fd.Get(), old->st_mode & 07777) != 0) abandon("keep the mode of", target, errno);
        if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
            ::fchown(fd.Get(), old->st_uid, old->st_gid) != 0)
            abandon("keep the owner of", target, errno);
    }
    if (!WriteAll(fd.Get(), text)) abandon("write", target, errno);
    if (::fsync(fd.Get()) != 0) abandon("write", target, errno);
    if (unnamed) {
        std::string self = "/proc/self/fd/" + std::to_string(fd.Get());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0)
            Fail("name the new file", temporary, errno);
        unnamed = false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) abandon("replace", target, errno);
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new file is in place; a folder that cannot be synced only makes it less durable.
    if (dir) ::fsync(dir.Get());
}

}  // namespace

std::string IniLockFileOf(const std::string& path) { return path + ".lock"; }
std::string IniTemporaryFileOf(const std::string& path) { return path + ".new"; }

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
    WriterLock lock(IniLockFileOf(target));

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
    ReplaceFile(target, document.Text(), existed ? &old : nullptr);
    return true;
}

}  // namespace platform::unixodbc
