#pragma once
// What the forms need of a window system: measuring a label's text, a window for a form with
// its controls and a modal loop, and the file-open dialog.
//
// The Win32 backend is native on Windows; there is none on Linux, where the forms are used
// with the recording double (testing/) only.

#include <platform/Binding.h>
#include <platform/WindowHandle.h>
#include <framework/forms/Graphics.h>

#include <cstdint>
#include <memory>
#include <string>

namespace platform::forms {

class TControl;
class TForm;
class TOpenDialog;

struct TTextSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// A form's window and its controls' windows, made from the form as it stands.
class IFormWindow {
public:
    virtual ~IFormWindow() = default;
    virtual TWindowHandle Handle() const = 0;
    // Shows the window, and handles messages until the form's modal result is set; leaves it
    // shown. The user's Enter and the window's close command reach the form (TForm::DialogKey,
    // TForm::Close).
    virtual void RunModal() = 0;
    virtual void Hide() = 0;
    // The form's caption changed.
    virtual void FormChanged() = 0;
    // A control's caption, font or bounds changed.
    virtual void ControlChanged(const TControl& control) = 0;
};

class IWindowSystem {
public:
    virtual ~IWindowSystem() = default;
    // The extent of a single-line label text drawn in the font, with the host's accelerator
    // rule ("&&" draws "&", a single "&" draws nothing).
    virtual TTextSize MeasureLabel(const std::string& text, const TFont& font) = 0;
    virtual std::unique_ptr<IFormWindow> CreateFormWindow(TForm& form) = 0;
    // Shows the dialog modally over the owner window (0: none); true when the user confirmed a
    // file, whose full path is then the dialog's FileName.
    virtual bool ExecuteOpenDialog(TOpenDialog& dialog, TWindowHandle owner) = 0;
};

}  // namespace platform::forms

namespace platform {
template <>
forms::IWindowSystem*& Binding<forms::IWindowSystem>::Slot();
}  // namespace platform

namespace platform::forms {

// The window system in force: the native one, or what a ScopedWindowSystem put in place.
// Throws std::runtime_error on a platform without one.
IWindowSystem& CurrentWindowSystem();
// The platform's own, or null where there is none.
IWindowSystem* NativeWindowSystem();

using ScopedWindowSystem = Binding<IWindowSystem>::Scoped;

}  // namespace platform::forms
