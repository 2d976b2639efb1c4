#pragma once
// driver install|remove: the Access driver's registration with unixODBC (Linux only).

#include "output/Io.h"

#include <string>

namespace dunmere::cli {

struct DriverPaths {
    std::string driver;  // empty: MDB Tools' driver as found when the project was built
    std::string setup;   // empty: the setup library installed beside this program
};

struct DriverReporting {
    bool dryRun = false;  // what would be registered or removed, nothing written (DriverDryRun.h)
    bool json = false;    // the report as JSON (OperationReport.h; a dry run's DriverDryRun.h)
    bool detailedExitCode = false;  // 0 nothing changed, 3 changed
};

int DriverInstallCommand(const DriverPaths& paths, const DriverReporting& reporting, Io& io);
int DriverRemoveCommand(const DriverReporting& reporting, Io& io);

}  // namespace dunmere::cli
