#pragma once
// Opening a data source through the ODBC driver manager as an application does, and what it
// answered: the driver, the tables it sees, or its diagnostics.

#include <platform/Binding.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DriverDiagnostic {
    std::string sqlState;
    int32_t nativeError = 0;
    std::string message;
};

struct ProbeResult {
    bool opened = false;
    std::string driverName;     // SQL_DRIVER_NAME
    std::string driverVersion;  // SQL_DRIVER_VER
    std::string dbmsName;       // SQL_DBMS_NAME
    std::string dbmsVersion;    // SQL_DBMS_VER
    int32_t tables = 0;         // the rows SQLTables gives for the type TABLE
    // The driver manager's and the driver's records for the step that failed.
    std::vector<DriverDiagnostic> diagnostics;
};

class IDsnProbe {
public:
    virtual ~IDsnProbe() = default;
    // connectionString is passed to SQLDriverConnect with no prompt; it is never logged.
    virtual ProbeResult Open(const std::string& connectionString) = 0;
};

template <>
IDsnProbe*& Binding<IDsnProbe>::Slot();

IDsnProbe& NativeDsnProbe();
// The probe in force: the native one unless a ScopedDsnProbe replaces it.
IDsnProbe& CurrentDsnProbe();

// Replaces the probe for its lifetime and puts back what it found.
using ScopedDsnProbe = Binding<IDsnProbe>::Scoped;

}  // namespace platform
