#include "Win32FormWindow.h"

#include <platform/win32/Win32Error.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace platform::forms::win32 {

namespace {

constexpr const char* kFormClass = "DunmereForm";
constexpr int kFirstControlId = 100;

void RegisterFormClass(WNDPROC procedure) {
    static const bool registered = [procedure] {
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = procedure;
        cls.hInstance = ::GetModuleHandleA(nullptr);
        cls.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
        cls.lpszClassName = kFormClass;
        if (::RegisterClassExA(&cls) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            throw std::runtime_error("forms: cannot register the form window class");
        }
        return true;
    }();
    (void)registered;
}

struct FrameStyle {
    DWORD Style;
    DWORD ExStyle;
};

FrameStyle StyleOf(TFormBorderStyle border) {
    switch (border) {
        case TFormBorderStyle::bsNone:
            return {WS_POPUP, 0};
        case TFormBorderStyle::bsSingle:
            return {WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_BORDER, 0};
        case TFormBorderStyle::bsDialog:
            return {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME};
        case TFormBorderStyle::bsToolWindow:
            return {WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW};
        case TFormBorderStyle::bsSizeToolWin:
            return {WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_TOOLWINDOW};
        case TFormBorderStyle::bsSizeable:
            break;
    }
    return {WS_OVERLAPPEDWINDOW, 0};
}

}  // namespace

Win32FormWindow::Win32FormWindow(TForm& form) : form_(form) {
    RegisterFormClass(&WindowProc);
    const FrameStyle frame = StyleOf(form.BorderStyle);
    RECT rect{0, 0, form.ClientWidth, form.ClientHeight};
    ::AdjustWindowRectEx(&rect, frame.Style, FALSE, frame.ExStyle);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int left = form.Left;
    int top = form.Top;
    if (form.Position == TPosition::poScreenCenter || form.Position == TPosition::poDesktopCenter) {
        left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    if ((form.Color & clSystemColor) != 0) {
        background_ = ::GetSysColorBrush(form.Color & 0xFF);  // shared; never deleted
    } else {
        background_ = ::CreateSolidBrush(ToColorRef(form.Color));
    }
    hwnd_ =
        ::CreateWindowExA(frame.ExStyle, kFormClass, form.GetCaption().c_str(), frame.Style, left,
                          top, width, height, nullptr, nullptr, ::GetModuleHandleA(nullptr), this);
    if (hwnd_ == nullptr) {
        if ((form.Color & clSystemColor) == 0) ::DeleteObject(background_);
        throw std::runtime_error("forms: cannot create the window of " + form.GetName());
    }
    try {
        children_.reserve(form.Controls().size());
        int id = kFirstControlId;
        for (TControl* control : form.Controls()) MakeChild(*control, id++);
    } catch (...) {
        ::DestroyWindow(hwnd_);
        throw;
    }
}

Win32FormWindow::~Win32FormWindow() {
    // The children go with their parent; their fonts after them.
    ::SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd_);
    if ((form_.Color & clSystemColor) == 0) ::DeleteObject(background_);
}

void Win32FormWindow::MakeChild(TControl& control, int id) {
    const char* cls = "STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (auto* button = dynamic_cast<TButton*>(&control)) {
        cls = "BUTTON";
        style |= WS_TABSTOP | (button->Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    } else if (auto* bevel = dynamic_cast<TBevel*>(&control)) {
        switch (bevel->Shape) {
            case TBevelShape::bsTopLine:
            case TBevelShape::bsBottomLine:
                style |= SS_ETCHEDHORZ;
                break;
            case TBevelShape::bsLeftLine:
            case TBevelShape::bsRightLine:
                style |= SS_ETCHEDVERT;
                break;
            case TBevelShape::bsSpacer:
                break;
            default:
                style |= SS_ETCHEDFRAME;
        }
    } else {
        // Clicks reach the form as STN_CLICKED; "&" marks an accelerator as in DrawText.
        style |= SS_LEFTNOWORDWRAP | SS_NOTIFY;
    }
    const bool hasText = dynamic_cast<TBevel*>(&control) == nullptr;
    HWND window = ::CreateWindowExA(
        0, cls, hasText ? control.GetCaption().c_str() : "", style, control.GetLeft(),
        control.GetTop(), control.GetWidth(), control.GetHeight(), hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) {
        throw std::runtime_error("forms: cannot create the window of " + control.GetName());
    }
    children_.push_back(
        {&control, window, FontHandle(control.EffectiveFont()), control.EffectiveFont()});
    ::SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(children_.back().Font.Get()),
                   FALSE);
}

Win32FormWindow::Child* Win32FormWindow::ChildOf(HWND window) {
    for (Child& child : children_) {
        if (child.Window == window) return &child;
    }
    return nullptr;
}

void Win32FormWindow::ShowChild(Child& child) {
    const TControl& control = *child.Control;
    if (!(control.EffectiveFont() == child.FontShown)) {
        FontHandle font(control.EffectiveFont());
        ::SendMessageA(child.Window, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
        child.Font = std::move(font);
        child.FontShown = control.EffectiveFont();
    }
    if (dynamic_cast<const TBevel*>(&control) == nullptr) {
        ::SetWindowTextA(child.Window, control.GetCaption().c_str());
    }
    ::MoveWindow(child.Window, control.GetLeft(), control.GetTop(), control.GetWidth(),
                 control.GetHeight(), TRUE);
}

void Win32FormWindow::ControlChanged(const TControl& control) {
    for (Child& child : children_) {
        if (child.Control == &control) ShowChild(child);
    }
}

void Win32FormWindow::FormChanged() { ::SetWindowTextA(hwnd_, form_.GetCaption().c_str()); }

void Win32FormWindow::Hide() { ::ShowWindow(hwnd_, SW_HIDE); }

template <class F>
void Win32FormWindow::Guarded(F&& action) {
    try {
        action();
    } catch (...) {
        if (!failure_) failure_ = std::current_exception();
    }
}

void Win32FormWindow::RunModal() {
    failure_ = nullptr;
    ::ShowWindow(hwnd_, SW_SHOWNORMAL);
    ::UpdateWindow(hwnd_);
    ::SetForegroundWindow(hwnd_);
    // The focus goes to the first control that takes it: the button of tab order 0.
    for (const Child& child : children_) {
        if ((::GetWindowLongA(child.Window, GWL_STYLE) & WS_TABSTOP) != 0) {
            ::SetFocus(child.Window);
            break;
        }
    }
    while (form_.GetModalResult() == mrNone && !failure_) {
        MSG msg;
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == -1) {
            throw std::runtime_error("forms: GetMessage failed: " +
                                     platform::win32::ErrorText(::GetLastError()));
        }
        if (got == 0) {
            // The application is asked to end: the show ends, and so will the application's loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            form_.SetModalResult(mrCancel);
            break;
        }
        const bool ours = msg.hwnd == hwnd_ || ::IsChild(hwnd_, msg.hwnd);
        if (ours && msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
            Child* focused = ChildOf(::GetFocus());
            TButton* button = focused ? dynamic_cast<TButton*>(focused->Control) : nullptr;
            Guarded([&] { form_.DialogKey(button); });
            continue;
        }
        if (ours && ::IsDialogMessageA(hwnd_, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

LRESULT CALLBACK Win32FormWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32FormWindow*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self == nullptr) return ::DefWindowProcA(hwnd, message, wParam, lParam);
    if (self->hwnd_ == nullptr) self->hwnd_ = hwnd;
    return self->OnMessage(message, wParam, lParam);
}

LRESULT Win32FormWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT rect;
            ::GetClientRect(hwnd_, &rect);
            ::FillRect(reinterpret_cast<HDC>(wParam), &rect, background_);
            return 1;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            if (Child* child = ChildOf(reinterpret_cast<HWND>(lParam))) {
                ::SetTextColor(dc, ToColorRef(child->Control->EffectiveFont().Color));
                auto* label = dynamic_cast<TLabel*>(child->Control);
                if (label != nullptr && label->GetTransparent()) ::SetBkMode(dc, TRANSPARENT);
            }
            ::SetBkColor(dc, ToColorRef(form_.Color));
            return reinterpret_cast<LRESULT>(background_);
        }
        case WM_COMMAND: {
            Child* child = ChildOf(reinterpret_cast<HWND>(lParam));
            // BN_CLICKED and STN_CLICKED are both 0.
            if (child != nullptr && HIWORD(wParam) == 0) {
                Guarded([&] { child->Control->Click(); });
                return 0;
            }
            break;
        }
        case WM_SETCURSOR: {
            Child* child = ChildOf(reinterpret_cast<HWND>(wParam));
            if (child != nullptr && child->Control->GetCursor() == crHandPoint) {
                ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
                return TRUE;
            }
            break;
        }
        case WM_CLOSE:
            // The close command ends a modal show; the window itself goes with its form.
            Guarded([&] { form_.Close(); });
            return 0;
        default:
            break;
    }
    return ::DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace platform::forms::win32
