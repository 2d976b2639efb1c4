#pragma once
// A window's handle as the platform-neutral code passes it on: opaque, 0 for none.

#include <cstdint>

namespace platform {

using TWindowHandle = std::uintptr_t;

}  // namespace platform
