#pragma once
// The program's standard streams when they are a Windows console: text goes out and comes in
// through the console's wide functions (WriteConsoleW, ReadConsoleW), converted from and to the
// ANSI code page, so that it shows and reads right whatever the console's own (OEM) code page.
// A pipe or a file keeps the ANSI bytes. Elsewhere nothing changes.

#include <platform/Console.h>  // EUnrepresentableInput

#include <iosfwd>
#include <memory>

namespace platform::console {

// Puts the console buffers on std::cin, std::cout and std::cerr for its lifetime, for each
// that is a console, and the previous ones back at its end (flushing what is pending).
class ConsoleStreams {
public:
    ConsoleStreams();
    ~ConsoleStreams();
    ConsoleStreams(const ConsoleStreams&) = delete;
    ConsoleStreams& operator=(const ConsoleStreams&) = delete;

private:
    struct Buffers;
    std::unique_ptr<Buffers> buffers_;
};

}  // namespace platform::console
