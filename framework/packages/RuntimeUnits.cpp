#include <framework/packages/RuntimeUnits.h>

#include <cstring>

#ifndef DUNMERE_HOST_VERSION
#error "the runtime is built for one host version: define DUNMERE_HOST_VERSION as 4 or 5"
#endif

namespace {

#define DUNMERE_UNIT_INDEX(unit) unit##_Index,
enum TUnitIndex { DUNMERE_RUNTIME_UNITS(DUNMERE_UNIT_INDEX) UnitCount };

#define DUNMERE_UNIT_NAME(unit) #unit,
constexpr const char* kUnitNames[] = {DUNMERE_RUNTIME_UNITS(DUNMERE_UNIT_NAME)};

std::int32_t users[UnitCount] = {};

}  // namespace

#define DUNMERE_DEFINE_RUNTIME_UNIT(unit)                   \
    void unit##_Initialization() { ++users[unit##_Index]; } \
    void unit##_Finalization() { --users[unit##_Index]; }

extern "C" {
DUNMERE_RUNTIME_UNITS(DUNMERE_DEFINE_RUNTIME_UNIT)

std::int32_t RuntimeUnitUsers(const char* unit) {
    for (int i = 0; i < UnitCount; ++i)
        if (unit != nullptr && std::strcmp(kUnitNames[i], unit) == 0) return users[i];
    return -1;
}

std::int32_t RuntimeHostVersion() { return DUNMERE_HOST_VERSION; }
}
