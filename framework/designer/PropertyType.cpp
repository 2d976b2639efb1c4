#include <framework/designer/PropertyType.h>

#include <map>
#include <memory>

namespace platform::designer {

PTypeInfo StringTypeInfo() {
    static const TTypeInfo info{platform::vcl::TTypeKind::tkString, "string"};
    return &info;
}

PTypeInfo ClassTypeInfo(std::string_view className) {
    // Keyed without case, as class names are; the objects never move once made.
    static std::map<std::string, std::unique_ptr<TTypeInfo>> infos;
    std::string key;
    for (char c : className) key += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    auto& slot = infos[key];
    if (!slot) {
        slot = std::make_unique<TTypeInfo>(
            TTypeInfo{platform::vcl::TTypeKind::tkClass, std::string(className)});
    }
    return slot.get();
}

bool IsPropertyOfType(const platform::vcl::TPropInfo& property, PTypeInfo type) {
    return type != nullptr && property.Kind == type->Kind &&
           platform::vcl::detail::SameText(property.TypeName, type->Name);
}

}  // namespace platform::designer
