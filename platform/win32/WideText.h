#pragma once
// Wide (UTF-16) text of the Windows API brought into the ANSI code page and back: the one
// conversion between the two, as platform/TextEncoding.h says where each is used.

#include <optional>
#include <string>
#include <string_view>

namespace platform::win32 {

// The text in the ANSI code page, character for character; empty when the code page cannot
// hold one of its characters (WC_NO_BEST_FIT_CHARS: no look-alike, no "?"), or when the text
// holds a lone surrogate.
std::optional<std::string> WideToAnsi(std::wstring_view wide);

// ANSI text as UTF-16; a byte that the code page has no character for becomes its default.
std::wstring AnsiToWide(std::string_view ansi);

}  // namespace platform::win32
