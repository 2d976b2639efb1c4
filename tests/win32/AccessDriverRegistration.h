#pragma once
// A driver registered in the installer's list for the length of a test, as a driver's
// own installation would leave it: its key below ODBCINST.INI with the given values,
// and its entry in "ODBC Drivers". Both go again, with all below them, at the end.

#include <map>
#include <string>

namespace win32test {

inline constexpr const char* kAccessDriver = "Microsoft Access Driver (*.mdb)";

// The test setup library, which lies beside the test programs.
std::string SetupLibraryPath();

class DriverRegistration {
public:
    DriverRegistration(std::string driver, const std::map<std::string, std::string>& values);
    ~DriverRegistration();
    DriverRegistration(const DriverRegistration&) = delete;
    DriverRegistration& operator=(const DriverRegistration&) = delete;

    std::string Key() const;

private:
    std::string driver_;
};

// The Access driver with the test setup library as its Driver and Setup.
class AccessDriverRegistration : public DriverRegistration {
public:
    AccessDriverRegistration();
};

}  // namespace win32test
