#pragma once
// The host application object: its message pump.

namespace platform {

class IApplication {
public:
    virtual ~IApplication() = default;
    // Handles the thread's pending window messages once, then returns.
    virtual void ProcessMessages() = 0;
};

}  // namespace platform
