#include "AccessDriverRegistration.h"

#include <IniFileStore.h>
#include <UnixOdbcFiles.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace drivers::access {

namespace {

namespace fs = std::filesystem;

namespace ini = platform::unixodbc;

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// A value must not break the NUL-separated list or start a line of its own in the file.
bool UsableValue(const std::string& value) {
    return value.find_first_of(std::string_view("\0\r\n", 3)) == std::string::npos;
}

bool CheckLibrary(const char* what, const std::string& path, std::string& error) {
    if (path.empty()) return Fail(error, std::string("no ") + what + " library given");
    if (!UsableValue(path))
        return Fail(error, std::string("the ") + what + " library path holds a line break");
    // unixODBC reads its INI files a line of at most kMaxIniLine characters at a time;
    // Setup is the longer of the two keys.
    if (std::string_view("Setup=").size() + path.size() > ini::kMaxIniLine)
        return Fail(error, std::string("the ") + what + " library path is too long");
    if (!fs::path(path).is_absolute())
        return Fail(error, std::string("the ") + what + " library path \"" + path +
                               "\" is not absolute");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return Fail(error, std::string("the ") + what + " library \"" + path + "\" does not exist");
    return true;
}

// The usage count an installed registration keeps: the one it has, or 1 where it has
// none that the installer could count with.
std::string KeptUsageCount(const std::optional<std::string>& count) {
    if (count && !count->empty() && count->size() < 10 &&
        count->find_first_not_of("0123456789") == std::string::npos && std::stoi(*count) >= 1)
        return *count;
    return "1";
}

}  // namespace

std::string DefaultMdbToolsDriver() { return DUNMERE_MDBTOOLS_DRIVER_PATH; }

std::string SetupLibraryBesideExecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    fs::path setup = exe.parent_path() / DUNMERE_SETUP_FROM_BIN / DUNMERE_SETUP_FILE_NAME;
    fs::path normal = fs::weakly_canonical(setup, ec);
    return (ec ? setup.lexically_normal() : normal).string();
}

AccessDriverPaths DefaultAccessDriverPaths() {
    return {DefaultMdbToolsDriver(), SetupLibraryBesideExecutable()};
}

bool IsAccessDriverInstalled() {
    std::optional<ini::IniDocument> drivers = ini::ReadIniFile(ini::DriverFile());
    return drivers && drivers->HasSection(kAccessDriverName);
}

bool InstallAccessDriver(const AccessDriverPaths& paths, std::string& error) {
    if (!CheckLibrary("driver", paths.driver, error) || !CheckLibrary("setup", paths.setup, error))
        return false;
    const std::vector<ini::IniEntry> owned{{"Driver", paths.driver},
                                           {"Setup", paths.setup},
                                           {"DriverODBCVer", kAccessDriverODBCVer},
                                           {"FileExtns", kAccessFileExtns}};
    std::string file = ini::DriverFile();
    try {
        // One write: the keys the registration owns are set in their places, the
        // administrator's own keys and comments stay, and so does a usage count that
        // other installers counted up; a new registration counts 1.
        ini::UpdateIniFile(file, [&](ini::IniDocument& drivers) {
            if (!drivers.HasSection(kAccessDriverName)) {
                std::vector<ini::IniEntry> entries = owned;
                entries.push_back({"UsageCount", "1"});
                drivers.ReplaceSection(kAccessDriverName, entries);
                return true;
            }
            for (const ini::IniEntry& entry : owned)
                drivers.SetValue(kAccessDriverName, entry.key, entry.value);
            drivers.SetValue(kAccessDriverName, "UsageCount",
                             KeptUsageCount(drivers.Value(kAccessDriverName, "UsageCount")));
            return true;
        });
    } catch (const std::invalid_argument& e) {
        return Fail(error, "could not register the driver \"" + std::string(kAccessDriverName) +
                               "\" in " + file + ": " + e.what());
    } catch (const ini::IniStoreError& e) {
        return Fail(error, "could not register the driver \"" + std::string(kAccessDriverName) +
                               "\": " + e.what());
    }
    return true;
}

bool RemoveAccessDriver(std::string& error) {
    std::string file = ini::DriverFile();
    try {
        // Nothing registered, and no file to make: a missing file is left missing.
        std::optional<ini::IniDocument> drivers = ini::ReadIniFile(file);
        if (!drivers || !drivers->HasSection(kAccessDriverName)) return true;
        ini::UpdateIniFile(file, [](ini::IniDocument& current) {
            return current.RemoveSection(kAccessDriverName);
        });
    } catch (const std::exception& e) {
        return Fail(error, "could not remove the driver \"" + std::string(kAccessDriverName) +
                               "\": " + e.what());
    }
    return true;
}

}  // namespace drivers::access
