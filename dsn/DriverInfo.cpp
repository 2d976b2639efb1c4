#include <dsn/AccessDSNCodeUnit.h>

#include "TextRules.h"

#include <platform/Binding.h>

namespace AccessDSNCodeUnit {

TODBCDriverInfo GetODBCInfo(std::string DriverName) {
    TODBCDriverInfo info;
    // Such a name would reach another key than the driver's own: there is nothing to read.
    if (DriverName.find('\\') != std::string::npos || detail::HoldsControlCharacter(DriverName))
        return info;

    std::unique_ptr<platform::TRegistry> registry = platform::Current().registry->Create();
    registry->SetRootKey(platform::RootKey::LocalMachine);
    // A driver that is not registered is no error: every read then gives empty text.
    registry->OpenKeyReadOnly("\\Software\\ODBC\\ODBCINST.INI\\" + DriverName + "\\");
    info.Driver = registry->ReadString("Driver");
    info.DriverODBCVer = registry->ReadString("DriverODBCVer");
    info.DSN = registry->ReadString("DSN");
    info.FileExtns = registry->ReadString("FileExtns");
    info.UID = registry->ReadString("UID");
    registry->CloseKey();
    return info;
}

}  // namespace AccessDSNCodeUnit
