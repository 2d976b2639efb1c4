#include <framework/vcl/FormIdentifiers.h>

#include <framework/codepage/FormCodePage.h>
#include <framework/vcl/FormCharacters.h>
#include <framework/vcl/LettersAndDigits.h>
#include <framework/vcl/WideText.h>

#include <optional>

namespace platform::vcl {

namespace {

bool IsAsciiLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

// "'ñ' (U+00F1)", the character in the system's encoding when it can hold it.
std::string Shown(char32_t c) {
    std::string text = DescribeCharacter(c);
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return text;
    if (std::optional<std::string> own =
            codepage::CharactersToSystemText(std::u32string_view(&c, 1))) {
        return "'" + *own + "' (" + text + ")";
    }
    return text;
}

}  // namespace

bool IsNameStart(char32_t c, TNameRule rule) {
    if (c == '_' || IsAsciiLetter(c)) return true;
    return rule == TNameRule::Unicode && c >= 0x80 && unicode::IsLetter(c);
}

bool IsNamePart(char32_t c, TNameRule rule) {
    if (IsNameStart(c, rule) || IsAsciiDigit(c)) return true;
    return rule == TNameRule::Unicode && c >= 0x80 && unicode::IsDigit(c);
}

std::string WhyNoName(std::string_view utf8, TNameRule rule, bool dotted) {
    if (utf8.empty()) return "it is empty";
    bool partStart = true;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::optional<Utf8Character> next = FirstUtf8Character(utf8.substr(i));
        if (!next) {
            return "it holds the byte #" + std::to_string(static_cast<unsigned char>(utf8[i])) +
                   ", which is no UTF-8";
        }
        const char32_t c = next->Character;
        i += next->Length;
        if (dotted && c == '.') {
            if (partStart) return "it holds an empty part between dots";
            partStart = true;
            continue;
        }
        if (partStart ? IsNameStart(c, rule) : IsNamePart(c, rule)) {
            partStart = false;
            continue;
        }
        if (c >= 0x80 && rule == TNameRule::Ascii && IsNamePart(c, TNameRule::Unicode)) {
            return "it holds " + Shown(c) +
                   ", which a form holds in names only when it starts with the UTF-8 mark";
        }
        if (partStart && IsNamePart(c, rule)) return "it starts with the digit " + Shown(c);
        return "it holds " + Shown(c) + ", which is no letter, digit or '_'";
    }
    if (partStart) return "it ends with a dot";
    return {};
}

bool IsBeyondAscii(std::string_view utf8) {
    for (unsigned char b : utf8) {
        if (b >= 0x80) return true;
    }
    return false;
}

std::string ShownName(std::string_view utf8) {
    if (!IsBeyondAscii(utf8)) return std::string(utf8);
    std::string shown;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::optional<Utf8Character> next = FirstUtf8Character(utf8.substr(i));
        if (!next) {
            shown += "<#" + std::to_string(static_cast<unsigned char>(utf8[i])) + ">";
            ++i;
            continue;
        }
        const char32_t c = next->Character;
        std::optional<std::string> own;
        if (c >= 0xA0) own = codepage::CharactersToSystemText(std::u32string_view(&c, 1));
        shown += own ? *own
                     : (c < 0x80 ? std::string(1, static_cast<char>(c))
                                 // Not "<" + ...: GCC 12 at -O3 takes that for an
                                 // overlapping copy (-Wrestrict).
                                 : std::string("<").append(DescribeCharacter(c)).append(">"));
        i += next->Length;
    }
    return shown;
}

}  // namespace platform::vcl
