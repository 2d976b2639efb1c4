#pragma once
// Message functions that record what would have been shown, and return at once.

#include <platform/Messages.h>

#include <vector>

namespace platform::testing {

struct ShownMessage {
    enum class Kind { ShowMessage, MessageDlg } kind;
    std::string text;
    TMsgDlgType type = TMsgDlgType::mtCustom;
    TMsgDlgButtons buttons = 0;
    int32_t helpContext = 0;
};

class RecordingMessages final : public IMessages {
public:
    void ShowMessage(const std::string& text) override;
    int32_t MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                       int32_t helpContext) override;

    std::vector<ShownMessage> shown;
    int32_t answer = mbOK;
};

}  // namespace platform::testing
