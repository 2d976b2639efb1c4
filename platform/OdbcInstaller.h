#pragma once
// The ODBC installer's SQLConfigDataSource, and the error queue it leaves behind.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct InstallerError {
    uint32_t code = 0;
    std::string message;
};

class IOdbcInstaller {
public:
    virtual ~IOdbcInstaller() = default;
    // attributes is the whole list as the installer receives it: NUL-closed pairs,
    // then the final NUL. It is passed on byte for byte. No parent window is given,
    // so neither the installer nor the driver shows a dialog.
    virtual bool SQLConfigDataSource(int32_t request, const std::string& driver,
                                     const std::string& attributes) = 0;
    // The messages the installer posted for the last call (SQLInstallerError).
    virtual std::vector<InstallerError> InstallerErrors() = 0;
};

}  // namespace platform
