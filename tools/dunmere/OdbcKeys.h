#pragma once
// The installer's keys as the command reads them through the registry in force (on Linux the
// registry backend maps them to unixODBC's files), and what a user whose driver has no
// registration is told to do.

#include <platform/OdbcNames.h>
#include <platform/Registry.h>

#include <optional>
#include <string>
#include <string_view>

namespace dunmere::cli {

inline std::string DataSourceKey(const std::string& dsn) {
    return "\\Software\\ODBC\\ODBC.INI\\" + dsn + "\\";
}
inline std::string DriverKey(const std::string& driver) {
    return "\\Software\\ODBC\\ODBCINST.INI\\" + driver + "\\";
}

#ifdef _WIN32
inline constexpr const char* kHowToRegister = "install the Microsoft Access ODBC driver";
#else
inline constexpr const char* kHowToRegister = "register it with 'dunmere driver install' (as root)";
#endif

// DSN and driver names compare without regard to ASCII case, as the installers compare them.
using platform::SameOdbcName;

// A value of a key of the registry in force, or nothing when the key is not there.
std::optional<std::string> ReadRegistryValue(platform::RootKey root, const std::string& key,
                                             const std::string& name);

}  // namespace dunmere::cli
