#include <framework/vcl/TypInfo.h>

#include <map>
#include <stdexcept>

namespace platform::vcl {

namespace detail {

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) {
            return false;
        }
    }
    return true;
}

}  // namespace detail

bool TPropInfo::IsDefault(const TPropValue& value) const {
    return DefaultValue.has_value() && *DefaultValue == value;
}

std::optional<std::int32_t> TPropInfo::EnumOrdinal(std::string_view enumerator) const {
    for (std::size_t i = 0; i < EnumNames.size(); ++i) {
        if (detail::SameText(EnumNames[i], enumerator)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return std::nullopt;
}

const std::string* TPropInfo::EnumName(std::int32_t ordinal) const {
    if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= EnumNames.size()) {
        return nullptr;
    }
    return &EnumNames[static_cast<std::size_t>(ordinal)];
}

TPropValue ConvertDefault(const TPropInfo& info,
                          const std::variant<std::int32_t, bool, std::string>& value) {
    auto fail = [&info]() -> TPropValue {
        throw std::invalid_argument("default of property '" + info.Name +
                                    "' does not fit its type " + info.TypeName);
    };
    switch (info.Kind) {
        case TTypeKind::tkInteger:
            if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
            return fail();
        case TTypeKind::tkBoolean:
            if (const auto* b = std::get_if<bool>(&value)) return *b;
            if (const auto* i = std::get_if<std::int32_t>(&value);
                i != nullptr && (*i == 0 || *i == 1))
                return *i == 1;
            return fail();
        case TTypeKind::tkString:
            if (const auto* s = std::get_if<std::string>(&value)) return *s;
            return fail();
        case TTypeKind::tkEnumeration:
            if (const auto* s = std::get_if<std::string>(&value)) {
                if (auto ordinal = info.EnumOrdinal(*s)) return *ordinal;
            } else if (const auto* i = std::get_if<std::int32_t>(&value);
                       i != nullptr && info.EnumName(*i) != nullptr) {
                return *i;
            }
            return fail();
        case TTypeKind::tkClass:
            break;
    }
    return fail();
}

TComponentClass::TComponentClass(std::string name, const TComponentClass* parent,
                                 std::vector<TPropInfo> ownProperties, Factory factory)
    : name_(std::move(name)), parent_(parent), factory_(std::move(factory)) {
    if (parent_ != nullptr) {
        properties_ = parent_->properties_;
    }
    for (TPropInfo& info : ownProperties) {
        if (FindProperty(info.Name) != nullptr) {
            throw std::logic_error("class " + name_ + " publishes '" + info.Name + "' twice");
        }
        properties_.push_back(std::move(info));
    }
}

const TPropInfo* TComponentClass::FindProperty(std::string_view name) const {
    for (const TPropInfo& info : properties_) {
        if (detail::SameText(info.Name, name)) {
            return &info;
        }
    }
    return nullptr;
}

bool TComponentClass::InheritsFrom(const TComponentClass& other) const {
    for (const TComponentClass* c = this; c != nullptr; c = c->parent_) {
        if (c == &other) {
            return true;
        }
    }
    return false;
}

TComponent& TComponentClass::Create(TComponent& AOwner) const { return *factory_(&AOwner); }

std::unique_ptr<TComponent> TComponentClass::Create() const {
    return std::unique_ptr<TComponent>(factory_(nullptr));
}

namespace {

struct Registry {
    std::vector<std::unique_ptr<TComponentClass>> classes;
    std::map<std::type_index, const TComponentClass*> byType;
};

Registry& TheRegistry();

std::vector<TPropInfo> ComponentProperties() {
    // The header holds the name, so Name is never stored as a property; a file may still set it.
    return PublishedProperties<TComponent>()
        .String("Name", &TComponent::GetName, &TComponent::SetName, Stored(false),
                TypeName("TComponentName"))
        .Integer("Tag", &TComponent::GetTag, &TComponent::SetTag, Default(0), TypeName("Longint"))
        .Take();
}

Registry& TheRegistry() {
    static Registry registry = [] {
        Registry r;
        r.classes.push_back(std::make_unique<TComponentClass>(
            "TComponent", nullptr, ComponentProperties(),
            [](TComponent* AOwner) -> TComponent* { return new TComponent(AOwner); }));
        r.byType.emplace(std::type_index(typeid(TComponent)), r.classes.back().get());
        return r;
    }();
    return registry;
}

}  // namespace

const TComponentClass& TComponentMetaClass() {
    return *TheRegistry().byType.at(std::type_index(typeid(TComponent)));
}

const TComponentClass& RegisterClassEntry(std::type_index type, std::string name,
                                          std::type_index parent,
                                          std::vector<TPropInfo> ownProperties,
                                          TComponentClass::Factory factory) {
    Registry& registry = TheRegistry();
    if (auto it = registry.byType.find(type); it != registry.byType.end()) {
        return *it->second;
    }
    if (FindClass(name) != nullptr) {
        throw std::logic_error("a different class is already registered as " + name);
    }
    auto parentIt = registry.byType.find(parent);
    if (parentIt == registry.byType.end()) {
        throw std::logic_error("the parent of " + name + " is not registered");
    }
    registry.classes.push_back(std::make_unique<TComponentClass>(
        std::move(name), parentIt->second, std::move(ownProperties), std::move(factory)));
    registry.byType.emplace(type, registry.classes.back().get());
    return *registry.classes.back();
}

const TComponentClass* FindClass(std::string_view name) {
    for (const auto& cls : TheRegistry().classes) {
        if (detail::SameText(cls->ClassName(), name)) {
            return cls.get();
        }
    }
    return nullptr;
}

const TComponentClass* ClassOf(std::type_index type) {
    const Registry& registry = TheRegistry();
    auto it = registry.byType.find(type);
    return it != registry.byType.end() ? it->second : nullptr;
}

}  // namespace platform::vcl
