#pragma once
// Texts are bytes in the system's ANSI code page; some consumers (JSON) need UTF-8.

#include <string>
#include <string_view>

namespace platform {

// The text as UTF-8. Never fails: what cannot be converted becomes U+FFFD.
std::string AnsiToUtf8(std::string_view ansi);

}  // namespace platform
