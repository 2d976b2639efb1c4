#include "IniFileIdentity.h"

#include "UniqueFd.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::unixodbc {

namespace {

struct AclFree {
    void operator()(void* acl) const { acl_free(acl); }
};

std::string Reason(const std::string& what, int error) {
    return what + " (" + std::strerror(error) + ")";
}

// The names of the extended attributes of fd, or nothing when they cannot be listed.
bool AttributeNames(int fd, std::vector<std::string>& names, int& error) {
    ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) {
        error = errno;
        return errno == ENOTSUP;  // a file system without them: there are none to keep
    }
    std::string list(static_cast<std::size_t>(size), '\0');
    size = ::flistxattr(fd, list.data(), list.size());
    if (size < 0) {
        error = errno;
        return false;
    }
    list.resize(static_cast<std::size_t>(size));
    for (std::size_t at = 0; at < list.size();) {
        std::size_t end = list.find('\0', at);
        if (end == std::string::npos) end = list.size();
        names.emplace_back(list, at, end - at);
        at = end + 1;
    }
    return true;
}

}  // namespace

bool CanGiveOwner(uid_t owner, gid_t group) {
    if (::geteuid() == 0) return true;
    if (owner != ::geteuid()) return false;
    if (group == ::getegid()) return true;
    int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
    count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i)
        if (groups[static_cast<std::size_t>(i)] == group) return true;
    return false;
}

bool CopyIdentity(int from, const struct stat& old, int to, std::string& why) {
    struct stat now {};
    if (::fstat(to, &now) != 0) return why = Reason("its status", errno), false;
    // The owner always, even when it is this user: a setgid folder gives a new file the
    // folder's group, not the old file's.
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(to, old.st_uid, old.st_gid) != 0)
        return why = Reason("its owner cannot be kept", errno), false;
    if (::fchmod(to, old.st_mode & 07777) != 0)
        return why = Reason("its mode cannot be kept", errno), false;

    // An ACL beyond the mode goes over as it is, its mask included (which is what the mode's
    // group bits show), so that the group bits are exactly the old ones.
    if (acl_extended_fd(from) == 1) {
        std::unique_ptr<void, AclFree> acl(acl_get_fd(from));
        if (!acl) return why = Reason("its ACL cannot be read", errno), false;
        if (acl_set_fd(to, static_cast<acl_t>(acl.get())) != 0)
            return why = Reason("its ACL cannot be kept", errno), false;
    }

    std::vector<std::string> names;
    int error = 0;
    if (!AttributeNames(from, names, error))
        return why = Reason("its extended attributes cannot be read", error), false;
    for (const std::string& name : names) {
        // The ACL went over above, as the ACL library sets it.
        if (std::string_view(name).starts_with("system.posix_acl_")) continue;
        ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
        if (size < 0)
            return why = Reason("its attribute " + name + " cannot be read", errno), false;
        std::string value(static_cast<std::size_t>(size), '\0');
        size = ::fgetxattr(from, name.c_str(), value.data(), value.size());
        if (size < 0)
            return why = Reason("its attribute " + name + " cannot be read", errno), false;
        value.resize(static_cast<std::size_t>(size));
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return why = Reason("its attribute " + name + " cannot be kept", errno), false;
    }
    return true;
}

mode_t NewFileMode() {
    // The umask, read where reading it changes nothing (umask() would set it, for every
    // thread of the process, for a moment).
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace platform::unixodbc
