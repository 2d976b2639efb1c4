#pragma once
// An application object that counts its message-pump calls.

#include <platform/Application.h>

#include <functional>

namespace platform::testing {

class RecordingApplication final : public IApplication {
public:
    void ProcessMessages() override;

    int processMessagesCalls = 0;
    // Runs inside each call, as a window handler of the host would.
    std::function<void()> onProcessMessages;
};

}  // namespace platform::testing
