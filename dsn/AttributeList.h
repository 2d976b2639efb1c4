#pragma once
// The attribute list handed to the ODBC installer: pairs of key (with its "=") and value,
// each closed by one NUL, and one final NUL after the last pair.

#include <string>

namespace AccessDSNCodeUnit::detail {

class AttributeList {
public:
    AttributeList& Pair(const char* key, const std::string& value);
    // Further pairs, already in pair form; a last pair without its NUL gets one.
    AttributeList& Append(const std::string& pairs);
    // The whole list, final NUL included.
    std::string Finish() const { return text_ + '\0'; }

private:
    std::string text_;
};

}  // namespace AccessDSNCodeUnit::detail
