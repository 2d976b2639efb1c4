#include <platform/TextEncoding.h>

#include "WideText.h"

#include <windows.h>

#include <string>

namespace platform {

namespace {

// Where Windows cannot convert at all: ASCII passes, every other byte becomes U+FFFD.
std::string AsciiOnly(std::string_view text) {
    std::string utf8;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x80) utf8 += c;
        else utf8 += "\xEF\xBF\xBD";
    }
    return utf8;
}

// UTF-16 to a code page. WC_NO_BEST_FIT_CHARS and the used-default flag exist only for the
// code pages that are not UTF-7 or UTF-8 (an ANSI code page may be UTF-8 on newer Windows).
std::optional<std::string> WideTo(UINT codePage, std::wstring_view wide) {
    if (wide.empty()) return std::string();
    const bool unicode = codePage == CP_UTF8 || codePage == CP_UTF7;
    const DWORD flags = unicode ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr,
                                           unicode ? nullptr : &usedDefault);
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), length, nullptr,
                        unicode ? nullptr : &usedDefault);
    if (usedDefault) return std::nullopt;
    return text;
}

std::optional<std::wstring> ToWide(UINT codePage, std::string_view text, DWORD flags) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

namespace win32 {

std::optional<std::string> WideToAnsi(std::wstring_view wide) {
    std::optional<std::string> ansi = WideTo(CP_ACP, wide);
    // A code page may take a character in and give another one back (a look-alike that
    // the flag does not cover): only a text that comes back whole counts as held.
    if (!ansi) return std::nullopt;
    std::optional<std::wstring> back = ToWide(CP_ACP, *ansi, MB_ERR_INVALID_CHARS);
    if (!back || *back != wide) return std::nullopt;
    return ansi;
}

std::wstring AnsiToWide(std::string_view ansi) { return ToWide(CP_ACP, ansi, 0).value_or(L""); }

}  // namespace win32

// Through UTF-16: the ANSI code page to wide characters, then to UTF-8. Without
// MB_ERR_INVALID_CHARS a byte the code page has no character for becomes its default
// character instead of failing the call.
std::string AnsiToUtf8(std::string_view ansi) {
    if (ansi.empty()) return {};
    std::optional<std::wstring> wide = ToWide(CP_ACP, ansi, 0);
    if (!wide) return AsciiOnly(ansi);
    std::optional<std::string> utf8 = WideTo(CP_UTF8, *wide);
    if (!utf8) {
        // A lone surrogate cannot come from a code page; convert without the check then.
        const int size = static_cast<int>(wide->size());
        const int length =
            WideCharToMultiByte(CP_UTF8, 0, wide->data(), size, nullptr, 0, nullptr, nullptr);
        if (length <= 0) return AsciiOnly(ansi);
        std::string text(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide->data(), size, text.data(), length, nullptr, nullptr);
        return text;
    }
    return *utf8;
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8) {
    std::optional<std::wstring> wide = ToWide(CP_UTF8, utf8, MB_ERR_INVALID_CHARS);
    if (!wide) return std::nullopt;
    return win32::WideToAnsi(*wide);
}

std::size_t CharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    if (text.size() >= 2 && text[1] != '\0' && IsDBCSLeadByte(static_cast<BYTE>(text[0]))) return 2;
    return 1;
}

std::filesystem::path AnsiToPath(std::string_view ansi) {
    return std::filesystem::path(win32::AnsiToWide(ansi));
}

std::optional<std::string> PathToAnsi(const std::filesystem::path& path) {
    return win32::WideToAnsi(path.native());
}

std::string AnsiCodePageName() { return "code page " + std::to_string(GetACP()); }

}  // namespace platform
