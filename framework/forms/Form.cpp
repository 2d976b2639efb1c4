#include <framework/forms/Form.h>

#include <framework/forms/WindowSystem.h>

#include <stdexcept>

namespace platform::forms {

TForm::TForm(platform::vcl::TComponent* AOwner) : platform::vcl::TComponent(AOwner) {}

// The window goes before the controls it shows, which the base frees.
TForm::~TForm() { window_.reset(); }

void TForm::SetCaption(const std::string& value) {
    caption_ = value;
    if (window_) window_->FormChanged();
}

void TForm::SetFont(const TFont& value) {
    font_ = value;
    for (TControl* control : controls_) control->ParentFontChanged();
}

IFormWindow& TForm::Window() {
    if (!window_) window_ = CurrentWindowSystem().CreateFormWindow(*this);
    return *window_;
}

TWindowHandle TForm::Handle() { return Window().Handle(); }

TModalResult TForm::ShowModal() {
    if (modal_) throw std::logic_error("ShowModal: the form is shown modally already");
    IFormWindow& window = Window();
    modalResult_ = mrNone;
    modal_ = true;
    try {
        window.RunModal();
    } catch (...) {
        modal_ = false;
        window.Hide();
        throw;
    }
    modal_ = false;
    window.Hide();
    return modalResult_;
}

void TForm::Close() {
    if (modal_) {
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
    } else if (window_) {
        window_->Hide();
    }
}

TButton* TForm::DefaultButton() const {
    for (TControl* control : controls_) {
        auto* button = dynamic_cast<TButton*>(control);
        if (button != nullptr && button->Default) return button;
    }
    return nullptr;
}

bool TForm::DialogKey(TButton* focused) {
    TButton* button = focused != nullptr ? focused : DefaultButton();
    if (button == nullptr) return false;
    button->Click();
    return true;
}

void TForm::ControlChanged(const TControl& control) {
    if (window_) window_->ControlChanged(control);
}

}  // namespace platform::forms
