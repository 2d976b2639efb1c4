#pragma once
// The runtime's own units, in the order of their dependencies.

#include <string_view>
#include <vector>

#define DUNMERE_RUNTIME_UNITS(X) \
    X(SysUtils)                  \
    X(TypInfo)                   \
    X(Classes)                   \
    X(Registry)                  \
    X(Graphics)                  \
    X(Controls)                  \
    X(Forms)                     \
    X(Dialogs)                   \
    X(DsgnIntf)

namespace platform::packages {

std::vector<std::string_view> RuntimeUnitNames();

}  // namespace platform::packages
