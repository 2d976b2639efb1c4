#pragma once
// What a DSN file carries besides its text, given to the file that replaces it: owner and
// group, mode, ACL and extended attributes. Where one of them cannot be given (another
// user's file, a group this user is not in, an attribute this user may not set), the
// file is not replaced but rewritten in place, which keeps all of them.

#include <string>

#include <sys/stat.h>

namespace platform::unixodbc {

// Gives the file open as to what the file open as from carries (old is its status). The
// owner and mode are set before anything else, so that to is never more open than from.
// False, with the reason, when something cannot be given.
bool CopyIdentity(int from, const struct stat& old, int to, std::string& why);

// Whether this process could give a new file that owner and group (root may give any; a
// user only its own user and one of its groups).
bool CanGiveOwner(uid_t owner, gid_t group);

// The mode unixODBC gives a file it makes: 0666 less the umask.
mode_t NewFileMode();

}  // namespace platform::unixodbc
