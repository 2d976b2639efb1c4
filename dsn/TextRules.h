#pragma once
// Checks on the texts that the DSN services put into registry paths and attribute lists.

#include <string>

namespace AccessDSNCodeUnit::detail {

bool HoldsBackslashOrControl(const std::string& text);
bool HoldsNul(const std::string& text);

}  // namespace AccessDSNCodeUnit::detail
