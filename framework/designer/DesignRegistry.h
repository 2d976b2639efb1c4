#pragma once
// The designer's registry: what Register procedures registered, and the two questions a
// designer asks of it, which page holds which classes and which editor edits a property.

#include <framework/designer/Designer.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::designer {

class TDesignRegistry final : public IDesigner {
public:
    void RegisterComponents(const std::string& page,
                            const std::vector<const TComponentClass*>& classes) override;
    void RegisterPropertyEditor(PTypeInfo propertyType, const TComponentClass* componentClass,
                                const std::string& propertyName,
                                const TPropertyEditorClass& editorClass) override;

    // Pages in the order they first got a class.
    std::vector<std::string> Pages() const;
    // The classes of a page (compared without case), in registration order, each time it was
    // registered.
    std::vector<const TComponentClass*> ComponentsOnPage(const std::string& page) const;

    // The editor class for the property of a component class, or null when none is registered.
    // A registration for the class itself beats one for an ancestor (and one for every class),
    // one for the property's name beats one for every property of the type, and among equals
    // the later beats the earlier.
    const TPropertyEditorClass* FindEditorClass(const TComponentClass& componentClass,
                                                const platform::vcl::TPropInfo& property) const;

    // An editor for the named property of the selection (components of one class), as the
    // designer's property list would make it: null when the selection is empty or mixes
    // classes, when its class lacks the property or has no editor registered for it, or when
    // several components are selected and the editor does not offer paMultiSelect.
    std::unique_ptr<TPropertyEditor> CreateEditor(
        const std::vector<platform::vcl::TComponent*>& selection,
        const std::string& propertyName) const;

private:
    struct PageEntry {
        std::string Page;
        const TComponentClass* Class;
    };
    struct EditorEntry {
        PTypeInfo Type;
        const TComponentClass* ComponentClass;
        std::string PropertyName;
        const TPropertyEditorClass* EditorClass;
    };
    std::vector<PageEntry> pages_;
    std::vector<EditorEntry> editors_;
};

// The process's own registry: the designer bound when no other is.
TDesignRegistry& ProcessDesignRegistry();

}  // namespace platform::designer
