#pragma once
// Asking a person at a terminal for a password: the prompt goes to the error stream (the
// output may be a pipe a script reads) and what is typed is not echoed. On Windows the
// console's input is read without echo already (ConsoleStreams).

#include <ostream>

namespace platform::console {

// Whether standard input is a terminal (a console on Windows) that a person types into.
bool StandardInputIsTerminal();

// For its lifetime: "Password: " shown on prompt and the terminal's echo off; at its end the
// echo back as it was and the line end the unechoed Enter did not show.
class PasswordPrompt {
public:
    explicit PasswordPrompt(std::ostream& prompt);
    ~PasswordPrompt();
    PasswordPrompt(const PasswordPrompt&) = delete;
    PasswordPrompt& operator=(const PasswordPrompt&) = delete;

private:
    std::ostream& prompt_;
    bool restore_ = false;
    unsigned long saved_ = 0;  // the terminal's local mode flags before
};

}  // namespace platform::console
