#pragma once
// Fonts and colours of the forms as GDI objects.

#include <framework/forms/Graphics.h>
#include <framework/forms/WindowSystem.h>

#include <windows.h>

#include <string>

namespace platform::forms::win32 {

// An owned GDI font, deleted with the object.
class FontHandle {
public:
    FontHandle() = default;
    explicit FontHandle(const TFont& font);
    ~FontHandle();
    FontHandle(FontHandle&& other) noexcept : font_(other.font_) { other.font_ = nullptr; }
    FontHandle& operator=(FontHandle&& other) noexcept;
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;

    HFONT Get() const { return font_; }

private:
    HFONT font_ = nullptr;
};

COLORREF ToColorRef(TColor color);

// The extent of a label's text drawn in the font: DrawText's DT_CALCRECT, with its prefix rule.
TTextSize MeasureLabelText(const std::string& text, const TFont& font);

}  // namespace platform::forms::win32
