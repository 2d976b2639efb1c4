#pragma once
// The data sources in unixODBC's user and system DSN files, read through the INI file
// store as unixODBC reads them.

#include <platform/DataSources.h>

namespace platform::unixodbc {

class UnixOdbcDataSources final : public IDataSourceList {
public:
    std::vector<DataSourceEntry> UserDataSources() override;
    std::vector<DataSourceEntry> SystemDataSources() override;
};

}  // namespace platform::unixodbc
