#pragma once
// How the ODBC installers compare names, and the names their stores keep for themselves.
// The list of a scope's DSN names is kept under "ODBC Data Sources": a key beside the DSNs'
// keys in the registry, a section beside their sections in unixODBC's files. A DSN of that
// name would overwrite the list, or be removed with it, and no program would list it as a DSN.

#include "TextEncoding.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kDataSourceIndex = "ODBC Data Sources";

// DSN, driver and key names compare without regard to ASCII case, as the installers compare
// them. Only single-byte characters fold: under code page 932 the trail byte of a double-byte
// character may be an ASCII letter ("ア" is 0x83 0x41), and folding it would make another
// character. Where texts are UTF-8 no byte of a longer character is ASCII, and this is the
// byte-wise comparison of unixODBC's files (SameIniName).
inline std::string OdbcNameKey(std::string_view name) {
    std::string key(name);
    for (std::size_t at = 0; at < key.size();) {
        const std::size_t length = CharacterLength(std::string_view(key).substr(at));
        if (length == 1 && key[at] >= 'A' && key[at] <= 'Z')
            key[at] = static_cast<char>(key[at] - 'A' + 'a');
        at += length;
    }
    return key;
}

inline bool SameOdbcName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && OdbcNameKey(a) == OdbcNameKey(b);
}

// The blanks around a name that the installers do not keep: white space as isspace in the C
// locale has it, whatever locale the program set, which unixODBC drops around every line,
// section name, key and value of its files (platform/linux/IniText.h).
inline bool IsOdbcBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline std::string_view TrimOdbcBlanks(std::string_view text) {
    while (!text.empty() && IsOdbcBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsOdbcBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Whether name, without the blanks around it and without regard to ASCII case, is the index.
inline bool IsDataSourceIndexName(std::string_view name) {
    return SameOdbcName(TrimOdbcBlanks(name), kDataSourceIndex);
}

}  // namespace platform
