#pragma once
// The ODBC installer through its standard API, which both platforms' installer libraries
// publish: odbccp32 on Windows (ANSI entry points), unixODBC's libodbcinst on Linux.

#include <platform/OdbcInstaller.h>

namespace platform::odbcinst {

class OdbcInstallerApi final : public IOdbcInstaller {
public:
    bool SQLConfigDataSource(int32_t request, const std::string& driver,
                             const std::string& attributes) override;
    std::vector<InstallerError> InstallerErrors() override;
};

}  // namespace platform::odbcinst
