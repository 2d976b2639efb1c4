#pragma once
// Texts are bytes in the system's ANSI code page; some consumers (JSON) need UTF-8, and text
// that comes in as Unicode (wide command lines, wide strings of form files) must be brought
// into the code page without being changed on the way.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The text as UTF-8. Never fails: what cannot be converted becomes U+FFFD.
std::string AnsiToUtf8(std::string_view ansi);

// The UTF-8 text in the ANSI code page, character for character. Empty when the code page has
// no character for one of them or the text is no well-formed UTF-8: no look-alike ("best fit")
// and no default character ("?") is ever put in a character's place.
std::optional<std::string> Utf8ToAnsi(std::string_view utf8);

// The number of bytes of the character that text begins with: 2 for a lead byte of a
// double-byte code page that has its trail byte after it, otherwise 1 (0 for empty text). A
// trail byte may equal "\", "[" or "{" and is no character of its own.
std::size_t CharacterLength(std::string_view text);

// The offset of the last character of text that is one of the single-byte characters in
// set, stepping over double-byte characters whole; npos when there is none.
std::size_t FindLastCharacterOf(std::string_view text, std::string_view set);

// Whether a character of text is one of the single-byte characters in set, or a control
// character (below 0x20, or 0x7F) when controls is true.
bool HoldsCharacterOf(std::string_view text, std::string_view set, bool controls);

// The ANSI code page for messages: "code page 1252" and so on; "UTF-8" where texts are UTF-8.
std::string AnsiCodePageName();

}  // namespace platform
