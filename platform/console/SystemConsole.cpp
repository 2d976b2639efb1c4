#include "SystemConsole.h"

#include "PasswordPrompt.h"
#include "Terminal.h"

namespace platform::console {

namespace {

class SystemPasswordPrompt final : public IPasswordPrompt {
public:
    explicit SystemPasswordPrompt(std::ostream& prompt) : prompt_(prompt) {}

private:
    PasswordPrompt prompt_;
};

}  // namespace

bool SystemConsole::StandardInputIsTerminal() const { return console::StandardInputIsTerminal(); }

bool SystemConsole::StandardErrorIsTerminal() const { return console::StandardErrorIsTerminal(); }

std::unique_ptr<IPasswordPrompt> SystemConsole::PromptForPassword(std::ostream& prompt) const {
    return std::make_unique<SystemPasswordPrompt>(prompt);
}

}  // namespace platform::console
