#include "IniText.h"

#include <algorithm>

namespace platform::unixodbc {

namespace {

bool HoldsLineBreakOrNul(std::string_view text) {
    // The length is given because a plain literal would end at its NUL and leave that character
    // out of the search.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool HasSurroundingBlanks(std::string_view text) {
    return !text.empty() && (IsOdbcBlank(text.front()) || IsOdbcBlank(text.back()));
}

}  // namespace

std::string SectionNameFault(std::string_view name) {
    if (name.empty()) return "is empty";
    if (HoldsLineBreakOrNul(name)) return "holds a line break or NUL character";
    if (HasSurroundingBlanks(name)) return "begins or ends with a blank, which unixODBC drops";
    // unixODBC ends the name at the first "]".
    if (name.find(']') != std::string_view::npos) return "holds \"]\"";
    // The two extra bytes are the brackets: a name of 997 bytes just fits the 999, one of 998 does
    // not.
    if (name.size() + 2 > kMaxIniLine) return "is too long for a line of unixODBC's INI files";
    return {};
}

std::string KeyFault(std::string_view key) {
    if (key.empty()) return "is empty";
    if (HoldsLineBreakOrNul(key)) return "holds a line break or NUL character";
    if (HasSurroundingBlanks(key)) return "begins or ends with a blank, which unixODBC drops";
    if (key.find('=') != std::string_view::npos) return "holds \"=\"";
    // unixODBC would read such a line as a section header or a comment.
    if (key.front() == '[') return "begins with \"[\"";
    if (key.front() == ';' || key.front() == '#') return "begins with a comment sign";
    return {};
}

// An empty value has no fault, unlike an empty name or key.
std::string ValueFault(std::string_view value) {
    if (HoldsLineBreakOrNul(value)) return "holds a line break or NUL character";
    if (HasSurroundingBlanks(value)) return "begins or ends with a blank, which unixODBC drops";
    return {};
}

std::string ShownText(std::string_view text) {
    constexpr std::size_t kMaxShown = 40;
    std::string shown(text.substr(0, kMaxShown));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text.size() > kMaxShown ? shown + "..." : shown;
}

}  // namespace platform::unixodbc
