#pragma once
// The console of the process, over the terminal or Windows console it runs in.

#include <platform/Console.h>

namespace platform::console {

class SystemConsole final : public IConsole {
public:
    bool StandardInputIsTerminal() const override;
    bool StandardErrorIsTerminal() const override;
    bool StandardOutputIsTerminal() const override;
    std::unique_ptr<IPasswordPrompt> PromptForPassword(std::ostream& prompt) const override;
    std::unique_ptr<IRawOutput> RawStandardOutput() const override;
};

}  // namespace platform::console
