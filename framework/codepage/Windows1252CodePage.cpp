#include <framework/codepage/FormCodePage.h>

#include <framework/vcl/WideText.h>

#include <array>
#include <stdexcept>

namespace platform::codepage {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. Its five unassigned bytes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the control characters of the same value, as Windows maps them.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> AnsiByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c) return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

}  // namespace

std::u32string AnsiToCharacters(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out += (u >= 0x80 && u < 0xA0) ? kHigh[u - 0x80] : static_cast<char32_t>(u);
    }
    return out;
}

std::optional<std::string> CharactersToAnsi(std::u32string_view characters) {
    std::string out;
    out.reserve(characters.size());
    for (char32_t c : characters) {
        const std::optional<char> b = AnsiByte(c);
        if (!b) return std::nullopt;
        out += *b;
    }
    return out;
}

std::optional<std::u32string> SystemTextToCharacters(std::string_view text) {
    try {
        const std::vector<std::uint32_t> points = vcl::Utf8ToCodePoints(text);
        std::u32string out;
        out.reserve(points.size());
        for (std::uint32_t p : points) {
            if (p >= 0xD800 && p < 0xE000) return std::nullopt;  // no character in UTF-8
            out += static_cast<char32_t>(p);
        }
        return out;
    } catch (const vcl::EInvalidText&) {
        return std::nullopt;
    }
}

std::optional<std::string> CharactersToSystemText(std::u32string_view characters) {
    std::vector<std::uint32_t> points;
    points.reserve(characters.size());
    for (char32_t c : characters) {
        if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return std::nullopt;
        points.push_back(c);
    }
    return vcl::CodePointsToUtf8(points);
}

}  // namespace platform::codepage
