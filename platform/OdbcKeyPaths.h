#pragma once
// Where the ODBC installer keeps DSNs and drivers in the registry: a DSN's key, named after
// it, below ODBC.INI of the current user (a user DSN) or of the machine (a system DSN),
// beside the index of their names (kDataSourceIndex, OdbcNames.h); a driver's registration
// below ODBCINST.INI of the machine. On Linux the registry backend maps these keys to
// unixODBC's files (platform/linux/IniRegistry.h). The paths are below the root key.

#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kDataSourcesKey = "Software\\ODBC\\ODBC.INI";
inline constexpr std::string_view kDriversKey = "Software\\ODBC\\ODBCINST.INI";

// The key of a DSN and of a driver's registration as TRegistry opens them, from the root
// key: "\Software\ODBC\ODBC.INI\<dsn>\".
inline std::string DataSourceKeyPath(std::string_view dsn) {
    return "\\" + std::string(kDataSourcesKey) + "\\" + std::string(dsn) + "\\";
}
inline std::string DriverKeyPath(std::string_view driver) {
    return "\\" + std::string(kDriversKey) + "\\" + std::string(driver) + "\\";
}

}  // namespace platform
