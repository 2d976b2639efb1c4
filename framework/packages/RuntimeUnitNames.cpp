#include <framework/packages/RuntimeUnitNames.h>

namespace platform::packages {

std::vector<std::string_view> RuntimeUnitNames() {
#define DUNMERE_UNIT_NAME(unit) #unit,
    return {DUNMERE_RUNTIME_UNITS(DUNMERE_UNIT_NAME)};
#undef DUNMERE_UNIT_NAME
}

}  // namespace platform::packages
