#pragma once
// The controls a form template makes: the base of them all, labels, bevels and buttons.
//
// A control is owned by its form and shown on it. Its settings are plain values; a change after
// the form's window exists reaches the window, so what is shown follows the object.

#include <framework/forms/Graphics.h>
#include <framework/vcl/Classes.h>

#include <cstdint>
#include <functional>
#include <string>

namespace platform::forms {

class TForm;

// An event handler: the control that raised the event is passed as Sender.
using TNotifyEvent = std::function<void(platform::vcl::TComponent* Sender)>;

using TModalResult = std::int32_t;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

class TControl : public platform::vcl::TComponent {
public:
    explicit TControl(platform::vcl::TComponent* AOwner);

    std::int32_t GetLeft() const { return left_; }
    void SetLeft(std::int32_t value);
    std::int32_t GetTop() const { return top_; }
    void SetTop(std::int32_t value);
    std::int32_t GetWidth() const { return width_; }
    void SetWidth(std::int32_t value);
    std::int32_t GetHeight() const { return height_; }
    void SetHeight(std::int32_t value);

    const std::string& GetCaption() const { return caption_; }
    void SetCaption(const std::string& value);

    // The control's own font; the form's when ParentFont is set (see EffectiveFont).
    const TFont& GetFont() const { return font_; }
    // Setting a font of its own clears ParentFont, as choosing a font in the designer does.
    void SetFont(const TFont& value);
    bool GetParentFont() const { return parentFont_; }
    void SetParentFont(bool value);
    // The font the control is drawn in.
    const TFont& EffectiveFont() const;

    TCursor GetCursor() const { return cursor_; }
    void SetCursor(TCursor value) { cursor_ = value; }

    TNotifyEvent OnClick;
    // Runs OnClick, as a click on the control does.
    virtual void Click();

    // The form the control is shown on, or null.
    TForm* Parent() const { return parent_; }
    void SetParent(TForm* form) { parent_ = form; }

    void Loaded() override;
    // Called when the parent's font changed, for controls whose ParentFont is set.
    void ParentFontChanged();

protected:
    // After a change of caption or font: labels size themselves here.
    virtual void AdjustBounds() {}
    // Tells the form's window, if any, that the control looks different now.
    void Changed();

private:
    std::int32_t left_ = 0;
    std::int32_t top_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::string caption_;
    TFont font_;
    bool parentFont_ = true;
    TCursor cursor_ = crDefault;
    TForm* parent_ = nullptr;
};

// A text. With AutoSize (the default) its width follows the caption as drawn in its font,
// where "&&" draws one ampersand and a single "&" marks the next character as the accelerator.
class TLabel : public TControl {
public:
    explicit TLabel(platform::vcl::TComponent* AOwner);

    bool GetAutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool value);

protected:
    void AdjustBounds() override;

private:
    bool autoSize_ = true;
    bool transparent_ = false;
};

enum class TBevelShape : std::uint8_t {
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine,
    bsSpacer
};
enum class TBevelStyle : std::uint8_t { bsLowered, bsRaised };

// A sunken or raised line or box, for grouping.
class TBevel : public TControl {
public:
    explicit TBevel(platform::vcl::TComponent* AOwner);

    TBevelShape Shape = TBevelShape::bsBox;
    TBevelStyle Style = TBevelStyle::bsLowered;
};

class TButton : public TControl {
public:
    explicit TButton(platform::vcl::TComponent* AOwner);

    // Enter presses the default button unless another button has the focus.
    bool Default = false;
    // Given to the form when the button is pressed; a modal form then ends with it.
    TModalResult ModalResult = mrNone;
    std::int32_t TabOrder = -1;

    // Hands ModalResult to the form, then runs OnClick.
    void Click() override;
};

}  // namespace platform::forms
