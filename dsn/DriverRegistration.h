#pragma once
// A driver's registration values as the registry holds them, before they are cut to the
// fields of TODBCDriverInfo.

#include <platform/Registry.h>

#include <string>

namespace AccessDSNCodeUnit::detail {

struct DriverRegistration {
    std::string Driver, DriverODBCVer, DSN, FileExtns, UID;
    bool keyMissed = false;  // its key was asked for and did not open
    std::string keyFailure;  // the store's reason then; empty when the key is not there
};

// Five empty texts for a driver that is not registered or a name that is no key name.
DriverRegistration ReadDriverRegistration(platform::IRegistryFactory& registry,
                                          const std::string& DriverName);

}  // namespace AccessDSNCodeUnit::detail
