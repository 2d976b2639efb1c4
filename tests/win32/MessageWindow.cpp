/*
 * Creates a message-only window whose procedure passes application messages to a callback. The
 * object's address travels through window creation into the window's user data, where the
 * procedure finds it again for each later message.
 */
#include "MessageWindow.h"

namespace win32test {

namespace {
constexpr const char* kClassName = "DunmereTestMessageWindow";
}

MessageWindow::MessageWindow(Handler handler) : handler_(std::move(handler)) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &MessageWindow::Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);  // fails harmlessly when already registered
    window_ = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              windowClass.hInstance, this);
}

MessageWindow::~MessageWindow() {
    if (window_) DestroyWindow(window_);
    MSG message;
    // Empties the queue of the whole thread, not just this window's messages, so a leftover
    // WM_QUIT cannot reach the next test.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {}
}

LRESULT CALLBACK MessageWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Null for a message that arrives before WM_NCCREATE has stored the pointer; such messages go
    // to the default procedure.
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self && message >= WM_APP) {
        self->handler_(message);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace win32test
