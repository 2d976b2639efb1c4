#pragma once
// driver install|remove: the Access driver's registration with unixODBC (Linux only).

#include "output/Io.h"

#include <string>

namespace dunmere::cli {

struct DriverPaths {
    std::string driver;  // empty: MDB Tools' driver as found when the project was built
    std::string setup;   // empty: the setup library installed beside this program
};

// With dryRun, what would be registered or removed, and nothing written (dryrun/DriverDryRun.h);
// json: that report as JSON.
int DriverInstallCommand(const DriverPaths& paths, bool dryRun, bool json, Io& io);
int DriverRemoveCommand(bool dryRun, bool json, Io& io);

}  // namespace dunmere::cli
