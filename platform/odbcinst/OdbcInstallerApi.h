#pragma once
// The ODBC installer through its standard API, which both platforms' installer libraries
// publish: odbccp32 on Windows (ANSI entry points), unixODBC's libodbcinst on Linux.

#include <platform/OdbcInstaller.h>

#include <cstdint>
#include <functional>

namespace platform::odbcinst {

class OdbcInstallerApi final : public IOdbcInstaller {
public:
    bool SQLConfigDataSource(int32_t request, const std::string& driver,
                             const std::string& attributes) override;
    std::vector<InstallerError> InstallerErrors() override;
};

// The backend as the native services' installer: one for the process (or for the module, in a
// package module).
IOdbcInstaller* NativeInstaller();

// One call of SQLInstallerError in plain types: the error's number (from 1), then its code,
// the message buffer, the buffer's length as the call is told it and the message's whole
// length; gives the call's return code.
using InstallerErrorReader = std::function<int16_t(uint16_t index, uint32_t& code, char* message,
                                                   uint16_t capacity, uint16_t& length)>;

// Every error the installer queued, in order, read through read with a buffer of the
// documented limit (SQL_MAX_MESSAGE_LENGTH - 1). A message the installer had to cut keeps
// what came, followed by "...".
std::vector<InstallerError> ReadInstallerErrors(const InstallerErrorReader& read);

}  // namespace platform::odbcinst
