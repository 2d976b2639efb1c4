#pragma once
// How texts are held, on every platform:
//
// - A text (std::string) is bytes in the system's ANSI code page: on Windows the code page
//   of the "A" calls (1252, 932, ...), on Linux UTF-8. The component, the DSN services, the
//   ODBC installer (SQLConfigDataSourceA) and the registry values the installer and the
//   services read and write (RegOpenKeyExA, RegQueryValueExA, RegSetValueExA) take and give
//   such text.
// - On Windows, what lies outside that ANSI world is wide (UTF-16): the file system
//   (CreateFileW, LoadLibraryExW, std::filesystem, whose paths hold wide characters on
//   Windows), what is read back from the registry's lists (RegEnumValueW over the list of data
//   sources and over a data source's values: the "A" forms put a look-alike or "?" in place of
//   a character the code page has not), the file dialog, the command line and the console.
// - Between the two there is one conversion, in both directions: win32::WideToAnsi
//   (WideText.h), which refuses a text the code page cannot hold instead of putting a
//   look-alike or "?" in its place, and win32::AnsiToWide (MultiByteToWideChar(CP_ACP)).
//   Paths cross with AnsiToPath and PathToAnsi below, which are that conversion.
//   std::filesystem::path::string() is never used for a text: on Windows it gives UTF-8,
//   which is not the ANSI code page.
//
// Some consumers (JSON) need UTF-8, and text that comes in as Unicode (wide command lines,
// wide strings of form files) must be brought into the code page without being changed on the
// way.

#include <cstddef>
#include <filesystem>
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
#ifdef _WIN32
std::size_t CharacterLength(std::string_view text);
#else
// UTF-8: no byte of a sequence of several bytes is below 0x80, so each byte can be looked at
// on its own for the single-byte characters. Inline, so that the Access setup library, which
// links none of the command's libraries, compares names by the same rule (OdbcNames.h).
inline std::size_t CharacterLength(std::string_view text) { return text.empty() ? 0 : 1; }
#endif

// The offset of the last character of text that is one of the single-byte characters in
// set, stepping over double-byte characters whole; npos when there is none.
std::size_t FindLastCharacterOf(std::string_view text, std::string_view set);

// Whether the last character of text is the single-byte character c: a trail byte equal to
// c is not.
bool EndsWithCharacter(std::string_view text, char c);

// Whether a character of text is one of the single-byte characters in set, or a control
// character (below 0x20, or 0x7F) when controls is true.
bool HoldsCharacterOf(std::string_view text, std::string_view set, bool controls);

// The path that ANSI text names, as the file system takes it: on Windows its characters
// through the code page into wide ones, elsewhere its bytes unchanged.
std::filesystem::path AnsiToPath(std::string_view ansi);

// The path as ANSI text; empty when the code page cannot hold one of its characters (a file
// name chosen in a dialog or read from a folder may hold any character).
std::optional<std::string> PathToAnsi(const std::filesystem::path& path);

// The ANSI code page for messages: "code page 1252" and so on; "UTF-8" where texts are UTF-8.
std::string AnsiCodePageName();

}  // namespace platform
