#include "RecordingDesigner.h"

namespace platform::designer::testing {

void RecordingDesigner::RegisterComponents(const std::string& page,
                                           const std::vector<const TComponentClass*>& classes) {
    RegistrationCall call{};
    call.kind = RegistrationCall::Kind::RegisterComponents;
    call.page = page;
    call.classes = classes;
    calls.push_back(std::move(call));
    registry.RegisterComponents(page, classes);
}

void RecordingDesigner::RegisterPropertyEditor(PTypeInfo propertyType,
                                               const TComponentClass* componentClass,
                                               const std::string& propertyName,
                                               const TPropertyEditorClass& editorClass) {
    RegistrationCall call{};
    call.kind = RegistrationCall::Kind::RegisterPropertyEditor;
    call.propertyType = propertyType;
    call.componentClass = componentClass;
    call.propertyName = propertyName;
    call.editorClass = &editorClass;
    calls.push_back(std::move(call));
    registry.RegisterPropertyEditor(propertyType, componentClass, propertyName, editorClass);
}

}  // namespace platform::designer::testing
