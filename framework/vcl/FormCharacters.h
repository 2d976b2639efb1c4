#pragma once
// How form files hold characters: the one rule, kept here and nowhere else.
//
// A form file holds characters. Its string values are of two sorts:
//  - An 8-bit string (a binary vaString or vaLString; in a text file, a string whose codes are
//    all up to 255) is bytes in the form's ANSI code page: on Windows the system's, on Linux
//    Windows-1252 (see framework/codepage/FormCodePage.h). One exception keeps the files this
//    project saved on Linux before reading as they were meant: they hold UTF-8 bytes as #nn
//    codes, so an 8-bit string whose bytes are valid UTF-8 with at least one multi-byte
//    sequence is taken as UTF-8 (plain text in a code page hardly ever looks so).
//  - A wide string (vaWString; in a text file, a string with a code above 255), a UTF-8 string
//    (vaUTF8String) and every string of a text file that starts with the UTF-8 mark are
//    Unicode. In such a string each #nn is a Unicode code point, and a surrogate pair given
//    as two codes is one character.
// The quoted characters of a text file are its bytes: in the ANSI code page, or UTF-8 when the
// file starts with the mark.
//
// Names (of classes, objects and properties, and identifier values) follow the rule of
// FormIdentifiers.h and are UTF-8 in the tree; a component's name is in the system's
// encoding, as its text is.
//
// A component holds its text in the system's encoding (the ANSI code page on Windows, UTF-8 on
// Linux). Loading turns a string value's characters into that encoding; saving writes the
// component's text as an 8-bit string when every character has its own byte in the form's code
// page (and the bytes would not be taken for UTF-8), and as a wide string otherwise. A
// character either way cannot hold is an error, never a replacement character.

#include <framework/vcl/FormTree.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::vcl {

// What a string value cannot become; the message names the character.
class ECharacterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The characters of a string value (String, WString or UTF8String) by the rule above.
// Throws ECharacterError for a wide or UTF-8 string that is not valid UTF-8.
std::u32string FormStringCharacters(const FormValue& value);

// The component's text for a string value. Throws ECharacterError naming a character the
// system's encoding cannot hold.
std::string FormStringToSystemText(const FormValue& value);

// The string value that holds a component's text. Throws ECharacterError for text that is not
// valid in the system's encoding.
FormValue SystemTextToFormString(std::string_view text);

// A component's name for a name of the tree, which is UTF-8 (FormIdentifiers.h). Throws
// ECharacterError naming a character the system's encoding cannot hold.
std::string FormNameToSystemText(std::string_view utf8);
// The tree's name for a component's name. Throws ECharacterError for text that is not valid
// in the system's encoding.
std::string SystemTextToFormName(std::string_view text);

// True when 8-bit bytes are valid UTF-8 holding at least one multi-byte sequence.
bool LooksLikeUtf8(std::string_view bytes);

// "U+20AC" for messages.
std::string DescribeCharacter(char32_t c);

}  // namespace platform::vcl
