#include <platform/TextEncoding.h>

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

}  // namespace

// Through UTF-16: the ANSI code page to wide characters, then to UTF-8. Without
// MB_ERR_INVALID_CHARS a byte the code page has no character for becomes its default
// character instead of failing the call.
std::string AnsiToUtf8(std::string_view ansi) {
    if (ansi.empty()) return {};
    const int size = static_cast<int>(ansi.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
    if (wideLength <= 0) return AsciiOnly(ansi);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, wide.data(), wideLength);
    const int utf8Length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (utf8Length <= 0) return AsciiOnly(ansi);
    std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), utf8Length, nullptr,
                        nullptr);
    return utf8;
}

}  // namespace platform
