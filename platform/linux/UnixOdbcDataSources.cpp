#include "UnixOdbcDataSources.h"

#include "IniFileLock.h"
#include "UnixOdbcFiles.h"
#include "UnixOdbcProfile.h"

#include <filesystem>

namespace platform::unixodbc {

namespace {

std::vector<DataSourceEntry> ListIn(UWORD mode, const std::string& file) {
    // unixODBC makes a missing user DSN file when asked to read it: a list only reads.
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return {};
    IniFileLock lock(file, IniFileLock::Mode::Shared);
    ConfigModeScope scope(mode);
    std::vector<DataSourceEntry> entries;
    for (std::string& section : SectionsOf("ODBC.INI")) {
        // A file written in the Windows layout keeps its index of names in this section;
        // it is no data source itself.
        if (SameIniName(section, "ODBC Data Sources")) continue;
        // The key list is never served from unixODBC's cache, single values may be: look
        // the value's name up in the list first.
        std::string driver;
        for (const std::string& key : KeysOf(section.c_str(), "ODBC.INI"))
            if (SameIniName(key, "Driver")) driver = ReadValue(section.c_str(), key.c_str(), "ODBC.INI");
        entries.push_back({std::move(section), std::move(driver)});
    }
    return entries;
}

}  // namespace

std::vector<DataSourceEntry> UnixOdbcDataSources::UserDataSources() {
    return ListIn(ODBC_USER_DSN, UserDsnFile());
}

std::vector<DataSourceEntry> UnixOdbcDataSources::SystemDataSources() {
    return ListIn(ODBC_SYSTEM_DSN, SystemDsnFile());
}

}  // namespace platform::unixodbc
