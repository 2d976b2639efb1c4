#include "AttributeList.h"

namespace AccessDSNCodeUnit::detail {

AttributeList& AttributeList::Pair(const char* key, const std::string& value) {
    text_ += key;
    text_ += value;
    text_ += '\0';
    return *this;
}

AttributeList& AttributeList::Append(const std::string& pairs) {
    text_ += pairs;
    // Without it the list would lack its double NUL and the installer would read past it.
    if (!pairs.empty() && pairs.back() != '\0') text_ += '\0';
    return *this;
}

}  // namespace AccessDSNCodeUnit::detail
