#pragma once
// A driver's registration values as the registry holds them, before they are cut to the
// fields of TODBCDriverInfo.

#include <string>

namespace AccessDSNCodeUnit::detail {

struct DriverRegistration {
    std::string Driver, DriverODBCVer, DSN, FileExtns, UID;
};

// Five empty texts for a driver that is not registered or a name that is no key name.
DriverRegistration ReadDriverRegistration(const std::string& DriverName);

}  // namespace AccessDSNCodeUnit::detail
