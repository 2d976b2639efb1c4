#include "UnixOdbcInstaller.h"

#include "UnixOdbcConfigMode.h"

#include <odbcinst.h>

namespace platform::odbcinst {

IOdbcInstaller* NativeInstaller() {
    static unixodbc::UnixOdbcInstaller installer;
    return &installer;
}

}  // namespace platform::odbcinst

namespace platform::unixodbc {

bool UnixOdbcInstaller::SQLConfigDataSource(int32_t request, const std::string& driver,
                                            const std::string& attributes) {
    UWORD callerMode = ODBC_BOTH_DSN;
    SQLGetConfigMode(&callerMode);
    bool done = false;
    {
        SearchVariableScope scope(ModeOfRequest(request));
        done = api_.SQLConfigDataSource(request, driver, attributes);
    }
    // Setting the mode back clears the installer's messages: they are read first.
    lastErrors_ = api_.InstallerErrors();
    called_ = true;
    SQLSetConfigMode(callerMode);
    return done;
}

std::vector<InstallerError> UnixOdbcInstaller::InstallerErrors() {
    return called_ ? lastErrors_ : api_.InstallerErrors();
}

}  // namespace platform::unixodbc
