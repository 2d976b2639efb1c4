#include <dsn/AccessDSNCodeUnit.h>

#include "TextRules.h"

#include <platform/TextEncoding.h>

#include <string_view>

namespace AccessDSNCodeUnit {

namespace detail {

// The texts are read by characters of the ANSI code page: the trail byte of a double-byte
// character may equal "\", "[" or "{" and is no such character.
bool HoldsBackslashOrControl(const std::string& text) {
    return platform::HoldsCharacterOf(text, "\\", true);
}

bool HoldsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

}  // namespace detail

bool IsValidDSNName(const std::string& DSNName) {
    // ODBC reserves these in data source names; a backslash would also step into another
    // registry key, and a bracket or line break would open another INI section.
    constexpr std::string_view kReserved = "[]{}(),;?*=!@\\";
    return !platform::HoldsCharacterOf(DSNName, kReserved, true);
}

}  // namespace AccessDSNCodeUnit
