#include "Win32OpenDialog.h"

#include <windows.h>
#include <commdlg.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform::forms::win32 {

namespace {

// The flag of each option, in the options' order; ofOldStyleDialog is the absence of the
// Explorer style.
constexpr std::pair<TOpenOption, DWORD> kFlags[] = {
    {ofReadOnly, OFN_READONLY},
    {ofOverwritePrompt, OFN_OVERWRITEPROMPT},
    {ofHideReadOnly, OFN_HIDEREADONLY},
    {ofNoChangeDir, OFN_NOCHANGEDIR},
    {ofShowHelp, OFN_SHOWHELP},
    {ofNoValidate, OFN_NOVALIDATE},
    {ofAllowMultiSelect, OFN_ALLOWMULTISELECT},
    {ofExtensionDifferent, OFN_EXTENSIONDIFFERENT},
    {ofPathMustExist, OFN_PATHMUSTEXIST},
    {ofFileMustExist, OFN_FILEMUSTEXIST},
    {ofCreatePrompt, OFN_CREATEPROMPT},
    {ofShareAware, OFN_SHAREAWARE},
    {ofNoReadOnlyReturn, OFN_NOREADONLYRETURN},
    {ofNoTestFileCreate, OFN_NOTESTFILECREATE},
    {ofNoNetworkButton, OFN_NONETWORKBUTTON},
    {ofNoLongNames, OFN_NOLONGNAMES},
    {ofNoDereferenceLinks, OFN_NODEREFERENCELINKS},
    {ofEnableIncludeNotify, OFN_ENABLEINCLUDENOTIFY},
    {ofEnableSizing, OFN_ENABLESIZING},
};

// The dialog's room for the chosen name, in bytes with the closing NUL.
constexpr std::size_t kFileNameRoom = 4096;

// "Text|*.txt|All|*.*|" as the dialog takes it: each part closed by NUL, the list by another.
std::string FilterList(const std::string& filter) {
    std::string list = filter;
    for (char& c : list) {
        if (c == '|') c = '\0';
    }
    if (!list.empty() && list.back() != '\0') list += '\0';
    list += '\0';
    return list;
}

const char* TextOrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

bool ExecuteOpenDialog(TOpenDialog& dialog, TWindowHandle owner) {
    if (dialog.FileName.size() >= kFileNameRoom) {
        throw std::length_error("open dialog: the proposed file name is longer than " +
                                std::to_string(kFileNameRoom - 1) + " bytes");
    }
    std::vector<char> fileName(kFileNameRoom, '\0');
    dialog.FileName.copy(fileName.data(), dialog.FileName.size());
    const std::string filter = FilterList(dialog.Filter);

    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner != 0 ? reinterpret_cast<HWND>(owner) : ::GetActiveWindow();
    ofn.lpstrFilter = dialog.Filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(dialog.FilterIndex);
    ofn.lpstrFile = fileName.data();
    ofn.nMaxFile = static_cast<DWORD>(fileName.size());
    ofn.lpstrInitialDir = TextOrNull(dialog.InitialDir);
    ofn.lpstrTitle = TextOrNull(dialog.Title);
    ofn.lpstrDefExt = TextOrNull(dialog.DefaultExt);
    ofn.Flags = dialog.Options.Contains(ofOldStyleDialog) ? 0 : OFN_EXPLORER;
    for (const auto& [option, flag] : kFlags) {
        if (dialog.Options.Contains(option)) ofn.Flags |= flag;
    }
    if (::GetOpenFileNameA(&ofn)) {
        dialog.FileName = fileName.data();
        return true;
    }
    // Zero is the user's cancel; anything else is the dialog's own failure.
    if (const DWORD error = ::CommDlgExtendedError(); error != 0) {
        throw std::runtime_error("open dialog: the dialog failed with error " +
                                 std::to_string(error));
    }
    return false;
}

}  // namespace platform::forms::win32
