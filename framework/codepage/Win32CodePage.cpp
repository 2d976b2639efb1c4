#include <framework/codepage/FormCodePage.h>

#include <windows.h>

#include <limits>

namespace platform::codepage {

namespace {

std::u32string FromUtf16(const std::wstring& units) {
    std::u32string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            out += 0x10000 + ((u - 0xD800) << 10) + (static_cast<char32_t>(units[i + 1]) - 0xDC00);
            ++i;
        } else {
            out += u;
        }
    }
    return out;
}

// Null for a lone surrogate or a code beyond Unicode, which no code page holds.
std::optional<std::wstring> ToUtf16(std::u32string_view characters) {
    std::wstring out;
    for (char32_t c : characters) {
        if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return std::nullopt;
        if (c < 0x10000) {
            out += static_cast<wchar_t>(c);
        } else {
            out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::optional<std::u32string> FromAnsi(std::string_view bytes, DWORD flags) {
    if (bytes.empty()) return std::u32string();
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CP_ACP, flags, bytes.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, flags, bytes.data(), size, wide.data(), length);
    return FromUtf16(wide);
}

}  // namespace

std::u32string AnsiToCharacters(std::string_view bytes) {
    // Without MB_ERR_INVALID_CHARS every byte gives a character (a lead byte without its
    // trail byte gives the code page's default one).
    if (std::optional<std::u32string> characters = FromAnsi(bytes, 0)) return *characters;
    return std::u32string(bytes.begin(), bytes.end());
}

// WC_NO_BEST_FIT_CHARS: a character the code page lacks is not replaced by a look-alike, it
// becomes the default character and the call says so.
std::optional<std::string> CharactersToAnsi(std::u32string_view characters) {
    const std::optional<std::wstring> wide = ToUtf16(characters);
    if (!wide) return std::nullopt;
    if (wide->empty()) return std::string();
    if (wide->size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    const int size = static_cast<int>(wide->size());
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide->data(), size,
                                           nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide->data(), size, out.data(), length,
                        nullptr, &usedDefault);
    if (usedDefault) return std::nullopt;
    return out;
}

std::optional<std::u32string> SystemTextToCharacters(std::string_view text) {
    return FromAnsi(text, MB_ERR_INVALID_CHARS);
}

std::optional<std::string> CharactersToSystemText(std::u32string_view characters) {
    return CharactersToAnsi(characters);
}

}  // namespace platform::codepage
