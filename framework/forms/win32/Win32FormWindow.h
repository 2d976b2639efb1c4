#pragma once
// A form's window on Win32: a top-level window with a child window per control, and the modal
// loop that runs until the form has a modal result.

#include <framework/forms/Form.h>
#include <framework/forms/WindowSystem.h>

#include "Win32Fonts.h"

#include <windows.h>

#include <exception>
#include <vector>

namespace platform::forms::win32 {

class Win32FormWindow final : public IFormWindow {
public:
    explicit Win32FormWindow(TForm& form);
    ~Win32FormWindow() override;
    Win32FormWindow(const Win32FormWindow&) = delete;
    Win32FormWindow& operator=(const Win32FormWindow&) = delete;

    TWindowHandle Handle() const override { return reinterpret_cast<TWindowHandle>(hwnd_); }
    void RunModal() override;
    void Hide() override;
    void FormChanged() override;
    void ControlChanged(const TControl& control) override;

private:
    struct Child {
        TControl* Control;
        HWND Window;
        FontHandle Font;
        TFont FontShown;
    };

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void MakeChild(TControl& control, int id);
    Child* ChildOf(HWND window);
    void ShowChild(Child& child);
    // Runs form code from a message handler; what it raises is kept for RunModal to rethrow,
    // as no exception may cross the system's window procedure.
    template <class F>
    void Guarded(F&& action);

    TForm& form_;
    HWND hwnd_ = nullptr;
    HBRUSH background_ = nullptr;
    std::vector<Child> children_;
    std::exception_ptr failure_;
};

}  // namespace platform::forms::win32
