/*
 * Walks NUL-separated lists by jumping from one string's end to the next one's start, until an
 * empty string closes the list.
 */
#include "AttributePairs.h"

#include <cstring>
#include <cwchar>

namespace setupdll {

std::optional<std::vector<AttributePair>> ParseAttributes(const char* list, std::string& error) {
    std::vector<AttributePair> pairs;
    if (!list) return pairs;
    // "A=1\0B=2\0\0" has pairs at 0 and 4 and stops at 8.
    for (const char* pair = list; *pair; pair += std::strlen(pair) + 1) {
        // The first "=" splits the pair, so a value may contain more of them.
        const char* equals = std::strchr(pair, '=');
        if (!equals) {
            error = std::string("Attribute without \"=\": ") + pair;
            return std::nullopt;
        }
        if (equals == pair) {
            error = std::string("Attribute without a key: ") + pair;
            return std::nullopt;
        }
        pairs.emplace_back(std::string(pair, equals), std::string(equals + 1));
    }
    return pairs;
}

std::size_t ListLength(const wchar_t* list) {
    if (!list) return 0;
    const wchar_t* end = list;
    while (*end) end += std::wcslen(end) + 1;
    // Counts the closing NUL: "A=1\0\0" gives 5.
    return static_cast<std::size_t>(end - list) + 1;
}

}  // namespace setupdll
