#pragma once
// The design-time part of AccessDSNCreateUnit: its Register procedure and the three property
// editors that the designer makes for TAccessDSNCreator.

#include <component/AccessDSNCreateUnit.h>

#include <framework/designer/PropertyType.h>
#include <framework/designer/StringProperty.h>

namespace AccessDSNCreateUnit {

// The About entry: a button that shows the About box. The About property is declared with
// this class as its type, and the editor is registered for that type.
class TAboutProperty : public platform::designer::TPropertyEditor {
public:
    using platform::designer::TPropertyEditor::TPropertyEditor;

    void Edit() override;
    platform::designer::TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;

    // The class as the designer registers it, and as the property's type.
    static const platform::designer::TPropertyEditorClass& ClassType();
    static platform::designer::PTypeInfo ClassInfo();
};

// DatabaseFile: a file-open dialog for Access databases.
class TDBPathProperty : public platform::designer::TStringProperty {
public:
    using platform::designer::TStringProperty::TStringProperty;

    void Edit() override;
    platform::designer::TPropertyAttributes GetAttributes() override;

    static const platform::designer::TPropertyEditorClass& ClassType();
};

// WorkGroupFile: a file-open dialog for workgroup files.
class TWGFilePathProperty : public platform::designer::TStringProperty {
public:
    using platform::designer::TStringProperty::TStringProperty;

    void Edit() override;
    platform::designer::TPropertyAttributes GetAttributes() override;

    static const platform::designer::TPropertyEditorClass& ClassType();
};

// Puts TAccessDSNCreator on the palette page "TAVIX" and attaches the three editors.
void Register();

}  // namespace AccessDSNCreateUnit
