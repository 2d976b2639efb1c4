#pragma once
// Names the ODBC stores keep for themselves. The list of a scope's DSN names is kept under
// "ODBC Data Sources": a key beside the DSNs' keys in the registry, a section beside their
// sections in unixODBC's files. A DSN of that name would overwrite the list, or be removed
// with it, and no program would list it as a DSN.

#include <cstddef>
#include <string_view>

namespace platform {

inline constexpr std::string_view kDataSourceIndex = "ODBC Data Sources";

// DSN and driver names compare without regard to ASCII case, as the installers compare them.
inline bool SameOdbcName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Whether name, without the blanks around it and without regard to ASCII case, is the index.
inline bool IsDataSourceIndexName(std::string_view name) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    return SameOdbcName(name, kDataSourceIndex);
}

}  // namespace platform
