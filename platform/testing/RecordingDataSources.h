#pragma once
// A data source list that answers what the test put in and counts the questions.

#include <platform/DataSources.h>

namespace platform::testing {

class RecordingDataSources final : public IDataSourceList {
public:
    std::vector<DataSourceEntry> UserDataSources() override;
    std::vector<DataSourceEntry> SystemDataSources() override;

    std::vector<DataSourceEntry> user;
    std::vector<DataSourceEntry> system;
    int userCalls = 0;
    int systemCalls = 0;
};

}  // namespace platform::testing
