#pragma once
// The host's message functions as Windows message boxes (MessageBoxA), modal to the
// calling thread's windows.

#include <platform/Messages.h>

namespace platform::win32 {

class MessageBoxes final : public IMessages {
public:
    void ShowMessage(const std::string& text) override;
    int32_t MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                       int32_t helpContext) override;
};

// The MessageBox style for a dialog type and button set: the icon of the type and the
// row of buttons a message box has that holds the asked ones best (Yes/No[/Cancel],
// Abort/Retry/Ignore, Retry/Cancel, OK/Cancel, else OK), with Help when asked for.
unsigned MessageBoxStyle(TMsgDlgType type, TMsgDlgButtons buttons);

// The button bit for what MessageBox returned; 0 when the box could not be shown.
int32_t ButtonOf(int messageBoxResult);

}  // namespace platform::win32
