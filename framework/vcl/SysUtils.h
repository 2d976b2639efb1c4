#pragma once
// The host run-time library's text helpers that the component needs.

#include <cstdint>
#include <string>

namespace platform::vcl {

// The decimal text of value: a leading "-" when negative, no plus sign, no leading
// zeros, no grouping.
std::string IntToStr(int32_t value);

// The directory part of fileName: the leading text up to and including its last path
// delimiter, or empty text when it holds none. The delimiters are the platform's own:
// "\", "/" and ":" on Windows, "/" elsewhere. The name is read by characters of the ANSI
// code page, so a double-byte character never counts as a delimiter.
std::string ExtractFilePath(const std::string& fileName);

}  // namespace platform::vcl
