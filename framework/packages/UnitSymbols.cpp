#include <framework/packages/UnitSymbols.h>

namespace platform::packages {

std::string RegisterProcName(std::string_view unit) {
    // The Itanium C++ naming rule: a nested name, each part after its length, then the
    // parameter list, "v" for none.
    return "_ZN" + std::to_string(unit.size()) + std::string(unit) + "8RegisterEv";
}

std::string InitializationName(std::string_view unit) {
    return std::string(unit) + "_Initialization";
}

std::string FinalizationName(std::string_view unit) { return std::string(unit) + "_Finalization"; }

}  // namespace platform::packages
