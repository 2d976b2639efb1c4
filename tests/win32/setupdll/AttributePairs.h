#pragma once
// The attribute list of a setup request: "key=value" pairs, each closed by a NUL, the
// list closed by one more.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace setupdll {

using AttributePair = std::pair<std::string, std::string>;

// The pairs in order, or nothing with the reason in error when a pair has no "=" or
// no key. A null list is an empty one.
std::optional<std::vector<AttributePair>> ParseAttributes(const char* list, std::string& error);

// The list's length in characters up to and including its closing double NUL.
std::size_t ListLength(const wchar_t* list);

}  // namespace setupdll
