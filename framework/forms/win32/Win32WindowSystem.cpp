#include <framework/forms/WindowSystem.h>

#include "Win32Fonts.h"
#include "Win32FormWindow.h"
#include "Win32OpenDialog.h"

namespace platform::forms {

namespace {

class Win32WindowSystem final : public IWindowSystem {
public:
    TTextSize MeasureLabel(const std::string& text, const TFont& font) override {
        return win32::MeasureLabelText(text, font);
    }
    std::unique_ptr<IFormWindow> CreateFormWindow(TForm& form) override {
        return std::make_unique<win32::Win32FormWindow>(form);
    }
    bool ExecuteOpenDialog(TOpenDialog& dialog, TWindowHandle owner) override {
        return win32::ExecuteOpenDialog(dialog, owner);
    }
};

}  // namespace

IWindowSystem* NativeWindowSystem() {
    static Win32WindowSystem windows;
    return &windows;
}

}  // namespace platform::forms
