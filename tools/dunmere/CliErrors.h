#pragma once
// The command's exit statuses, and the error that carries a status to the top.

#include <stdexcept>
#include <string>

namespace dunmere::cli {

enum ExitStatus : int {
    kSuccess = 0,
    kRefused = 1,    // the installer or the workgroup step refused
    kBadInput = 2,   // usage errors and bad input: nothing was written
    kNotOpened = 3,  // add or config --check: the DSN was written, but it does not open
};

// Raised for a usage error or bad input; its text is the one line shown on standard error.
class CliError : public std::runtime_error {
public:
    explicit CliError(const std::string& message, int status = kBadInput)
        : std::runtime_error(message), status_(status) {}
    int Status() const { return status_; }

private:
    int status_;
};

}  // namespace dunmere::cli
