#pragma once
// Whether a person watches the program's error stream: progress is drawn only there, never
// into a pipe or a file a script reads.

namespace platform::console {

// Whether standard error is a terminal (a console on Windows).
bool StandardErrorIsTerminal();

}  // namespace platform::console
