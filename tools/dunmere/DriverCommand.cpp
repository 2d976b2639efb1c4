#include "DriverCommand.h"

#include "CliErrors.h"

#include <AccessDriverRegistration.h>

#include <filesystem>

namespace dunmere::cli {

namespace {

// A bad path is the caller's error (exit 2), told apart from a registration that fails.
void CheckLibrary(const std::string& path, const char* what) {
    std::error_code ignored;
    if (path.empty())
        throw CliError(std::string("driver install: no ") + what + " library is known: give its path");
    if (!std::filesystem::path(path).is_absolute() || !std::filesystem::is_regular_file(path, ignored))
        throw CliError(std::string("driver install: the ") + what + " library '" + path +
                       "' is not an absolute path to an existing file");
}

}  // namespace

int DriverInstallCommand(const DriverPaths& paths, Io& io) {
    drivers::access::AccessDriverPaths chosen = drivers::access::DefaultAccessDriverPaths();
    if (!paths.driver.empty()) chosen.driver = paths.driver;
    if (!paths.setup.empty()) chosen.setup = paths.setup;
    CheckLibrary(chosen.driver, "driver");
    CheckLibrary(chosen.setup, "setup");
    std::string error;
    if (!drivers::access::InstallAccessDriver(chosen, error))
        throw CliError("driver install: " + error, kRefused);
    io.out << "dunmere: registered \"" << drivers::access::kAccessDriverName
           << "\": Driver=" << chosen.driver << ", Setup=" << chosen.setup << '\n';
    return kSuccess;
}

int DriverRemoveCommand(Io& io) {
    const bool wasRegistered = drivers::access::IsAccessDriverInstalled();
    std::string error;
    if (!drivers::access::RemoveAccessDriver(error))
        throw CliError("driver remove: " + error, kRefused);
    io.out << "dunmere: \"" << drivers::access::kAccessDriverName << "\" "
           << (wasRegistered ? "is no longer registered" : "was not registered") << '\n';
    return kSuccess;
}

}  // namespace dunmere::cli
