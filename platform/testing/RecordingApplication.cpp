/*
 * Counts a call before running the hook, so the hook already sees itself counted.
 */
#include "RecordingApplication.h"

namespace platform::testing {

void RecordingApplication::ProcessMessages() {
    ++processMessagesCalls;
    if (onProcessMessages) onProcessMessages();
}

}  // namespace platform::testing
