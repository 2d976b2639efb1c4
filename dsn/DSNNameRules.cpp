#include <dsn/AccessDSNCodeUnit.h>

#include "TextRules.h"

#include <algorithm>
#include <string_view>

namespace AccessDSNCodeUnit {

namespace detail {

bool HoldsControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

bool HoldsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

}  // namespace detail

bool IsValidDSNName(const std::string& DSNName) {
    // ODBC reserves these in data source names; a backslash would also step into another
    // registry key, and a bracket or line break would open another INI section.
    constexpr std::string_view kReserved = "[]{}(),;?*=!@\\";
    return DSNName.find_first_of(kReserved) == std::string::npos &&
           !detail::HoldsControlCharacter(DSNName);
}

}  // namespace AccessDSNCodeUnit
