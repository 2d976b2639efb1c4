#pragma once
// The console through which a program talks to a person: whether a person types into its input
// or watches its output or error stream, a password asked there without echo, and standard
// output that takes a file's bytes as they are. The backends are in
// platform/console; a program that talks to people is handed one.

#include <memory>
#include <ostream>
#include <stdexcept>

namespace platform {

namespace console {

// Raised while reading a console when a line holds a character the ANSI code page cannot hold.
class EUnrepresentableInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace console

// For its lifetime: "Password: " shown and the terminal's echo off; at its end the echo back as
// it was and the line end that the unechoed Enter did not show.
class IPasswordPrompt {
public:
    virtual ~IPasswordPrompt() = default;
};

// For its lifetime: standard output takes bytes as they are (on Windows in binary mode, not
// with CR LF for every LF), what was pending flushed first; at its end the mode it had back.
class IRawOutput {
public:
    virtual ~IRawOutput() = default;
};

class IConsole {
public:
    virtual ~IConsole() = default;
    // Whether standard input is a terminal (a console on Windows) that a person types into.
    virtual bool StandardInputIsTerminal() const = 0;
    // Whether standard error is a terminal: progress is drawn only there, never into a pipe.
    virtual bool StandardErrorIsTerminal() const = 0;
    // Whether standard output is a terminal, where a binary form is not written.
    virtual bool StandardOutputIsTerminal() const = 0;
    // Asks for a password on prompt, for the lifetime of what it returns.
    virtual std::unique_ptr<IPasswordPrompt> PromptForPassword(std::ostream& prompt) const = 0;
    // Standard output raw, for the lifetime of what it returns.
    virtual std::unique_ptr<IRawOutput> RawStandardOutput() const = 0;
};

}  // namespace platform
