#include "Win32OpenDialog.h"

#include <platform/TextEncoding.h>
#include <platform/win32/WideText.h>

#include <windows.h>
#include <commdlg.h>

#include <optional>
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

// The dialog's room for the chosen name, in characters with the closing NUL.
constexpr std::size_t kFileNameRoom = 4096;

// "Text|*.txt|All|*.*|" as the dialog takes it: each part closed by NUL, the list by another.
std::wstring FilterList(const std::string& filter) {
    std::wstring list = platform::win32::AnsiToWide(filter);
    for (wchar_t& c : list) {
        if (c == L'|') c = L'\0';
    }
    if (!list.empty() && list.back() != L'\0') list += L'\0';
    list += L'\0';
    return list;
}

const wchar_t* TextOrNull(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
}

// The chosen name is taken wide, so that it is the file's own; the property holds ANSI text,
// and a name the code page cannot hold would be stored with "?" in its place and name no file.
// The user is told so, and chooses again.
void SayTheCodePageCannotHold(HWND owner, const wchar_t* fileName) {
    const std::wstring text =
        std::wstring(fileName) + L"\n\nThe path holds a character that the system's " +
        platform::win32::AnsiToWide(platform::AnsiCodePageName()) +
        L" cannot hold; it cannot be stored as the file's name. Choose a file whose path the "
        L"code page holds.";
    ::MessageBoxW(owner, text.c_str(), L"Open", MB_OK | MB_ICONWARNING);
}

// The Explorer-style dialog asks its hook before it closes on a chosen file: a name the code
// page cannot hold is refused there, and the dialog stays open.
UINT_PTR CALLBACK RefuseUnheldNames(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY) return 0;
    const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lParam);
    if (notice->hdr.code != CDN_FILEOK) return 0;
    const wchar_t* chosen = notice->lpOFN->lpstrFile;
    if (platform::win32::WideToAnsi(chosen)) return 0;
    SayTheCodePageCannotHold(::GetParent(hook), chosen);
    ::SetWindowLongPtrW(hook, DWLP_MSGRESULT, 1);
    return 1;
}

}  // namespace

bool ExecuteOpenDialog(TOpenDialog& dialog, TWindowHandle owner) {
    const std::wstring proposed = platform::win32::AnsiToWide(dialog.FileName);
    if (proposed.size() >= kFileNameRoom) {
        throw std::length_error("open dialog: the proposed file name is longer than " +
                                std::to_string(kFileNameRoom - 1) + " characters");
    }
    std::vector<wchar_t> fileName(kFileNameRoom, L'\0');
    proposed.copy(fileName.data(), proposed.size());
    const std::wstring filter = FilterList(dialog.Filter);
    const std::wstring initialDir = platform::win32::AnsiToWide(dialog.InitialDir);
    const std::wstring title = platform::win32::AnsiToWide(dialog.Title);
    const std::wstring defaultExt = platform::win32::AnsiToWide(dialog.DefaultExt);

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner != 0 ? reinterpret_cast<HWND>(owner) : ::GetActiveWindow();
    ofn.lpstrFilter = dialog.Filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(dialog.FilterIndex);
    ofn.lpstrFile = fileName.data();
    ofn.nMaxFile = static_cast<DWORD>(fileName.size());
    ofn.lpstrInitialDir = TextOrNull(initialDir);
    ofn.lpstrTitle = TextOrNull(title);
    ofn.lpstrDefExt = TextOrNull(defaultExt);
    const bool explorer = !dialog.Options.Contains(ofOldStyleDialog);
    ofn.Flags = explorer ? OFN_EXPLORER | OFN_ENABLEHOOK : 0;
    if (explorer) ofn.lpfnHook = &RefuseUnheldNames;
    for (const auto& [option, flag] : kFlags) {
        if (dialog.Options.Contains(option)) ofn.Flags |= flag;
    }
    // A hook would make the Explorer-style dialog fixed in size unless it is asked to size.
    if (explorer) ofn.Flags |= OFN_ENABLESIZING;
    if (::GetOpenFileNameW(&ofn)) {
        std::optional<std::string> chosen = platform::win32::WideToAnsi(fileName.data());
        if (!chosen) {
            // The old-style dialog has closed already: the choice counts as none.
            SayTheCodePageCannotHold(ofn.hwndOwner, fileName.data());
            return false;
        }
        dialog.FileName = std::move(*chosen);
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
