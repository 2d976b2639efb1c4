#pragma once
// A message-only window of the test thread that hands each application message
// (WM_APP and above) it receives to a callback.

#include <windows.h>

#include <functional>

namespace win32test {

class MessageWindow {
public:
    using Handler = std::function<void(UINT message)>;

    explicit MessageWindow(Handler handler);
    ~MessageWindow();  // destroys the window and drops what is left in the thread's queue
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    HWND Get() const { return window_; }
    void Post(UINT message) const { PostMessageA(window_, message, 0, 0); }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    Handler handler_;
    HWND window_ = nullptr;
};

}  // namespace win32test
