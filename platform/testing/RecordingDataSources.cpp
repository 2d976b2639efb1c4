/*
 * Counts the questions for each list separately and returns a copy of what the test set up.
 */
#include "RecordingDataSources.h"

namespace platform::testing {

std::vector<DataSourceEntry> RecordingDataSources::UserDataSources() {
    ++userCalls;
    return user;
}

std::vector<DataSourceEntry> RecordingDataSources::SystemDataSources() {
    ++systemCalls;
    return system;
}

}  // namespace platform::testing
