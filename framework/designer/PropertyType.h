#pragma once
// A property's type as the designer is handed it: the run-time type information that names
// the type, matched against the published-property tables (TypInfo.h) by kind and name.

#include <framework/vcl/TypInfo.h>

#include <string>
#include <string_view>

namespace platform::designer {

struct TTypeInfo {
    platform::vcl::TTypeKind Kind = platform::vcl::TTypeKind::tkInteger;
    std::string Name;
};
using PTypeInfo = const TTypeInfo*;

// The host's 8-bit text string.
PTypeInfo StringTypeInfo();
// The type information of a class type of that name; one object per name for the process,
// so that the same class always gives the same pointer.
PTypeInfo ClassTypeInfo(std::string_view className);

// True when a published property is of the type: the same kind and the same name,
// compared as the host compares identifiers.
bool IsPropertyOfType(const platform::vcl::TPropInfo& property, PTypeInfo type);

}  // namespace platform::designer
