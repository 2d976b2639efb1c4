#include "SystemConsole.h"

#include "PasswordPrompt.h"
#include "RawOutput.h"
#include "Terminal.h"

namespace platform::console {

namespace {

class SystemPasswordPrompt final : public IPasswordPrompt {
public:
    explicit SystemPasswordPrompt(std::ostream& prompt) : prompt_(prompt) {}

private:
    PasswordPrompt prompt_;
};

class SystemRawOutput final : public IRawOutput {
    RawStandardOutput raw_;
};

}  // namespace

bool SystemConsole::StandardInputIsTerminal() const { return console::StandardInputIsTerminal(); }

bool SystemConsole::StandardErrorIsTerminal() const { return console::StandardErrorIsTerminal(); }

bool SystemConsole::StandardOutputIsTerminal() const { return console::StandardOutputIsTerminal(); }

std::unique_ptr<IPasswordPrompt> SystemConsole::PromptForPassword(std::ostream& prompt) const {
    return std::make_unique<SystemPasswordPrompt>(prompt);
}

std::unique_ptr<IRawOutput> SystemConsole::RawStandardOutput() const {
    return std::make_unique<SystemRawOutput>();
}

}  // namespace platform::console
