#include <dsn/AccessDSNCodeUnit.h>

#include "DriverRegistration.h"
#include "TextRules.h"

#include <platform/Binding.h>
#include <platform/OdbcKeyPaths.h>

namespace AccessDSNCodeUnit {

namespace detail {

DriverRegistration ReadDriverRegistration(platform::IRegistryFactory& registryFactory,
                                          const std::string& DriverName) {
    DriverRegistration registration;
    // Such a name would reach another key than the driver's own: there is nothing to read.
    if (HoldsBackslashOrControl(DriverName)) return registration;

    std::unique_ptr<platform::TRegistry> registry = registryFactory.Create();
    registry->SetRootKey(platform::RootKey::LocalMachine);
    // A driver that is not registered is no error: every read then gives empty text.
    registration.keyMissed =
        !registry->OpenKeyReadOnly(platform::DriverKeyPath(DriverName));
    if (registration.keyMissed) registration.keyFailure = registry->OpenFailure();
    registration.Driver = registry->ReadString("Driver");
    registration.DriverODBCVer = registry->ReadString("DriverODBCVer");
    registration.DSN = registry->ReadString("DSN");
    registration.FileExtns = registry->ReadString("FileExtns");
    registration.UID = registry->ReadString("UID");
    registry->CloseKey();
    return registration;
}

}  // namespace detail

TODBCDriverInfo GetODBCInfo(std::string DriverName) {
    const detail::DriverRegistration registration =
        detail::ReadDriverRegistration(*platform::Current().registry, DriverName);
    TODBCDriverInfo info;
    info.Driver = registration.Driver;
    info.DriverODBCVer = registration.DriverODBCVer;
    info.DSN = registration.DSN;
    info.FileExtns = registration.FileExtns;
    info.UID = registration.UID;
    return info;
}

}  // namespace AccessDSNCodeUnit
