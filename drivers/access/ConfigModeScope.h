#pragma once
// Runs a request in one definite config mode of unixODBC and puts the mode it found
// back afterwards.

#include <odbcinst.h>

namespace drivers::access {

class ConfigModeScope {
public:
    // Requests 4 to 6 given directly run in system mode. Otherwise the mode unixODBC
    // set stays, except that "both" becomes "user": unixODBC writes and removes in the
    // user file then, while its lists would also show the system file's DSNs.
    explicit ConfigModeScope(bool forceSystemMode) {
        SQLGetConfigMode(&previous_);
        UWORD mode = previous_;
        if (forceSystemMode) mode = ODBC_SYSTEM_DSN;
        else if (mode != ODBC_SYSTEM_DSN) mode = ODBC_USER_DSN;
        if (mode != previous_) SQLSetConfigMode(mode);
    }
    ~ConfigModeScope() { SQLSetConfigMode(previous_); }
    ConfigModeScope(const ConfigModeScope&) = delete;
    ConfigModeScope& operator=(const ConfigModeScope&) = delete;

private:
    UWORD previous_ = ODBC_BOTH_DSN;
};

}  // namespace drivers::access
