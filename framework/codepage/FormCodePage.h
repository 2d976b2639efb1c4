#pragma once
// The two 8-bit encodings that form files meet, as characters (Unicode code points):
//  - the form's ANSI code page, in which a form file's 8-bit strings are: the system's ANSI
//    code page on Windows, Windows-1252 (the home platform's usual one) on Linux;
//  - the system's text, in which components hold their strings: the ANSI code page on
//    Windows, UTF-8 on Linux.
// A character that an encoding has no byte of its own for is refused, never replaced by a
// look-alike or '?', so that nothing is changed on the way.

#include <optional>
#include <string>
#include <string_view>

namespace platform::codepage {

// Every byte has a character here (Windows-1252's five unassigned bytes, and the code page's
// own gaps on Windows, become the control characters Windows maps them to).
std::u32string AnsiToCharacters(std::string_view bytes);
// Null when a character has no byte of its own in the code page.
std::optional<std::string> CharactersToAnsi(std::u32string_view characters);

// Null when the bytes are not valid text of the system's encoding.
std::optional<std::u32string> SystemTextToCharacters(std::string_view text);
// Null when a character cannot be held in the system's encoding (a lone surrogate, or on
// Windows a character the code page lacks).
std::optional<std::string> CharactersToSystemText(std::u32string_view characters);

}  // namespace platform::codepage
