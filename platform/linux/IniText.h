#pragma once
// The text rules of unixODBC's INI files: how it compares and trims names, how long a
// line it reads at once, and which keys, values and section names it would keep exactly
// as written.

#include <platform/OdbcNames.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::unixodbc {

// unixODBC reads its INI files a line of at most this many bytes at a time: the rest of
// a longer line is read as a line of its own, which can open a section or add a key.
inline constexpr std::size_t kMaxIniLine = 999;

// unixODBC compares section and key names without regard to ASCII case (strcasecmp in
// the C locale, whatever locale the program set), byte by byte. Inline, as these run for
// every line read.
inline char FoldIniByte(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool SameIniName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldIniByte(a[i]) != FoldIniByte(b[i])) return false;
    return true;
}

// The name as SameIniName compares it: names that compare the same have the same key.
inline std::string IniNameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = FoldIniByte(c);
    return key;
}

// unixODBC drops surrounding white space from every line, section name, key and value it
// reads: the installers' blanks (platform/OdbcNames.h).
inline std::string_view IniTrim(std::string_view text) { return TrimOdbcBlanks(text); }

// Why unixODBC would not read this section name, key or value back exactly as written,
// or empty when it would. The texts complete a sentence such as "the key \"K\" ...".
std::string SectionNameFault(std::string_view name);
std::string KeyFault(std::string_view key);
std::string ValueFault(std::string_view value);

// A caller's text as it may stand in a message: short, on one line.
std::string ShownText(std::string_view text);

}  // namespace platform::unixodbc
