#pragma once
// The Windows ODBC installer, odbccp32 (ANSI entry points).

#include <platform/OdbcInstaller.h>

namespace platform::win32 {

class Win32OdbcInstaller final : public IOdbcInstaller {
public:
    bool SQLConfigDataSource(int32_t request, const std::string& driver,
                             const std::string& attributes) override;
    std::vector<InstallerError> InstallerErrors() override;
};

}  // namespace platform::win32
