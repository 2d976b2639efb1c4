#pragma once
// A form: a window whose settings and controls come from a binary form template held as a
// resource of the module. Reading the template makes each control, names it, binds the form's
// published fields to the controls of their names and the controls' events to the form's
// published methods of the names the template gives, through tables the form class declares
// (PublishedFormMembers), as property tables do for properties.

#include <platform/WindowHandle.h>
#include <framework/forms/Controls.h>
#include <framework/forms/Graphics.h>
#include <framework/vcl/Classes.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::forms {

class IFormWindow;

enum class TFormBorderStyle : std::uint8_t {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};
enum class TPosition : std::uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter
};

// A form class's published fields and methods, by name. Fields hold a control of the form;
// methods are event handlers taking the sender.
class TFormMembers {
public:
    struct Field {
        std::string Name;
        // Sets the field when the control is of the field's kind; false otherwise.
        std::function<bool(TForm&, TControl&)> Bind;
    };
    struct Method {
        std::string Name;
        std::function<TNotifyEvent(TForm&)> Handler;
    };
    std::vector<Field> Fields;
    std::vector<Method> Methods;
};

template <class F>
class PublishedFormMembers {
public:
    template <class C>
    PublishedFormMembers& Field(std::string name, C* F::*field) {
        static_assert(std::is_base_of_v<TControl, C>, "published fields refer to controls");
        members_.Fields.push_back({std::move(name), [field](TForm& form, TControl& control) {
                                       C* typed = dynamic_cast<C*>(&control);
                                       if (typed == nullptr) return false;
                                       static_cast<F&>(form).*field = typed;
                                       return true;
                                   }});
        return *this;
    }
    PublishedFormMembers& Method(std::string name, void (F::*method)(platform::vcl::TComponent*)) {
        members_.Methods.push_back({std::move(name), [method](TForm& form) -> TNotifyEvent {
                                        F* self = &static_cast<F&>(form);
                                        return [self, method](platform::vcl::TComponent* sender) {
                                            (self->*method)(sender);
                                        };
                                    }});
        return *this;
    }
    TFormMembers Take() { return std::move(members_); }

private:
    TFormMembers members_;
};

class TForm : public platform::vcl::TComponent {
public:
    explicit TForm(platform::vcl::TComponent* AOwner);
    ~TForm() override;

    const std::string& GetCaption() const { return caption_; }
    void SetCaption(const std::string& value);
    const TFont& GetFont() const { return font_; }
    void SetFont(const TFont& value);

    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t ClientWidth = 0;
    std::int32_t ClientHeight = 0;
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    TPosition Position = TPosition::poDesigned;
    TColor Color = clBtnFace;
    std::int32_t PixelsPerInch = 96;
    std::int32_t TextHeight = 13;
    bool OldCreateOrder = false;

    // The window's handle; the window is made on first use.
    TWindowHandle Handle();
    bool HandleAllocated() const { return window_ != nullptr; }

    // Shows the form and waits until it closes; the modal result it closed with.
    TModalResult ShowModal();
    TModalResult GetModalResult() const { return modalResult_; }
    // While the form is shown modally, a result other than mrNone ends the show.
    void SetModalResult(TModalResult value) { modalResult_ = value; }
    bool Modal() const { return modal_; }
    // A modal show ends, keeping a modal result already given (a button's) and otherwise with
    // mrCancel; a form that is not shown modally is hidden.
    void Close();

    // The user pressed Enter: the focused button, else the default button, is pressed. False
    // when there is no button to press.
    bool DialogKey(TButton* focused);
    // The first button with Default set, or null.
    TButton* DefaultButton() const;

    // The controls shown on the form, in template order.
    const std::vector<TControl*>& Controls() const { return controls_; }

    // For controls: tells the window, if any, that the control changed.
    void ControlChanged(const TControl& control);

protected:
    // Reads the template held as the module's data resource of that name into this form, with
    // the class's published members. Throws platform::vcl::EFilerError when the template is
    // missing, does not parse, or names a class, property, field or method the form lacks.
    void ReadTemplate(std::string_view resourceName, const TFormMembers& members);
    // The same for a template at hand in the binary form; name is for messages.
    void ReadTemplateData(std::string_view binary, const std::string& name,
                          const TFormMembers& members);

private:
    friend class FormTemplateReader;
    IFormWindow& Window();

    std::string caption_;
    TFont font_;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    std::vector<TControl*> controls_;
    std::unique_ptr<IFormWindow> window_;
};

}  // namespace platform::forms
