/*
 * Records the call first, so respond receives the stored entry; its answer replaces the fixed one.
 */
#include "RecordingInstaller.h"

namespace platform::testing {

bool RecordingInstaller::SQLConfigDataSource(int32_t request, const std::string& driver,
                                             const std::string& attributes) {
    calls.push_back({request, driver, attributes});
    return respond ? respond(calls.back()) : answer;
}

}  // namespace platform::testing
