#include "Win32InstallerStore.h"

#include <limits>

namespace platform::win32 {

// A value of the registry is not cut into lines.
std::size_t Win32InstallerStore::MaxLine() const { return std::numeric_limits<std::size_t>::max(); }

}  // namespace platform::win32
