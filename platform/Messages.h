#pragma once
// The host's modal message functions.

#include <cstdint>
#include <string>

namespace platform {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The buttons of a message box, as a bit set.
enum TMsgDlgBtn : uint32_t {
    mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3,
    mbAbort = 1u << 4, mbRetry = 1u << 5, mbIgnore = 1u << 6, mbAll = 1u << 7,
    mbNoToAll = 1u << 8, mbYesToAll = 1u << 9, mbHelp = 1u << 10,
};
using TMsgDlgButtons = uint32_t;

class IMessages {
public:
    virtual ~IMessages() = default;
    // A modal notice with no icon and one OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // A modal message box; returns the button pressed (its TMsgDlgBtn bit).
    virtual int32_t MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                               int32_t helpContext) = 0;
};

}  // namespace platform
