#pragma once
// The data sources the Windows ODBC installer keeps: the "ODBC Data Sources" index under
// the current user's root (user DSNs) and the machine's (system DSNs).

#include <platform/DataSources.h>

namespace platform::win32 {

class Win32DataSources final : public IDataSourceList {
public:
    std::vector<DataSourceEntry> UserDataSources() override;
    std::vector<DataSourceEntry> SystemDataSources() override;
};

}  // namespace platform::win32
