/*
 * Appends both kinds of message to one list, which keeps their common order. A ShowMessage entry
 * leaves the dialog fields at their defaults, and MessageDlg returns the preset answer.
 */
#include "RecordingMessages.h"

namespace platform::testing {

void RecordingMessages::ShowMessage(const std::string& text) {
    shown.push_back({ShownMessage::Kind::ShowMessage, text});
}

int32_t RecordingMessages::MessageDlg(const std::string& text, TMsgDlgType type,
                                      TMsgDlgButtons buttons, int32_t helpContext) {
    shown.push_back({ShownMessage::Kind::MessageDlg, text, type, buttons, helpContext});
    return answer;
}

}  // namespace platform::testing
