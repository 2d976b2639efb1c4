#pragma once
// Registers the Access driver with unixODBC: MDB Tools' ODBC driver as its Driver and
// our setup library (libdunmereaccessS.so) as its Setup, in the driver file that
// unixODBC reads (odbcinst.ini), through the INI file store.

#include <string>

namespace drivers::access {

inline constexpr const char* kAccessDriverName = "Microsoft Access Driver (*.mdb)";
// MDB Tools' driver answers no SQL_DRIVER_ODBC_VER; its API is ODBC 2.x with a few 3.x
// handle functions (no SQLGetDiagRec, SQLEndTran, SQLFetchScroll), as the Microsoft
// Access driver registers itself: 02.50.
inline constexpr const char* kAccessDriverODBCVer = "02.50";
inline constexpr const char* kAccessFileExtns = "*.mdb";

struct AccessDriverPaths {
    std::string driver;  // the ODBC driver library (MDB Tools' libmdbodbc.so)
    std::string setup;   // the setup library that exports ConfigDSN
};

// MDB Tools' driver as found when the project was configured; empty if it was not found.
std::string DefaultMdbToolsDriver();

// The setup library where the build and installation put it for a program in bin/:
// <directory of the running program>/<bin-to-lib path>/odbc/libdunmereaccessS.so.
std::string SetupLibraryBesideExecutable();

// The two defaults above.
AccessDriverPaths DefaultAccessDriverPaths();

// Registers the driver so that exactly one registration stands, with these paths and a
// usage count of one, however often it is called. Both paths must be absolute and name
// existing files; a bad path is refused before anything is written. On failure, error
// says why.
bool InstallAccessDriver(const AccessDriverPaths& paths, std::string& error);

// Removes the registration, whatever its usage count; succeeds when there is none.
// DSNs that use the driver stay.
bool RemoveAccessDriver(std::string& error);

// Whether the driver file has a section for the driver.
bool IsAccessDriverInstalled();

}  // namespace drivers::access
