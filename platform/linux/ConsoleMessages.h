#pragma once
// Message boxes where there is no window system: the text on standard error, one line.

#include <platform/Messages.h>

namespace platform {

class ConsoleMessages final : public IMessages {
public:
    void ShowMessage(const std::string& text) override;
    int32_t MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                       int32_t helpContext) override;
};

}  // namespace platform
