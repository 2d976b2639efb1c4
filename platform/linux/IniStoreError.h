#pragma once
// A failure of the INI file store: a message that names the file, and in code() the errno of
// the system call that failed (empty when no call failed), which callers may act on.

#include <platform/OsError.h>

#include <cstring>
#include <string>
#include <system_error>

namespace platform::unixodbc {

class IniStoreError : public OsError {
public:
    explicit IniStoreError(const std::string& message, int error = 0)
        : OsError(message, std::error_code(error, std::generic_category())) {}
};

// "could not <what> <path>: <the system's reason>"
[[noreturn]] inline void FailWith(const std::string& what, const std::string& path, int error) {
    throw IniStoreError("could not " + what + " " + path + ": " + std::strerror(error), error);
}

}  // namespace platform::unixodbc
