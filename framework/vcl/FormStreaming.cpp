#include <framework/vcl/FormStreaming.h>

#include <framework/vcl/FormCharacters.h>
#include <framework/vcl/FormIdentifiers.h>
#include <framework/vcl/TypInfo.h>
#include <platform/TextEncoding.h>

#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace platform::vcl {

namespace {

bool IsDesignPosition(const TComponentClass& cls, const std::string& name) {
    // A class that publishes Left or Top (a control) owns those names; otherwise they are the
    // designer's position of a non-visual component.
    return (detail::SameText(name, "Left") || detail::SameText(name, "Top")) &&
           cls.FindProperty(name) == nullptr;
}

class Loader {
public:
    Loader(const FormTree& tree, const LoadOptions& options) : tree_(tree), options_(options) {}
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    ~Loader() {
        // Still holding the roots means the load failed: free everything it made, newest first.
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
            delete *it;
        }
    }

    void Run(TComponent* owner) {
        Load(tree_.Root, owner);
        for (TComponent* component : created_) {
            try {
                component->Loaded();
            } catch (const EFilerError&) {
                throw;
            } catch (const std::exception& e) {
                Fail(PlaceOf(component), std::string("Loaded failed: ") + e.what());
            }
            component->SetLoading(false);
        }
        if (options_.Places != nullptr) *options_.Places = placeOf_;
    }

    // Hands the top-level components over; after this the loader frees nothing.
    std::vector<TComponent*> Release() { return std::exchange(roots_, {}); }

private:
    [[noreturn]] void Fail(FormPlace place, const std::string& message) const {
        throw EFilerError(tree_.FileName, place, message);
    }

    FormPlace PlaceOf(const TComponent* component) const {
        for (const auto& [c, place] : placeOf_) {
            if (c == component) return place;
        }
        return {};
    }

    void Load(const FormObject& obj, TComponent* owner) {
        const TComponentClass* cls = FindClass(obj.ClassName);
        if (cls == nullptr) {
            if (!options_.Lenient) {
                Fail(obj.Place, "class " + ShownName(obj.ClassName) + " not found" +
                                    (obj.Name.empty() ? std::string()
                                                      : " (object " + ShownName(obj.Name) + ")"));
            }
            // A frame owns what is inside it; another control leaves it to its own owner.
            TComponent* childOwner = owner;
            if (obj.Kind == FormObject::TKind::Inline) {
                auto standIn = std::make_unique<TFrameStandIn>(owner, obj.ClassName);
                childOwner = Adopt(standIn.release(), obj, owner);
            }
            for (const FormObject& child : obj.Children) {
                Load(child, childOwner);
            }
            return;
        }
        TComponent* component = nullptr;
        if (owner != nullptr) {
            component = &cls->Create(*owner);
        } else {
            component = cls->Create().release();
        }
        Adopt(component, obj, owner);
        for (const FormProperty& prop : obj.Properties) {
            Assign(*component, *cls, prop);
        }
        for (const FormObject& child : obj.Children) {
            Load(child, component);
        }
    }

    // A new component of this load, made for obj under owner (which already holds it): kept
    // to be freed should the load fail, loading, and named.
    TComponent* Adopt(TComponent* component, const FormObject& obj, TComponent* owner) {
        if (owner == nullptr || !IsOwnedByThisLoad(owner)) {
            roots_.push_back(component);
        }
        created_.push_back(component);
        createdSet_.insert(component);
        placeOf_.emplace_back(component, obj.Place);
        if (options_.Designing) {
            component->SetDesigning(true);
        }
        component->SetLoading(true);
        if (!obj.Name.empty()) {
            std::string name;
            try {
                name = FormNameToSystemText(obj.Name);
            } catch (const ECharacterError& e) {
                Fail(obj.Place, "the name " + ShownName(obj.Name) + ": " + e.what());
            }
            // Names are unique among what one owner holds, as the host insists.
            if (const TComponent* same = SameName(owner, name, component)) {
                Fail(obj.Place, "a component named " + ShownName(obj.Name) + " already exists" +
                                    (PlaceOf(same).Unit == FormPlace::TUnit::None
                                         ? std::string()
                                         : " (" + PlaceOf(same).Describe() + ")"));
            }
            component->SetName(name);
            RecordName(owner, component);
        }
        return component;
    }

    // Another component of that name beside this one: under the same owner, or among the
    // top-level components of this load when there is no owner. Each owner's names are
    // indexed once, so that a form of many components loads in linear time.
    const TComponent* SameName(const TComponent* owner, const std::string& name,
                               const TComponent* self) {
        auto [at, fresh] = namesOf_.try_emplace(owner);
        std::unordered_map<std::string, const TComponent*>& names = at->second;
        if (fresh && owner != nullptr) {
            for (int i = 0; i < owner->ComponentCount(); ++i) {
                const TComponent* other = owner->Components(i);
                if (other != self && !other->GetName().empty())
                    names.emplace(NameKey(other->GetName()), other);
            }
        }
        auto found = names.find(NameKey(name));
        return found != names.end() && found->second != self ? found->second : nullptr;
    }

    void RecordName(const TComponent* owner, const TComponent* component) {
        namesOf_[owner].emplace(NameKey(component->GetName()), component);
    }

    // Names compare as SameText compares them: ASCII letters without regard to case.
    static std::string NameKey(std::string name) {
        for (char& c : name)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return name;
    }

    bool IsOwnedByThisLoad(const TComponent* owner) const { return createdSet_.contains(owner); }

    void Assign(TComponent& component, const TComponentClass& cls, const FormProperty& prop) {
        if (IsDesignPosition(cls, prop.Name)) {
            const std::int32_t value = ToInteger(prop, prop.Name);
            if (detail::SameText(prop.Name, "Left")) {
                component.SetDesignLeft(value);
            } else {
                component.SetDesignTop(value);
            }
            return;
        }
        const TPropInfo* info = cls.FindProperty(prop.Name);
        if (info == nullptr) {
            // Even leniently: on a class this library knows, an unknown name is a typo, and
            // passing over it could leave a setting silently undone.
            Fail(prop.Place,
                 "class " + cls.ClassName() + " has no property '" + ShownName(prop.Name) + "'");
        }
        TPropValue value = Convert(*info, prop);
        try {
            info->Set(component, value);
        } catch (const EFilerError&) {
            throw;
        } catch (const std::exception& e) {
            Fail(prop.Place, "assigning property '" + info->Name + "' failed: " + e.what());
        }
    }

    [[noreturn]] void WrongType(const FormProperty& prop, const std::string& expected) const {
        Fail(prop.Place,
             "property '" + prop.Name + "' needs " + expected + ", not " + prop.Value.KindName());
    }

    std::int32_t ToInteger(const FormProperty& prop, const std::string& typeName) const {
        const auto* integer = prop.Value.If<FormValue::Integer>();
        if (integer == nullptr) {
            WrongType(prop, "an Integer");
        }
        const std::int64_t v = integer->Value;
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            Fail(prop.Place, "property '" + typeName + "': " + std::to_string(v) +
                                 " is out of range for Integer");
        }
        return static_cast<std::int32_t>(v);
    }

    TPropValue Convert(const TPropInfo& info, const FormProperty& prop) const {
        const FormValue& v = prop.Value;
        switch (info.Kind) {
            case TTypeKind::tkInteger:
                return ToInteger(prop, info.Name);
            case TTypeKind::tkBoolean:
                if (const auto* b = v.If<FormValue::Boolean>()) return b->Value;
                WrongType(prop, "True or False");
            case TTypeKind::tkString:
                if (!v.IsString()) WrongType(prop, "a string");
                try {
                    return FormStringToSystemText(v);
                } catch (const ECharacterError& e) {
                    Fail(prop.Place, "property '" + info.Name + "': " + e.what());
                }
            case TTypeKind::tkEnumeration: {
                const auto* ident = v.If<FormValue::Ident>();
                if (ident == nullptr) WrongType(prop, "an enumerator of " + info.TypeName);
                if (auto ordinal = info.EnumOrdinal(ident->Name)) {
                    return *ordinal;
                }
                Fail(prop.Place, "property '" + info.Name + "': '" + ident->Name +
                                     "' is not an enumerator of " + info.TypeName);
            }
            case TTypeKind::tkClass:
                if (v.Kind() != FormValue::TKind::Nil) WrongType(prop, "nil (an object reference)");
                return TObjectRef{nullptr};
        }
        WrongType(prop, "a value of its type");
    }

    const FormTree& tree_;
    LoadOptions options_;
    std::vector<TComponent*> roots_;
    std::vector<TComponent*> created_;
    std::unordered_set<const TComponent*> createdSet_;
    std::unordered_map<const TComponent*, std::unordered_map<std::string, const TComponent*>>
        namesOf_;
    std::vector<std::pair<const TComponent*, FormPlace>> placeOf_;
};

FormValue ToFormValue(const TPropInfo& info, const TPropValue& value, const TComponent& component) {
    switch (info.Kind) {
        case TTypeKind::tkInteger:
            return FormValue::MakeInteger(std::get<std::int32_t>(value));
        case TTypeKind::tkBoolean:
            return FormValue::MakeBoolean(std::get<bool>(value));
        case TTypeKind::tkString:
            try {
                return SystemTextToFormString(std::get<std::string>(value));
            } catch (const ECharacterError& e) {
                throw EFilerError({}, {},
                                  "component " + component.GetName() + ": property '" + info.Name +
                                      "': " + e.what());
            }
        case TTypeKind::tkEnumeration: {
            const std::int32_t ordinal = std::get<std::int32_t>(value);
            if (const std::string* name = info.EnumName(ordinal)) {
                return FormValue::MakeIdent(*name);
            }
            throw EFilerError({}, {},
                              "component " + component.GetName() + ": property '" + info.Name +
                                  "' holds " + std::to_string(ordinal) +
                                  ", which is no enumerator of " + info.TypeName);
        }
        case TTypeKind::tkClass:
            break;
    }
    throw EFilerError({}, {},
                      "component " + component.GetName() + ": property '" + info.Name +
                          "' refers to an object, which form files do not store");
}

FormObject SaveObject(const TComponent& component) {
    const TComponentClass* cls = component.ClassType();
    if (cls == nullptr) {
        throw EFilerError(
            {}, {}, "component " + component.GetName() + " is of a class that is not registered");
    }
    FormObject obj;
    obj.ClassName = cls->ClassName();
    try {
        obj.Name = SystemTextToFormName(component.GetName());
    } catch (const ECharacterError& e) {
        throw EFilerError({}, {}, "component " + component.GetName() + ": " + e.what());
    }
    for (const TPropInfo& info : cls->Properties()) {
        if (!info.IsStored) {
            continue;
        }
        const TPropValue value = info.Get(component);
        if (info.IsDefault(value)) {
            continue;
        }
        if (info.Kind == TTypeKind::tkClass && std::get<TObjectRef>(value) == nullptr) {
            continue;
        }
        obj.Properties.push_back({info.Name, ToFormValue(info, value, component), {}});
    }
    if (component.DesignLeft() != 0 && IsDesignPosition(*cls, "Left")) {
        obj.Properties.push_back({"Left", FormValue::MakeInteger(component.DesignLeft()), {}});
    }
    if (component.DesignTop() != 0 && IsDesignPosition(*cls, "Top")) {
        obj.Properties.push_back({"Top", FormValue::MakeInteger(component.DesignTop()), {}});
    }
    for (int i = 0; i < component.ComponentCount(); ++i) {
        obj.Children.push_back(SaveObject(*component.Components(i)));
    }
    return obj;
}

}  // namespace

std::vector<std::unique_ptr<TComponent>> LoadComponents(const FormTree& tree,
                                                        const LoadOptions& options) {
    Loader loader(tree, options);
    loader.Run(nullptr);
    std::vector<std::unique_ptr<TComponent>> result;
    for (TComponent* c : loader.Release()) {
        result.emplace_back(c);
    }
    return result;
}

std::vector<TComponent*> LoadComponents(const FormTree& tree, TComponent& owner,
                                        const LoadOptions& options) {
    Loader loader(tree, options);
    loader.Run(&owner);
    return loader.Release();
}

std::unique_ptr<TComponent> LoadComponent(const FormTree& tree, const LoadOptions& options) {
    if (FindClass(tree.Root.ClassName) == nullptr) {
        throw EFilerError(tree.FileName, tree.Root.Place,
                          "class " + tree.Root.ClassName + " not found");
    }
    auto roots = LoadComponents(tree, options);
    return std::move(roots.front());
}

FormTree SaveComponent(const TComponent& component) {
    FormTree tree;
    tree.Root = SaveObject(component);
    return tree;
}

}  // namespace platform::vcl
