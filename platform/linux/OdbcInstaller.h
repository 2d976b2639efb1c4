#pragma once
// The ODBC installer of unixODBC (libodbcinst).

#include <platform/OdbcInstaller.h>

namespace platform::unixodbc {

class OdbcInstaller final : public IOdbcInstaller {
public:
    bool SQLConfigDataSource(int32_t request, const std::string& driver,
                             const std::string& attributes) override;
    std::vector<InstallerError> InstallerErrors() override;
};

}  // namespace platform::unixodbc
