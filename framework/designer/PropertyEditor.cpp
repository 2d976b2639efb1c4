#include <framework/designer/PropertyEditor.h>

#include <stdexcept>

namespace platform::designer {

TPropertyEditor::TPropertyEditor(TPropertyEditorTarget target) : target_(std::move(target)) {
    if (target_.Components.empty() || target_.Property == nullptr) {
        throw std::invalid_argument("a property editor needs a component and a property");
    }
}

// The base offers nothing and shows nothing of its own; editors say what they do.
void TPropertyEditor::Edit() {}
TPropertyAttributes TPropertyEditor::GetAttributes() { return {}; }
std::string TPropertyEditor::GetValue() { return "(unknown)"; }
void TPropertyEditor::SetValue(const std::string&) {}

platform::vcl::TComponent* TPropertyEditor::GetComponent(int index) const {
    return target_.Components.at(static_cast<std::size_t>(index));
}

std::string TPropertyEditor::GetStrValue() const {
    const platform::vcl::TPropValue value = target_.Property->Get(*target_.Components.front());
    return std::get<std::string>(value);
}

void TPropertyEditor::SetStrValue(const std::string& value) {
    for (platform::vcl::TComponent* component : target_.Components) {
        target_.Property->Set(*component, platform::vcl::TPropValue(value));
    }
}

}  // namespace platform::designer
