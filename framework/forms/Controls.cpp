#include <framework/forms/Controls.h>

#include <framework/forms/Form.h>

namespace platform::forms {

TControl::TControl(platform::vcl::TComponent* AOwner) : platform::vcl::TComponent(AOwner) {}

void TControl::SetLeft(std::int32_t value) {
    left_ = value;
    Changed();
}

void TControl::SetTop(std::int32_t value) {
    top_ = value;
    Changed();
}

void TControl::SetWidth(std::int32_t value) {
    width_ = value;
    Changed();
}

void TControl::SetHeight(std::int32_t value) {
    height_ = value;
    Changed();
}

void TControl::SetCaption(const std::string& value) {
    caption_ = value;
    AdjustBounds();
    Changed();
}

void TControl::SetFont(const TFont& value) {
    font_ = value;
    parentFont_ = false;
    AdjustBounds();
    Changed();
}

void TControl::SetParentFont(bool value) {
    parentFont_ = value;
    AdjustBounds();
    Changed();
}

const TFont& TControl::EffectiveFont() const {
    if (parentFont_ && parent_ != nullptr) return parent_->GetFont();
    return font_;
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::Loaded() {
    platform::vcl::TComponent::Loaded();
    // Sizes that follow the caption were left alone while the template was read.
    AdjustBounds();
}

void TControl::ParentFontChanged() {
    if (!parentFont_) return;
    AdjustBounds();
    Changed();
}

void TControl::Changed() {
    if (parent_ != nullptr && !ComponentState().Contains(platform::vcl::csLoading)) {
        parent_->ControlChanged(*this);
    }
}

TBevel::TBevel(platform::vcl::TComponent* AOwner) : TControl(AOwner) {}

TButton::TButton(platform::vcl::TComponent* AOwner) : TControl(AOwner) {}

void TButton::Click() {
    if (TForm* form = Parent()) form->SetModalResult(ModalResult);
    TControl::Click();
}

}  // namespace platform::forms
