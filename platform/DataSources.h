#pragma once
// The data sources the ODBC driver manager knows, user and system, each with its driver.

#include <string>
#include <vector>

namespace platform {

struct DataSourceEntry {
    std::string name;
    // The driver the data source names: its description as the installer registered it.
    std::string driver;
};

class IDataSourceList {
public:
    virtual ~IDataSourceList() = default;
    // In the order the store keeps them.
    virtual std::vector<DataSourceEntry> UserDataSources() = 0;
    virtual std::vector<DataSourceEntry> SystemDataSources() = 0;
};

}  // namespace platform
