/*
 * Holds one process-wide pointer to the designer in force and sends the free registration
 * functions through it. ScopedDesigner saves that pointer and later writes it back, so nested
 * scopes must end in reverse order.
 */
#include <platform/designer/Designer.h>

#include <platform/designer/DesignRegistry.h>

namespace platform::designer {

namespace {

IDesigner*& Bound() {
    static IDesigner* designer = &ProcessDesignRegistry();
    return designer;
}

}  // namespace

IDesigner& CurrentDesigner() { return *Bound(); }

// The old pointer is saved before the body overwrites it; the designer must outlive this scope.
ScopedDesigner::ScopedDesigner(IDesigner& designer) : previous_(Bound()) { Bound() = &designer; }
ScopedDesigner::~ScopedDesigner() { Bound() = previous_; }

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
