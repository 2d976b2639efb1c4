#pragma once
// The runtime's own units, as package modules list them in their unit tables. Each has an
// initialization and a finalization routine, exported under plain names
// ("<unit>_Initialization", "<unit>_Finalization"). A unit is shared by every module that
// uses it, so its routines only count its users: the unit's state (the class registry, the
// module list, the bound services) is made on first use and lives as long as the runtime.

#include <cstdint>

#include <framework/packages/RuntimeUnitNames.h>

#define DUNMERE_DECLARE_RUNTIME_UNIT(unit) \
    void unit##_Initialization();          \
    void unit##_Finalization();

extern "C" {
DUNMERE_RUNTIME_UNITS(DUNMERE_DECLARE_RUNTIME_UNIT)

// How many modules have initialized the runtime unit of that name and not finalized it yet;
// -1 for a name that is no runtime unit.
std::int32_t RuntimeUnitUsers(const char* unit);

// The host version the runtime was built for: 4 (vcl40) or 5 (vcl50).
std::int32_t RuntimeHostVersion();
}
