#pragma once
// The error of a call into the operating system, at the edge where the product meets it (the
// INI file store, the registry): code() keeps the system's number (errno in
// std::generic_category, a Win32 error in std::system_category; empty where no call failed),
// so that a caller tells EACCES from ENOSPC without reading the text. what() is the message
// as given, which names the system's reason already: std::system_error's own would add the
// code's text once more.

#include <stdexcept>
#include <string>
#include <system_error>

namespace platform {

class OsError : public std::system_error {
public:
    OsError(const std::string& message, std::error_code code)
        : std::system_error(code), message_(message) {}
    const char* what() const noexcept override { return message_.what(); }

private:
    std::runtime_error message_;  // copied without throwing, as an exception must be
};

}  // namespace platform
