#pragma once
// A designer that records every registration call as made, in order, and also enters it in a
// registry of its own so that a test can ask what a designer would find.

#include <framework/designer/DesignRegistry.h>

#include <string>
#include <vector>

namespace platform::designer::testing {

struct RegistrationCall {
    enum class Kind { RegisterComponents, RegisterPropertyEditor } kind;
    // RegisterComponents
    std::string page;
    std::vector<const TComponentClass*> classes;
    // RegisterPropertyEditor
    PTypeInfo propertyType = nullptr;
    const TComponentClass* componentClass = nullptr;
    std::string propertyName;
    const TPropertyEditorClass* editorClass = nullptr;
};

class RecordingDesigner final : public IDesigner {
public:
    void RegisterComponents(const std::string& page,
                            const std::vector<const TComponentClass*>& classes) override;
    void RegisterPropertyEditor(PTypeInfo propertyType, const TComponentClass* componentClass,
                                const std::string& propertyName,
                                const TPropertyEditorClass& editorClass) override;

    std::vector<RegistrationCall> calls;
    TDesignRegistry registry;

private:
    ScopedDesigner bound_{*this};
};

}  // namespace platform::designer::testing
