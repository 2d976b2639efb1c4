#pragma once
// The command's exit statuses, and the error that stops a command with its message and
// its status.

#include <stdexcept>
#include <string>

namespace dunmere::cli {

enum ExitStatus : int {
    kSuccess = 0,
    // A step refused or failed (the installer, the workgroup step, a component of a form,
    // the driver file, a store); the DSN asked about does not exist; or it does not open.
    kRefused = 1,
    kBadInput = 2,   // usage errors and bad input: nothing was written
    kNotOpened = 3,  // add or config --check: the DSN was written, but it does not open
};

// Raised where a command stops: a usage error or bad input (kBadInput, the default), or a
// refusal found on the way (kRefused: no such DSN to show, export or act on, a driver
// registration that could not be written). Its text is the one line shown on standard error.
class CliError : public std::runtime_error {
public:
    explicit CliError(const std::string& message, int status = kBadInput)
        : std::runtime_error(message), status_(status) {}
    int Status() const { return status_; }

private:
    int status_;
};

}  // namespace dunmere::cli
