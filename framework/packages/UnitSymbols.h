#pragma once
// The names under which a package module exports a unit's routines.

#include <string>
#include <string_view>

namespace platform::packages {

// A unit's Register procedure, as the compiler names `void Unit::Register()`: the module
// exports it under that name, so the designer finds it from the unit's name alone.
std::string RegisterProcName(std::string_view unit);

// The plain names of a unit's initialization and finalization routines.
std::string InitializationName(std::string_view unit);
std::string FinalizationName(std::string_view unit);

}  // namespace platform::packages
