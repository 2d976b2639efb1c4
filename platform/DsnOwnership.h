#pragma once
// Whether a stored DSN belongs to a driver, for every request that would change or replace
// it: the command's own checks, its dry runs and the Access setup library. A DSN's Driver
// names its driver by description (as unixODBC's installer writes it) or by the driver's
// library (as Windows' installer writes it); a DSN with no Driver names no other driver, and
// is taken to be the driver's.

#include "OdbcNames.h"

#include <string_view>

namespace platform {

// dsnDriver: the DSN's Driver value; description: the driver's; library: the Driver of the
// driver's registration (empty where it has none). Descriptions compare without regard to
// ASCII case, as the installers compare them; libraries are paths, which Windows compares
// without regard to case and Linux exactly.
inline bool DsnBelongsToDriver(std::string_view dsnDriver, std::string_view description,
                               std::string_view library) {
    if (dsnDriver.empty() || SameOdbcName(dsnDriver, description)) return true;
    if (library.empty()) return false;
#ifdef _WIN32
    return SameOdbcName(dsnDriver, library);
#else
    return dsnDriver == library;
#endif
}

}  // namespace platform
