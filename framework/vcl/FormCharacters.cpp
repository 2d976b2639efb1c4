#include <framework/vcl/FormCharacters.h>

#include <framework/codepage/FormCodePage.h>
#include <framework/vcl/WideText.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace platform::vcl {

namespace {

std::u32string FromUtf8(const std::string& utf8) {
    try {
        const std::vector<std::uint32_t> points = Utf8ToCodePoints(utf8);
        return std::u32string(points.begin(), points.end());
    } catch (const EInvalidText& e) {
        throw ECharacterError(std::string("a wide string that is not valid UTF-8: ") + e.what());
    }
}

// The first character that the system's encoding cannot hold, for the message.
char32_t FirstUnheld(const std::u32string& characters) {
    for (char32_t c : characters) {
        if (!codepage::CharactersToSystemText(std::u32string_view(&c, 1))) return c;
    }
    return characters.empty() ? 0 : characters.front();
}

}  // namespace

std::string DescribeCharacter(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

bool LooksLikeUtf8(std::string_view bytes) {
    bool multiByte = false;
    for (unsigned char b : bytes) multiByte = multiByte || b >= 0x80;
    if (!multiByte) return false;
    try {
        // Encoded surrogates are no UTF-8 that anyone writes.
        for (std::uint32_t p : Utf8ToCodePoints(bytes)) {
            if (p >= 0xD800 && p < 0xE000) return false;
        }
        return true;
    } catch (const EInvalidText&) {
        return false;
    }
}

std::u32string FormStringCharacters(const FormValue& value) {
    if (const auto* s = value.If<FormValue::String>()) {
        if (LooksLikeUtf8(s->Bytes)) return FromUtf8(s->Bytes);
        return codepage::AnsiToCharacters(s->Bytes);
    }
    if (const auto* w = value.If<FormValue::WString>()) return FromUtf8(w->Utf8);
    if (const auto* u = value.If<FormValue::UTF8String>()) return FromUtf8(u->Utf8);
    throw ECharacterError(std::string("a ") + value.KindName() + " is no string");
}

std::string FormStringToSystemText(const FormValue& value) {
    // An 8-bit string that is not taken for UTF-8 is already in the system's code page on
    // Windows; the round trip through characters gives the same bytes there.
    const std::u32string characters = FormStringCharacters(value);
    if (std::optional<std::string> text = codepage::CharactersToSystemText(characters))
        return *text;
    throw ECharacterError("the character " + DescribeCharacter(FirstUnheld(characters)) +
                          " cannot be held in the system's text encoding");
}

std::string FormNameToSystemText(std::string_view utf8) {
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return std::string(utf8);
    }
    const std::u32string characters = FromUtf8(std::string(utf8));
    if (std::optional<std::string> text = codepage::CharactersToSystemText(characters))
        return *text;
    throw ECharacterError("the character " + DescribeCharacter(FirstUnheld(characters)) +
                          " cannot be held in the system's text encoding");
}

std::string SystemTextToFormName(std::string_view text) {
    const std::optional<std::u32string> characters = codepage::SystemTextToCharacters(text);
    if (!characters) {
        throw ECharacterError("the name is not valid in the system's text encoding");
    }
    std::vector<std::uint32_t> points(characters->begin(), characters->end());
    return CodePointsToUtf8(points);
}

FormValue SystemTextToFormString(std::string_view text) {
    const std::optional<std::u32string> characters = codepage::SystemTextToCharacters(text);
    if (!characters) {
        throw ECharacterError("the text is not valid in the system's text encoding");
    }
    if (std::optional<std::string> bytes = codepage::CharactersToAnsi(*characters)) {
        if (!LooksLikeUtf8(*bytes)) return FormValue::MakeString(std::move(*bytes));
    }
    std::vector<std::uint32_t> points(characters->begin(), characters->end());
    return FormValue::MakeString(CodePointsToUtf8(points), FormValue::TKind::WString);
}

}  // namespace platform::vcl
