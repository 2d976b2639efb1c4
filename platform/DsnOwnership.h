#pragma once
// Whether a stored DSN belongs to a driver, for every request that would change or replace
// it: the command's own checks, its dry runs and the Access setup library, which all refuse
// another driver's DSN with the same words (ForeignDsnFault). A DSN's Driver
// names its driver by description (as unixODBC's installer writes it) or by the driver's
// library (as Windows' installer writes it); a DSN with no Driver names no other driver, and
// is taken to be the driver's.

#include "OdbcNames.h"

#include <optional>
#include <string>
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

// The other driver that a stored DSN belongs to, or nothing when it is driver's or there is
// no DSN. dsnDriver: the DSN's Driver value, nothing when there is no DSN; library: gives the
// Driver of driver's registration (empty where it has none), asked only when the DSN names
// another description.
template <class Library>
std::optional<std::string> OtherDriverOf(const std::optional<std::string>& dsnDriver,
                                         std::string_view driver, Library library) {
    if (!dsnDriver) return std::nullopt;
    std::string registered;
    if (!dsnDriver->empty() && !SameOdbcName(*dsnDriver, driver)) registered = library();
    if (DsnBelongsToDriver(*dsnDriver, driver, registered)) return std::nullopt;
    return dsnDriver;
}

// Why a request leaves another driver's DSN alone; each text as the caller shows it.
inline std::string ForeignDsnFault(std::string_view dsn, std::string_view owner,
                                   std::string_view driver) {
    return "the DSN '" + std::string(dsn) + "' belongs to the driver \"" + std::string(owner) +
           "\", not to \"" + std::string(driver) + "\": it is left as it is";
}

}  // namespace platform
