#include <framework/vcl/WideText.h>

#include <stdexcept>

namespace platform::vcl {

std::string CodePointsToUtf8(const std::vector<std::uint32_t>& points) {
    std::string out;
    for (std::uint32_t cp : points) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp <= 0x10FFFF) {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            throw EInvalidText("character code beyond U+10FFFF");
        }
    }
    return out;
}

std::vector<std::uint32_t> Utf8ToCodePoints(std::string_view text) {
    std::vector<std::uint32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07u;
        } else {
            throw EInvalidText("malformed UTF-8 text");
        }
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size()) {
            throw EInvalidText("truncated UTF-8 text");
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                throw EInvalidText("malformed UTF-8 text");
            }
            cp = (cp << 6) | (next & 0x3Fu);
        }
        // The shortest form only: a longer one could smuggle a character past a check.
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[extra]) {
            throw EInvalidText("overlong UTF-8 sequence");
        }
        if (cp > 0x10FFFF) {
            throw EInvalidText("UTF-8 sequence beyond U+10FFFF");
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::optional<Utf8Character> FirstUtf8Character(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (length == 0 || length > text.size()) return std::nullopt;
    try {
        const std::vector<std::uint32_t> points = Utf8ToCodePoints(text.substr(0, length));
        if (points.size() != 1) return std::nullopt;
        return Utf8Character{static_cast<char32_t>(points[0]), length};
    } catch (const EInvalidText&) {
        return std::nullopt;
    }
}

std::vector<std::uint16_t> CodePointsToUtf16(const std::vector<std::uint32_t>& points) {
    std::vector<std::uint16_t> out;
    for (std::uint32_t cp : points) {
        if (cp < 0x10000) {
            out.push_back(static_cast<std::uint16_t>(cp));
        } else if (cp > 0x10FFFF) {
            throw EInvalidText("character code beyond U+10FFFF");
        } else {
            const std::uint32_t v = cp - 0x10000;
            out.push_back(static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
    return out;
}

std::vector<std::uint32_t> Utf16ToCodePoints(const std::vector<std::uint16_t>& units) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint16_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            out.push_back(0x10000 + ((static_cast<std::uint32_t>(u) - 0xD800) << 10) +
                          (units[i + 1] - 0xDC00u));
            ++i;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

}  // namespace platform::vcl
