#include <framework/forms/Controls.h>

#include <framework/forms/WindowSystem.h>

namespace platform::forms {

TLabel::TLabel(platform::vcl::TComponent* AOwner) : TControl(AOwner) {}

void TLabel::SetAutoSize(bool value) {
    autoSize_ = value;
    AdjustBounds();
    Changed();
}

void TLabel::SetTransparent(bool value) {
    transparent_ = value;
    Changed();
}

void TLabel::AdjustBounds() {
    if (!autoSize_ || ComponentState().Contains(platform::vcl::csLoading)) return;
    // An empty caption, or a lone accelerator mark, is measured as a blank, so that an empty
    // label keeps a width of its own and can still be found and clicked.
    std::string text = GetCaption();
    if (text.empty() || text == "&") text += ' ';
    SetWidth(CurrentWindowSystem().MeasureLabel(text, EffectiveFont()).Width);
}

}  // namespace platform::forms
