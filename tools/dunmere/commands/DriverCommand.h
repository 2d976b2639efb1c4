#pragma once
// driver install|remove: the Access driver's registration with unixODBC (Linux only).

#include "output/Io.h"

#include <string>

namespace dunmere::cli {

struct DriverPaths {
    std::string driver;  // empty: MDB Tools' driver as found when the project was built
    std::string setup;   // empty: the setup library installed beside this program
};

int DriverInstallCommand(const DriverPaths& paths, Io& io);
int DriverRemoveCommand(Io& io);

}  // namespace dunmere::cli
