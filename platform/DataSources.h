#pragma once
// The data sources the ODBC driver manager knows, user and system, each with its driver.

#include <string>
#include <vector>

namespace platform {

struct DataSourceEntry {
    // The name as ANSI text (platform/TextEncoding.h). Empty when the code page cannot hold
    // it: then no ANSI text names the data source, and unheldName has it.
    std::string name;
    // The driver the data source names: its description as the installer registered it.
    std::string driver;
    // The name in UTF-8, only where the code page cannot hold it (Windows).
    std::string unheldName = {};
};

class IDataSourceList {
public:
    virtual ~IDataSourceList() = default;
    // In the order the store keeps them.
    virtual std::vector<DataSourceEntry> UserDataSources() = 0;
    virtual std::vector<DataSourceEntry> SystemDataSources() = 0;
};

}  // namespace platform
