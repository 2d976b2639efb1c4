#pragma once
// Which names a form file may hold (class, object and property names, identifier values and
// set elements): the one rule, kept here and nowhere else.
//
//  - An ANSI form, a text form without the UTF-8 mark, holds the names of the designer's ANSI
//    versions: ASCII letters, digits and '_', not starting with a digit.
//  - A UTF-8 form, a text form that starts with the UTF-8 mark, holds the names of its newer
//    versions: letters and digits of any script (LettersAndDigits.h) and '_', not starting
//    with a digit. A binary form holds its names as UTF-8 and by the same rule; the ANSI
//    versions, whose names are ASCII, wrote nothing else.
// A dotted name (Font.Name, Form2.Button1) is names joined by single dots. Names compare with
// the case of ASCII letters ignored and nothing else folded, as the designer compares them.
// The form tree holds names as UTF-8; the text writer puts the UTF-8 mark ahead of a form one
// of whose names is beyond ASCII. A component holds its name in the system's encoding
// (FormCharacters.h).

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::vcl {

enum class TNameRule : std::uint8_t { Ascii, Unicode };

bool IsNameStart(char32_t c, TNameRule rule);
bool IsNamePart(char32_t c, TNameRule rule);

// Empty when the UTF-8 text is a name by the rule (a dotted one when dotted is true);
// otherwise why not, for a message: "it holds ' ' (U+0020), which is no letter, digit or '_'".
std::string WhyNoName(std::string_view utf8, TNameRule rule, bool dotted = false);
inline bool IsName(std::string_view utf8, TNameRule rule, bool dotted = false) {
    return WhyNoName(utf8, rule, dotted).empty();
}

// Whether the UTF-8 text holds a byte beyond ASCII: a name that only a UTF-8 form can hold.
bool IsBeyondAscii(std::string_view utf8);

// A name of the tree for a message: in the system's encoding, a character it cannot hold
// (or a byte that is no UTF-8) written as <U+XXXX> (<#nn>).
std::string ShownName(std::string_view utf8);

}  // namespace platform::vcl
