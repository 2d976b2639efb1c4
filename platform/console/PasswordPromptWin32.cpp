#include <platform/console/PasswordPrompt.h>

#include <windows.h>

namespace platform::console {

bool StandardInputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

// The console input is read without echo by ConsoleStreams: only the prompt and the line
// end are this object's.
PasswordPrompt::PasswordPrompt(std::ostream& prompt) : prompt_(prompt) {
    prompt_ << "Password: " << std::flush;
}

PasswordPrompt::~PasswordPrompt() { prompt_ << '\n' << std::flush; }

}  // namespace platform::console
