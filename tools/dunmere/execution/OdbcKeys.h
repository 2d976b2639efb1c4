#pragma once
// The installer's keys as the command reads them through the registry in force (on Linux the
// registry backend maps them to unixODBC's files), and what a user whose driver has no
// registration is told to do.

#include <platform/InstallerStore.h>
#include <platform/OdbcKeyPaths.h>
#include <platform/OdbcNames.h>
#include <platform/Registry.h>
#include <platform/TextEncoding.h>

#include <optional>
#include <string>
#include <string_view>

namespace dunmere::cli {

inline std::string DataSourceKey(const std::string& dsn) {
    return platform::DataSourceKeyPath(dsn);
}
inline std::string DriverKey(const std::string& driver) { return platform::DriverKeyPath(driver); }

#ifdef _WIN32
inline constexpr const char* kHowToRegister = "install the Microsoft Access ODBC driver";
#else
inline constexpr const char* kHowToRegister = "register it with 'dunmere driver install' (as root)";
#endif

// The installers' comparison of names (platform/OdbcNames.h).
using platform::OdbcNameKey;
using platform::SameOdbcName;

// Where a key of the installer lives on this system, for messages: on Linux the section of
// unixODBC's file that stands for it ("[Northwind] of /home/ann/.odbc.ini"), elsewhere the
// key ("HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\Northwind"). Control characters escaped.
std::string StorePlace(const platform::IInstallerStore& store, platform::RootKey root,
                       const std::string& key);
// The same with what it is: "section [...] of ..." on Linux, "key HKEY_..." elsewhere.
std::string StoreEntry(const platform::IInstallerStore& store, platform::RootKey root,
                       const std::string& key);

// A value of a key of the registry in force, or nothing when the key is not there.
std::optional<std::string> ReadRegistryValue(platform::RootKey root, const std::string& key,
                                             const std::string& name);

}  // namespace dunmere::cli
