#pragma once
// Whether a person watches the program's streams: progress is drawn only on the error stream
// then, never into a pipe or a file a script reads, and a binary form is not written to one.

namespace platform::console {

// Whether standard error is a terminal (a console on Windows).
bool StandardErrorIsTerminal();
// Whether standard output is a terminal (a console on Windows).
bool StandardOutputIsTerminal();

}  // namespace platform::console
