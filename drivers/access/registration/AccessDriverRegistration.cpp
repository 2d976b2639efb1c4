#include "AccessDriverRegistration.h"

#include <IniFileLock.h>
#include <UnixOdbcFiles.h>
#include <UnixOdbcProfile.h>

#include <odbcinst.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace drivers::access {

namespace {

namespace fs = std::filesystem;

// A usage count beyond this is not ours to unwind one by one.
constexpr int kMaxRemovals = 1000;

// The installer's messages for the last call, joined.
std::string InstallerMessages() {
    std::string text;
    for (WORD index = 1; index <= 8; ++index) {
        DWORD code = 0;
        std::array<char, 1024> message{};
        WORD length = 0;
        RETCODE rc = SQLInstallerError(index, &code, message.data(),
                                       static_cast<WORD>(message.size()), &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
        text += (text.empty() ? "" : "; ") + std::string(message.data()) + " (installer error " +
                std::to_string(code) + ")";
    }
    return text.empty() ? "no details from the installer" : text;
}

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
    // unixODBC reads its INI files a line of at most 999 characters at a time.
    if (path.size() > 999 - std::string_view("Driver=").size())
        return Fail(error, std::string("the ") + what + " library path is too long");
    if (!fs::path(path).is_absolute())
        return Fail(error, std::string("the ") + what + " library path \"" + path +
                               "\" is not absolute");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return Fail(error, std::string("the ") + what + " library \"" + path + "\" does not exist");
    return true;
}

// Takes the registration away in full; the installer only counts down by one each time.
bool RemoveAll(std::string& error) {
    for (int i = 0; i < kMaxRemovals && IsAccessDriverInstalled(); ++i) {
        DWORD usageCount = 0;
        if (!SQLRemoveDriver(kAccessDriverName, /*fRemoveDSN=*/ 0, &usageCount))
            return Fail(error, "could not remove the driver \"" + std::string(kAccessDriverName) +
                                   "\": " + InstallerMessages());
    }
    if (IsAccessDriverInstalled())
        return Fail(error, "the driver \"" + std::string(kAccessDriverName) +
                               "\" is still registered after removing it");
    return true;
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
    // The list of sections: unixODBC never answers it from its cache.
    return platform::unixodbc::ContainsIniName(platform::unixodbc::SectionsOf("ODBCINST.INI"),
                                               kAccessDriverName);
}

bool InstallAccessDriver(const AccessDriverPaths& paths, std::string& error) {
    if (!CheckLibrary("driver", paths.driver, error) || !CheckLibrary("setup", paths.setup, error))
        return false;

    std::string list;
    auto pair = [&list](std::string_view text) { list.append(text).push_back('\0'); };
    pair(kAccessDriverName);
    pair("Driver=" + paths.driver);
    pair("Setup=" + paths.setup);
    pair(std::string("DriverODBCVer=") + kAccessDriverODBCVer);
    pair(std::string("FileExtns=") + kAccessFileExtns);
    list.push_back('\0');

    std::string file = platform::unixodbc::DriverFile();
    platform::unixodbc::IniFileLock lock(file);
    if (!lock.Held()) return Fail(error, "could not open and lock " + file);
    // The installer counts up an existing registration and rewrites it; start afresh so
    // that one registration with a usage count of one stands after any number of installs.
    if (!RemoveAll(error)) return false;

    std::array<char, PATH_MAX> pathOut{};
    WORD pathOutLength = 0;
    DWORD usageCount = 0;
    if (!SQLInstallDriverEx(list.c_str(), nullptr, pathOut.data(),
                            static_cast<WORD>(pathOut.size()), &pathOutLength,
                            ODBC_INSTALL_COMPLETE, &usageCount))
        return Fail(error, "could not register the driver \"" + std::string(kAccessDriverName) +
                               "\": " + InstallerMessages());
    // The installer also reports success when the file could not be written in full.
    if (!IsAccessDriverInstalled())
        return Fail(error, "the driver \"" + std::string(kAccessDriverName) + "\" is not in " +
                               file + " after registering it (is the disk full?)");
    return true;
}

bool RemoveAccessDriver(std::string& error) {
    std::string file = platform::unixodbc::DriverFile();
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;  // nothing registered, and no file to create
    platform::unixodbc::IniFileLock lock(file);
    if (!lock.Held()) return Fail(error, "could not open and lock " + file);
    return RemoveAll(error);
}

}  // namespace drivers::access
