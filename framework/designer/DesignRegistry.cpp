#include <framework/designer/DesignRegistry.h>

#include <limits>
#include <stdexcept>

namespace platform::designer {

using platform::vcl::detail::SameText;

void TDesignRegistry::RegisterComponents(const std::string& page,
                                         const std::vector<const TComponentClass*>& classes) {
    for (const TComponentClass* cls : classes) {
        if (cls == nullptr) throw std::invalid_argument("RegisterComponents: a null class");
        pages_.push_back({page, cls});
    }
}

void TDesignRegistry::RegisterPropertyEditor(PTypeInfo propertyType,
                                             const TComponentClass* componentClass,
                                             const std::string& propertyName,
                                             const TPropertyEditorClass& editorClass) {
    if (propertyType == nullptr) {
        throw std::invalid_argument("RegisterPropertyEditor: a null property type");
    }
    // Kept as made, a repeated registration too: the later of two equals wins anyway.
    editors_.push_back({propertyType, componentClass, propertyName, &editorClass});
}

std::vector<std::string> TDesignRegistry::Pages() const {
    std::vector<std::string> pages;
    for (const PageEntry& entry : pages_) {
        bool seen = false;
        for (const std::string& page : pages) seen = seen || SameText(page, entry.Page);
        if (!seen) pages.push_back(entry.Page);
    }
    return pages;
}

std::vector<const TComponentClass*> TDesignRegistry::ComponentsOnPage(
    const std::string& page) const {
    std::vector<const TComponentClass*> classes;
    for (const PageEntry& entry : pages_) {
        if (SameText(entry.Page, page)) classes.push_back(entry.Class);
    }
    return classes;
}

namespace {

// How many steps up from the class the registration's class is; the most for every class,
// and -1 when it is no ancestor at all.
int Distance(const TComponentClass& cls, const TComponentClass* registered) {
    if (registered == nullptr) return std::numeric_limits<int>::max();
    int steps = 0;
    for (const TComponentClass* c = &cls; c != nullptr; c = c->ClassParent(), ++steps) {
        if (c == registered) return steps;
    }
    return -1;
}

}  // namespace

const TPropertyEditorClass* TDesignRegistry::FindEditorClass(
    const TComponentClass& componentClass, const platform::vcl::TPropInfo& property) const {
    const EditorEntry* best = nullptr;
    int bestDistance = 0;
    bool bestNamed = false;
    for (const EditorEntry& entry : editors_) {
        if (!IsPropertyOfType(property, entry.Type)) continue;
        const bool named = !entry.PropertyName.empty();
        if (named && !SameText(entry.PropertyName, property.Name)) continue;
        const int distance = Distance(componentClass, entry.ComponentClass);
        if (distance < 0) continue;
        // Equal or better: the later registration of equals wins.
        const bool better = best == nullptr || distance < bestDistance ||
                            (distance == bestDistance && named >= bestNamed);
        if (better) {
            best = &entry;
            bestDistance = distance;
            bestNamed = named;
        }
    }
    return best == nullptr ? nullptr : best->EditorClass;
}

std::unique_ptr<TPropertyEditor> TDesignRegistry::CreateEditor(
    const std::vector<platform::vcl::TComponent*>& selection,
    const std::string& propertyName) const {
    if (selection.empty()) return nullptr;
    const TPropertyEditorClass* editorClass = nullptr;
    const platform::vcl::TPropInfo* property = nullptr;
    for (platform::vcl::TComponent* component : selection) {
        const TComponentClass* cls = component == nullptr ? nullptr : component->ClassType();
        if (cls == nullptr) return nullptr;
        // A property's accessors belong to its class's table, so one editor serves one class.
        if (property != nullptr && cls != selection.front()->ClassType()) return nullptr;
        const platform::vcl::TPropInfo* own = cls->FindProperty(propertyName);
        if (own == nullptr) return nullptr;
        const TPropertyEditorClass* found = FindEditorClass(*cls, *own);
        if (found == nullptr) return nullptr;
        editorClass = found;
        property = own;
    }
    auto editor = editorClass->Create({selection, property});
    if (selection.size() > 1 && !editor->GetAttributes().Contains(paMultiSelect)) return nullptr;
    return editor;
}

TDesignRegistry& ProcessDesignRegistry() {
    static TDesignRegistry registry;
    return registry;
}

}  // namespace platform::designer
