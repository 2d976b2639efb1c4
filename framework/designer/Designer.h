#pragma once
// The host form designer as a unit's Register procedure meets it: component classes go onto
// palette pages, and editor classes are attached to properties.
//
// Register calls the free functions below; they reach the designer bound now, which is the
// process's own registry (DesignRegistry.h) unless a ScopedDesigner puts another in its place.

#include <platform/Binding.h>
#include <framework/designer/PropertyEditor.h>
#include <framework/designer/PropertyType.h>

#include <string>
#include <vector>

namespace platform::designer {

using platform::vcl::TComponentClass;

class IDesigner {
public:
    virtual ~IDesigner() = default;
    // Afterwards the classes can be placed from that palette page.
    virtual void RegisterComponents(const std::string& page,
                                    const std::vector<const TComponentClass*>& classes) = 0;
    // Afterwards the designer edits the property of that name and type on that component class
    // (and its descendants) with an instance of the editor class. A null component class
    // stands for every class, an empty name for every property of the type.
    virtual void RegisterPropertyEditor(PTypeInfo propertyType,
                                        const TComponentClass* componentClass,
                                        const std::string& propertyName,
                                        const TPropertyEditorClass& editorClass) = 0;
};

}  // namespace platform::designer

namespace platform {
template <>
designer::IDesigner*& Binding<designer::IDesigner>::Slot();
}  // namespace platform

namespace platform::designer {

// The designer in force now.
IDesigner& CurrentDesigner();

// Puts a designer in place for its lifetime and then the previous one back.
using ScopedDesigner = Binding<IDesigner>::Scoped;

void RegisterComponents(const std::string& page,
                        const std::vector<const TComponentClass*>& classes);
void RegisterPropertyEditor(PTypeInfo propertyType, const TComponentClass* componentClass,
                            const std::string& propertyName,
                            const TPropertyEditorClass& editorClass);

}  // namespace platform::designer
