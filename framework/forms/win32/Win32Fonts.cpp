#include "Win32Fonts.h"

#include <stdexcept>

namespace platform::forms::win32 {

FontHandle::FontHandle(const TFont& font) {
    font_ = ::CreateFontA(
        font.Height, 0, 0, 0, font.Style.Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL,
        font.Style.Contains(TFontStyle::fsItalic), font.Style.Contains(TFontStyle::fsUnderline),
        font.Style.Contains(TFontStyle::fsStrikeOut), font.Charset, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.Name.c_str());
    if (font_ == nullptr) throw std::runtime_error("forms: cannot create the font " + font.Name);
}

FontHandle::~FontHandle() {
    if (font_ != nullptr) ::DeleteObject(font_);
}

FontHandle& FontHandle::operator=(FontHandle&& other) noexcept {
    if (this != &other) {
        if (font_ != nullptr) ::DeleteObject(font_);
        font_ = other.font_;
        other.font_ = nullptr;
    }
    return *this;
}

COLORREF ToColorRef(TColor color) {
    if ((color & clSystemColor) != 0) return ::GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color & 0xFFFFFF);
}

namespace {

// A memory device context for measuring, released with the object.
class MeasuringDC {
public:
    MeasuringDC() : dc_(::CreateCompatibleDC(nullptr)) {
        if (dc_ == nullptr) throw std::runtime_error("forms: no device context to measure text");
    }
    ~MeasuringDC() { ::DeleteDC(dc_); }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

}  // namespace

TTextSize MeasureLabelText(const std::string& text, const TFont& font) {
    FontHandle handle(font);
    MeasuringDC dc;
    HGDIOBJ previous = ::SelectObject(dc.Get(), handle.Get());
    RECT rect{0, 0, 0, 0};
    // As a label without word wrap draws itself: tabs expanded, "&" as the accelerator mark.
    ::DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &rect,
                DT_CALCRECT | DT_EXPANDTABS | DT_LEFT);
    ::SelectObject(dc.Get(), previous);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace platform::forms::win32
