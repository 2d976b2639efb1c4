/*
 * Writes a driver's registry entries under the machine root in the constructor and deletes them in
 * the destructor, so a registration lasts as long as its object.
 */
#include "AccessDriverRegistration.h"

#include "RawRegistry.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace win32test {

namespace {
constexpr const char* kDriverList = "Software\\ODBC\\ODBCINST.INI\\ODBC Drivers";
}

// Keeps the program's directory with its final backslash. With no backslash, npos + 1 wraps to 0
// and the bare file name remains.
std::string SetupLibraryPath() {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string program(path, length);
    return program.substr(0, program.find_last_of('\\') + 1) + "dunmere_test_setup.dll";
}

DriverRegistration::DriverRegistration(std::string driver,
                                       const std::map<std::string, std::string>& values)
    : driver_(std::move(driver)) {
    // Clears what an interrupted run may have left, so a value missing from the map is also
    // missing from the registry.
    DeleteTree(RootKey::LocalMachine, Key());
    for (const auto& [name, value] : values) SetString(RootKey::LocalMachine, Key(), name, value);
    SetString(RootKey::LocalMachine, kDriverList, driver_, "Installed");
}

DriverRegistration::~DriverRegistration() {
    // An exception leaving a destructor would end the whole test program, so it is reported as a
    // failure of the current test.
    try {
        DeleteTree(RootKey::LocalMachine, Key());
        DeleteValue(RootKey::LocalMachine, kDriverList, driver_);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
}

std::string DriverRegistration::Key() const { return std::string(kOdbcInstIni) + "\\" + driver_; }

AccessDriverRegistration::AccessDriverRegistration()
    : DriverRegistration(kAccessDriver, {{"Driver", SetupLibraryPath()},
                                         {"Setup", SetupLibraryPath()},
                                         {"DriverODBCVer", "02.50"},
                                         {"FileExtns", "*.mdb"}}) {}

}  // namespace win32test
