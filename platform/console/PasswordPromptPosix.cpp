#include <platform/console/PasswordPrompt.h>

#include <termios.h>
#include <unistd.h>

namespace platform::console {

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

PasswordPrompt::PasswordPrompt(std::ostream& prompt) : prompt_(prompt) {
    prompt_ << "Password: " << std::flush;
    termios mode{};
    if (tcgetattr(STDIN_FILENO, &mode) != 0) return;
    saved_ = mode.c_lflag;
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // ICANON stays: the line is still edited and ended by Enter as usual.
    // TCSANOW: what was typed ahead stays to be read.
    restore_ = tcsetattr(STDIN_FILENO, TCSANOW, &mode) == 0;
}

PasswordPrompt::~PasswordPrompt() {
    if (restore_) {
        termios mode{};
        if (tcgetattr(STDIN_FILENO, &mode) == 0) {
            mode.c_lflag = static_cast<tcflag_t>(saved_);
            tcsetattr(STDIN_FILENO, TCSANOW, &mode);
        }
    }
    prompt_ << '\n' << std::flush;
}

}  // namespace platform::console
