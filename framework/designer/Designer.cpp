#include <framework/designer/Designer.h>

#include <framework/designer/DesignRegistry.h>

namespace platform {
template <>
designer::IDesigner*& Binding<designer::IDesigner>::Slot() {
    static designer::IDesigner* bound = &designer::ProcessDesignRegistry();
    return bound;
}
}  // namespace platform

namespace platform::designer {

IDesigner& CurrentDesigner() { return *Binding<IDesigner>::Get(); }

void RegisterComponents(const std::string& page,
                        const std::vector<const TComponentClass*>& classes) {
    CurrentDesigner().RegisterComponents(page, classes);
}

void RegisterPropertyEditor(PTypeInfo propertyType, const TComponentClass* componentClass,
                            const std::string& propertyName,
                            const TPropertyEditorClass& editorClass) {
    CurrentDesigner().RegisterPropertyEditor(propertyType, componentClass, propertyName,
                                             editorClass);
}

}  // namespace platform::designer
