#pragma once
// The ODBC installer on Linux: unixODBC's SQLConfigDataSource, with the request's scope
// named where a setup library can read it on every unixODBC version (UnixOdbcConfigMode.h).

#include <platform/odbcinst/OdbcInstallerApi.h>

namespace platform::unixodbc {

class UnixOdbcInstaller final : public IOdbcInstaller {
public:
    bool SQLConfigDataSource(int32_t request, const std::string& driver,
                             const std::string& attributes) override;
    // The messages of the last call, as the installer posted them.
    std::vector<InstallerError> InstallerErrors() override;

private:
    odbcinst::OdbcInstallerApi api_;
    std::vector<InstallerError> lastErrors_;
    bool called_ = false;
};

}  // namespace platform::unixodbc
