#include <platform/TextEncoding.h>

#include <cstddef>
#include <cstdint>

namespace platform {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at the start of text, or 0 when there is none.
// Overlong forms, surrogates and code points above U+10FFFF are not well formed.
std::size_t SequenceLength(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead == 0xED) length = 3, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else return 0;
    if (text.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

}  // namespace

// Linux keeps its texts in UTF-8: bytes that are well formed pass unchanged, each
// byte of what is not becomes one U+FFFD.
std::string AnsiToUtf8(std::string_view ansi) {
    std::string utf8;
    utf8.reserve(ansi.size());
    while (!ansi.empty()) {
        std::size_t length = SequenceLength(ansi);
        if (length == 0) {
            utf8 += kReplacement;
            length = 1;
        } else {
            utf8 += ansi.substr(0, length);
        }
        ansi.remove_prefix(length);
    }
    return utf8;
}

// The system's texts are UTF-8 already: well-formed text passes unchanged.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8) {
    for (std::string_view rest = utf8; !rest.empty();) {
        const std::size_t length = SequenceLength(rest);
        if (length == 0) return std::nullopt;
        rest.remove_prefix(length);
    }
    return std::string(utf8);
}

std::filesystem::path AnsiToPath(std::string_view ansi) {
    return std::filesystem::path(std::string(ansi));
}

std::optional<std::string> PathToAnsi(const std::filesystem::path& path) { return path.native(); }

std::string AnsiCodePageName() { return "UTF-8"; }

}  // namespace platform
