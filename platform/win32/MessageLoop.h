#pragma once
// The calling thread's window messages, handled once.

#include <platform/Application.h>

namespace platform::win32 {

class MessageLoop final : public IApplication {
public:
    // Translates and dispatches every message pending for the thread, then returns.
    // A quit request is left in the queue for the application's own loop.
    void ProcessMessages() override;
};

}  // namespace platform::win32
