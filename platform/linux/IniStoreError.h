#pragma once
// A failure of the INI file store: a message that names the file, and the errno of the
// system call that failed (0 when no call failed), which callers may act on.

#include <cstring>
#include <stdexcept>
#include <string>

namespace platform::unixodbc {

class IniStoreError : public std::runtime_error {
public:
    explicit IniStoreError(const std::string& message, int error = 0)
        : std::runtime_error(message), error_(error) {}
    int Error() const { return error_; }

private:
    int error_;
};

// "could not <what> <path>: <the system's reason>"
[[noreturn]] inline void FailWith(const std::string& what, const std::string& path, int error) {
    throw IniStoreError("could not " + what + " " + path + ": " + std::strerror(error), error);
}

}  // namespace platform::unixodbc
