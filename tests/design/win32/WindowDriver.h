#pragma once
// Plays the user while the test's own thread is held in a modal loop: another thread waits for
// the window to be shown, acts on it, and reports what it saw.

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace design_window_tests {

// The top-level, visible window of this process with that class and caption, waiting up to
// the timeout; null when none showed.
inline HWND WaitForWindow(const char* className, const char* caption,
                          std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        HWND found = ::FindWindowA(className, caption);
        DWORD process = 0;
        if (found != nullptr) ::GetWindowThreadProcessId(found, &process);
        if (found != nullptr && process == ::GetCurrentProcessId() && ::IsWindowVisible(found)) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

// Runs the user's part on a thread of its own; joins on destruction.
class UserThread {
public:
    explicit UserThread(std::function<void()> part) : thread_(std::move(part)) {}
    ~UserThread() { thread_.join(); }
    UserThread(const UserThread&) = delete;
    UserThread& operator=(const UserThread&) = delete;

private:
    std::thread thread_;
};

// A child window's rectangle in its parent's client coordinates.
inline RECT ChildRect(HWND child) {
    RECT rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace design_window_tests
