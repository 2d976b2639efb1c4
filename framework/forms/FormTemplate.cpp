// Reads a binary form template into a form: the root object's settings go to the form, each
// child object becomes a control owned by the form.

#include <framework/forms/Form.h>

#include <framework/resources/Resources.h>
#include <framework/vcl/BinaryForm.h>
#include <framework/vcl/FilerError.h>
#include <framework/vcl/FormCharacters.h>
#include <framework/vcl/TypInfo.h>

#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace platform::forms {

using platform::vcl::ECharacterError;
using platform::vcl::EFilerError;
using platform::vcl::FormObject;
using platform::vcl::FormProperty;
using platform::vcl::FormTree;
using platform::vcl::FormValue;
using platform::vcl::detail::SameText;

namespace {

struct NamedValue {
    std::string_view Name;
    std::int32_t Value;
};

constexpr std::array kColors{
    NamedValue{"clBlack", clBlack},
    NamedValue{"clMaroon", clMaroon},
    NamedValue{"clGreen", clGreen},
    NamedValue{"clNavy", clNavy},
    NamedValue{"clGray", clGray},
    NamedValue{"clRed", clRed},
    NamedValue{"clBlue", clBlue},
    NamedValue{"clWhite", clWhite},
    NamedValue{"clBtnFace", clBtnFace},
    NamedValue{"clWindow", clWindow},
    NamedValue{"clWindowText", clWindowText},
    NamedValue{"clBtnText", clBtnText},
};
constexpr std::array kCharsets{
    NamedValue{"ANSI_CHARSET", ANSI_CHARSET},
    NamedValue{"DEFAULT_CHARSET", DEFAULT_CHARSET},
    NamedValue{"SYMBOL_CHARSET", SYMBOL_CHARSET},
    NamedValue{"OEM_CHARSET", OEM_CHARSET},
};
constexpr std::array kCursors{
    NamedValue{"crDefault", crDefault},
    NamedValue{"crArrow", crArrow},
    NamedValue{"crHandPoint", crHandPoint},
};
constexpr std::array kFontStyles{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr std::array kBorderStyles{"bsNone",   "bsSingle",     "bsSizeable",
                                   "bsDialog", "bsToolWindow", "bsSizeToolWin"};
constexpr std::array kPositions{"poDesigned",        "poDefault",      "poDefaultPosOnly",
                                "poDefaultSizeOnly", "poScreenCenter", "poDesktopCenter"};
constexpr std::array kBevelShapes{"bsBox",      "bsFrame",     "bsTopLine", "bsBottomLine",
                                  "bsLeftLine", "bsRightLine", "bsSpacer"};
constexpr std::array kBevelStyles{"bsLowered", "bsRaised"};

}  // namespace

class FormTemplateReader {
public:
    FormTemplateReader(TForm& form, const TFormMembers& members, std::string fileName)
        : form_(form), members_(members), fileName_(std::move(fileName)) {}

    void Read(const FormTree& tree) {
        const FormObject& root = tree.Root;
        if (!root.Name.empty()) form_.SetName(root.Name);
        TFont font = form_.GetFont();
        for (const FormProperty& prop : root.Properties) {
            if (AssignFont(font, prop)) continue;
            AssignForm(prop);
        }
        form_.font_ = font;
        for (const FormObject& child : root.Children) ReadControl(child);
        BindFields(root);
        for (TControl* control : form_.controls_) control->Loaded();
    }

private:
    [[noreturn]] void Fail(const platform::vcl::FormPlace& place,
                           const std::string& message) const {
        throw EFilerError(fileName_, place, message);
    }
    [[noreturn]] void WrongValue(const FormProperty& prop, const std::string& expected) const {
        Fail(prop.Place,
             "property '" + prop.Name + "' needs " + expected + ", not " + prop.Value.KindName());
    }

    std::int32_t Integer(const FormProperty& prop) const {
        if (prop.Value.Kind() != FormValue::TKind::Integer) WrongValue(prop, "an Integer");
        if (prop.Value.As<FormValue::Integer>().Value < std::numeric_limits<std::int32_t>::min() ||
            prop.Value.As<FormValue::Integer>().Value > std::numeric_limits<std::int32_t>::max()) {
            Fail(prop.Place, "property '" + prop.Name + "' is out of range for Integer");
        }
        return static_cast<std::int32_t>(prop.Value.As<FormValue::Integer>().Value);
    }
    bool Boolean(const FormProperty& prop) const {
        if (prop.Value.Kind() != FormValue::TKind::Boolean) WrongValue(prop, "True or False");
        return prop.Value.As<FormValue::Boolean>().Value;
    }
    // A caption or name as the system's text holds it.
    std::string Text(const FormProperty& prop) const {
        if (!prop.Value.IsString()) WrongValue(prop, "a string");
        try {
            return platform::vcl::FormStringToSystemText(prop.Value);
        } catch (const ECharacterError& error) {
            Fail(prop.Place, "property '" + prop.Name + "': " + error.what());
        }
    }
    // An integer, or one of the named constants.
    template <std::size_t N>
    std::int32_t Constant(const FormProperty& prop, const std::array<NamedValue, N>& names) const {
        if (prop.Value.Kind() == FormValue::TKind::Integer) return Integer(prop);
        if (prop.Value.Kind() != FormValue::TKind::Ident) WrongValue(prop, "a constant");
        for (const NamedValue& named : names) {
            if (SameText(named.Name, prop.Value.As<FormValue::Ident>().Name)) return named.Value;
        }
        Fail(prop.Place,
             "property '" + prop.Name + "': unknown constant '" + prop.Value.As<FormValue::Ident>().Name + "'");
    }
    template <class E, std::size_t N>
    E Enumerator(const FormProperty& prop, const std::array<const char*, N>& names) const {
        if (prop.Value.Kind() != FormValue::TKind::Ident) WrongValue(prop, "an enumerator");
        for (std::size_t i = 0; i < N; ++i) {
            if (SameText(names[i], prop.Value.As<FormValue::Ident>().Name)) return static_cast<E>(i);
        }
        Fail(prop.Place,
             "property '" + prop.Name + "': '" + prop.Value.As<FormValue::Ident>().Name + "' is no enumerator of it");
    }

    bool AssignFont(TFont& font, const FormProperty& prop) const {
        const std::string& name = prop.Name;
        if (SameText(name, "Font.Name")) {
            font.Name = Text(prop);
        } else if (SameText(name, "Font.Height")) {
            font.Height = Integer(prop);
        } else if (SameText(name, "Font.Charset")) {
            font.Charset = static_cast<std::uint8_t>(Constant(prop, kCharsets));
        } else if (SameText(name, "Font.Color")) {
            font.Color = Constant(prop, kColors);
        } else if (SameText(name, "Font.Style")) {
            if (prop.Value.Kind() != FormValue::TKind::Set) WrongValue(prop, "a set");
            TFontStyles styles;
            for (const std::string& item : prop.Value.As<FormValue::Set>().Names) {
                FormProperty one{prop.Name, FormValue::MakeIdent(item), prop.Place};
                styles.Include(Enumerator<TFontStyle>(one, kFontStyles));
            }
            font.Style = styles;
        } else {
            return false;
        }
        return true;
    }

    void AssignForm(const FormProperty& prop) {
        const std::string& name = prop.Name;
        if (SameText(name, "Caption")) {
            form_.caption_ = Text(prop);
        } else if (SameText(name, "Left")) {
            form_.Left = Integer(prop);
        } else if (SameText(name, "Top")) {
            form_.Top = Integer(prop);
        } else if (SameText(name, "ClientWidth")) {
            form_.ClientWidth = Integer(prop);
        } else if (SameText(name, "ClientHeight")) {
            form_.ClientHeight = Integer(prop);
        } else if (SameText(name, "BorderStyle")) {
            form_.BorderStyle = Enumerator<TFormBorderStyle>(prop, kBorderStyles);
        } else if (SameText(name, "Position")) {
            form_.Position = Enumerator<TPosition>(prop, kPositions);
        } else if (SameText(name, "Color")) {
            form_.Color = Constant(prop, kColors);
        } else if (SameText(name, "PixelsPerInch")) {
            form_.PixelsPerInch = Integer(prop);
        } else if (SameText(name, "TextHeight")) {
            form_.TextHeight = Integer(prop);
        } else if (SameText(name, "OldCreateOrder")) {
            form_.OldCreateOrder = Boolean(prop);
        } else {
            Fail(prop.Place, "the form has no property '" + name + "'");
        }
    }

    static std::unique_ptr<TControl> MakeControl(const std::string& className, TForm& owner) {
        if (SameText(className, "TLabel")) return std::make_unique<TLabel>(&owner);
        if (SameText(className, "TButton")) return std::make_unique<TButton>(&owner);
        if (SameText(className, "TBevel")) return std::make_unique<TBevel>(&owner);
        return nullptr;
    }

    void ReadControl(const FormObject& obj) {
        std::unique_ptr<TControl> made = MakeControl(obj.ClassName, form_);
        if (!made)
            Fail(obj.Place, "class " + obj.ClassName + " not found (object " + obj.Name + ")");
        if (!obj.Children.empty()) Fail(obj.Place, "a " + obj.ClassName + " holds no controls");
        // The form owns it from here on.
        TControl& control = *made.release();
        control.SetLoading(true);
        control.SetName(obj.Name);
        control.SetParent(&form_);
        form_.controls_.push_back(&control);
        std::optional<TFont> font;
        for (const FormProperty& prop : obj.Properties) {
            if (prop.Name.size() > 5 && SameText(prop.Name.substr(0, 5), "Font.")) {
                if (!font) font = control.GetFont();
                if (!AssignFont(*font, prop)) {
                    Fail(prop.Place,
                         "class " + obj.ClassName + " has no property '" + prop.Name + "'");
                }
                // A font of its own, as the designer writes it before ParentFont.
                control.SetFont(*font);
                continue;
            }
            AssignControl(control, obj.ClassName, prop);
        }
    }

    void AssignControl(TControl& control, const std::string& className, const FormProperty& prop) {
        const std::string& name = prop.Name;
        if (SameText(name, "Left")) return control.SetLeft(Integer(prop));
        if (SameText(name, "Top")) return control.SetTop(Integer(prop));
        if (SameText(name, "Width")) return control.SetWidth(Integer(prop));
        if (SameText(name, "Height")) return control.SetHeight(Integer(prop));
        if (SameText(name, "Cursor")) {
            return control.SetCursor(static_cast<TCursor>(Constant(prop, kCursors)));
        }
        if (SameText(name, "ParentFont")) return control.SetParentFont(Boolean(prop));
        if (auto* label = dynamic_cast<TLabel*>(&control)) {
            if (SameText(name, "Caption")) return label->SetCaption(Text(prop));
            if (SameText(name, "Transparent")) return label->SetTransparent(Boolean(prop));
            if (SameText(name, "AutoSize")) return label->SetAutoSize(Boolean(prop));
            if (SameText(name, "OnClick")) return BindEvent(label->OnClick, prop);
        } else if (auto* button = dynamic_cast<TButton*>(&control)) {
            if (SameText(name, "Caption")) return button->SetCaption(Text(prop));
            if (SameText(name, "Default")) {
                button->Default = Boolean(prop);
                return;
            }
            if (SameText(name, "ModalResult")) {
                button->ModalResult = Integer(prop);
                return;
            }
            if (SameText(name, "TabOrder")) {
                button->TabOrder = Integer(prop);
                return;
            }
            if (SameText(name, "OnClick")) return BindEvent(button->OnClick, prop);
        } else if (auto* bevel = dynamic_cast<TBevel*>(&control)) {
            if (SameText(name, "Shape")) {
                bevel->Shape = Enumerator<TBevelShape>(prop, kBevelShapes);
                return;
            }
            if (SameText(name, "Style")) {
                bevel->Style = Enumerator<TBevelStyle>(prop, kBevelStyles);
                return;
            }
        }
        Fail(prop.Place, "class " + className + " has no property '" + name + "'");
    }

    // An event names one of the form's published methods.
    void BindEvent(TNotifyEvent& event, const FormProperty& prop) {
        if (prop.Value.Kind() != FormValue::TKind::Ident) WrongValue(prop, "a method name");
        for (const TFormMembers::Method& method : members_.Methods) {
            if (SameText(method.Name, prop.Value.As<FormValue::Ident>().Name)) {
                event = method.Handler(form_);
                return;
            }
        }
        Fail(prop.Place, "property '" + prop.Name + "': the form publishes no method '" +
                             prop.Value.As<FormValue::Ident>().Name + "'");
    }

    // Every published field refers to the control of its name, which must be of its kind.
    void BindFields(const FormObject& root) {
        for (const TFormMembers::Field& field : members_.Fields) {
            TControl* control = nullptr;
            for (TControl* c : form_.controls_) {
                if (SameText(c->GetName(), field.Name)) control = c;
            }
            if (control == nullptr) {
                Fail(root.Place, "the template has no control for the field " + field.Name);
            }
            if (!field.Bind(form_, *control)) {
                Fail(root.Place, "the control " + field.Name + " is not of its field's kind");
            }
        }
    }

    TForm& form_;
    const TFormMembers& members_;
    std::string fileName_;
};

void TForm::ReadTemplate(std::string_view resourceName, const TFormMembers& members) {
    const std::string name(resourceName);
    const std::optional<std::string_view> data =
        platform::resources::FindModuleResource(platform::resources::TResourceType::RCData, name);
    if (!data) throw EFilerError(name, {}, "the form template resource is missing");
    ReadTemplateData(*data, name, members);
}

void TForm::ReadTemplateData(std::string_view binary, const std::string& name,
                             const TFormMembers& members) {
    const FormTree tree = platform::vcl::ParseBinaryForm(binary, name);
    FormTemplateReader(*this, members, name).Read(tree);
}

}  // namespace platform::forms
