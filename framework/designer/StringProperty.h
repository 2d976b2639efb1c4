#pragma once
// The editor of string properties: it shows the property's text and stores a text through the
// property's setter, so the component's value rules run as they do for form files.

#include <framework/designer/PropertyEditor.h>

namespace platform::designer {

class TStringProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;

    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

}  // namespace platform::designer
