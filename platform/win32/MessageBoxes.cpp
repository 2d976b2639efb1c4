#include "MessageBoxes.h"

#include <platform/TextEncoding.h>

#include <windows.h>

namespace platform::win32 {

namespace {

// The application's title as the host gives it: the program's file name without extension.
std::string ApplicationTitle() {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string title(path, length);
    if (auto slash = FindLastCharacterOf(title, "\\/"); slash != std::string::npos)
        title.erase(0, slash + 1);
    if (auto dot = title.rfind('.'); dot != std::string::npos) title.erase(dot);
    return title;
}

std::string Caption(TMsgDlgType type) {
    switch (type) {
        case TMsgDlgType::mtWarning: return "Warning";
        case TMsgDlgType::mtError: return "Error";
        case TMsgDlgType::mtInformation: return "Information";
        case TMsgDlgType::mtConfirmation: return "Confirm";
        case TMsgDlgType::mtCustom: break;
    }
    // Custom dialogs have no caption of their own and carry the program's name.
    return ApplicationTitle();
}

}  // namespace

unsigned MessageBoxStyle(TMsgDlgType type, TMsgDlgButtons buttons) {
    unsigned style = MB_TASKMODAL;
    switch (type) {
        case TMsgDlgType::mtWarning: style |= MB_ICONWARNING; break;
        case TMsgDlgType::mtError: style |= MB_ICONERROR; break;
        case TMsgDlgType::mtInformation: style |= MB_ICONINFORMATION; break;
        case TMsgDlgType::mtConfirmation: style |= MB_ICONQUESTION; break;
        case TMsgDlgType::mtCustom: break;
    }
    // The first match wins, so the order of these tests matters. A box has only fixed rows: mbYes
    // alone still shows Yes and No, so the result can be a button the caller did not ask for.
    if (buttons & (mbYes | mbNo)) style |= (buttons & mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
    else if (buttons & (mbAbort | mbIgnore)) style |= MB_ABORTRETRYIGNORE;
    else if (buttons & mbRetry) style |= MB_RETRYCANCEL;
    else if (buttons & mbCancel) style |= MB_OKCANCEL;
    else style |= MB_OK;
    // Help is a separate flag that joins whichever row was chosen.
    if (buttons & mbHelp) style |= MB_HELP;
    return style;
}

int32_t ButtonOf(int messageBoxResult) {
    switch (messageBoxResult) {
        case IDOK: return mbOK;
        case IDCANCEL: return mbCancel;
        case IDABORT: return mbAbort;
        case IDRETRY: return mbRetry;
        case IDIGNORE: return mbIgnore;
        case IDYES: return mbYes;
        case IDNO: return mbNo;
        default: return 0;
    }
}

void MessageBoxes::ShowMessage(const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), ApplicationTitle().c_str(), MB_OK | MB_TASKMODAL);
}

int32_t MessageBoxes::MessageDlg(const std::string& text, TMsgDlgType type,
                                 TMsgDlgButtons buttons, int32_t /*helpContext*/) {
    return ButtonOf(MessageBoxA(nullptr, text.c_str(), Caption(type).c_str(),
                                MessageBoxStyle(type, buttons)));
}

}  // namespace platform::win32
