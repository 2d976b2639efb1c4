#include "UnixOdbcDataSources.h"

#include "IniFileStore.h"
#include "UnixOdbcConfigMode.h"
#include "UnixOdbcFiles.h"

#include <platform/OdbcNames.h>

#include <stdexcept>

namespace platform::unixodbc {

namespace {

std::vector<DataSourceEntry> ListIn(const std::string& file) {
    std::optional<IniDocument> document = ReadIniFile(file);
    std::vector<DataSourceEntry> entries;
    if (!document) return entries;
    for (std::string& section : document->Sections()) {
        // A file written in the Windows layout keeps its index of names in this section;
        // it is no data source itself.
        if (SameIniName(section, kDataSourceIndex)) continue;
        std::string driver = document->Value(section, "Driver").value_or(std::string());
        entries.push_back({std::move(section), std::move(driver), {}});
    }
    return entries;
}

}  // namespace

// The DSNs that the driver manager can open, as ODBCSEARCH lets it look.
std::vector<DataSourceEntry> UnixOdbcDataSources::UserDataSources() {
    if (!SearchVariableShows(false)) return {};
    return ListIn(UserDsnFile());
}

std::vector<DataSourceEntry> UnixOdbcDataSources::SystemDataSources() {
    if (!SearchVariableShows(true)) return {};
    return ListIn(SystemDsnFile());
}

}  // namespace platform::unixodbc
