#pragma once
// Published properties and the class registry.
//
// Stable: everything declared here (TPropInfo, PublishedProperties, TComponentClass,
// RegisterClass, FindClass, ClassOf). Form streaming (Forms.h) reads and writes components
// through these tables only, so every assignment runs the class's setter.
//
// One table per class, declared in one place and registered once, for example:
//
//     using T = TAccessDSNCreator;
//     platform::vcl::RegisterClass<T, platform::vcl::TComponent>("TAccessDSNCreator",
//         platform::vcl::PublishedProperties<T>()
//             .Class("About", &T::About, TypeName("TAboutProperty"))
//             .Enum("Action", &T::GetAction, &T::SetAction, {"ADD_DSN", "ADD_SYS_DSN"},
//                   Default("ADD_DSN"), TypeName("TDSNExecuteAction"))
//             .String("DSNNameOrAlias", &T::GetDSNNameOrAlias, &T::SetDSNNameOrAlias)
//             .String("Password", &T::Password, Stored(false))
//             .Integer("optMaxBufferSize", &T::GetMaxBufferSize, &T::SetMaxBufferSize,
//             Default(2048)) .Boolean("optDSNReadOnly", &T::optDSNReadOnly, Default(false)));
//
// Each property takes either one data member (read and written directly, "field") or a reader
// and a writer: member functions, data members or callables taking the object. Options, in any
// order: Default(value) declares the default (a value equal to it is not written to form files;
// an enumeration's default may be given by name or ordinal), Stored(false) marks a property that
// form files never store though they may hold it, TypeName("...") names the property's type in
// messages. The base's published properties (Name, not stored since the object header holds it,
// and Tag, default 0) come first in every table. Class-reference properties hold an opaque
// pointer; a null one is not written, and a file can only assign nil to one.
//
// RegisterClass is a template defined here, so a translation unit that has <windows.h> (whose
// RegisterClass macro would rename it) still registers through the same entry point.

#include <framework/vcl/Classes.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace platform::vcl {

enum class TTypeKind : std::uint8_t { tkInteger, tkBoolean, tkString, tkEnumeration, tkClass };

// The value of a class-reference property.
using TObjectRef = void*;
// A property's value: Integer, Boolean, string, enumeration ordinal (as std::int32_t) or object.
using TPropValue = std::variant<std::int32_t, bool, std::string, TObjectRef>;

struct TPropInfo {
    std::string Name;
    TTypeKind Kind = TTypeKind::tkInteger;
    std::string TypeName;                // "Integer", "Boolean", "string", or the declared name
    std::vector<std::string> EnumNames;  // enumerators in ordinal order (tkEnumeration)
    std::optional<TPropValue> DefaultValue;
    bool IsStored = true;
    std::function<TPropValue(const TComponent&)> Get;
    std::function<void(TComponent&, const TPropValue&)> Set;

    // True when the value equals the declared default; never for a property without one.
    bool IsDefault(const TPropValue& value) const;
    // The ordinal of an enumerator, matched case-insensitively as the host does.
    std::optional<std::int32_t> EnumOrdinal(std::string_view enumerator) const;
    // The enumerator of an ordinal, or null when out of range.
    const std::string* EnumName(std::int32_t ordinal) const;
};

// ---- Options of a property declaration -------------------------------------------------------

struct Default {
    Default(std::int32_t value) : Value(value) {}
    Default(bool value) : Value(value) {}
    Default(const char* value) : Value(std::string(value)) {}
    Default(std::string value) : Value(std::move(value)) {}
    std::variant<std::int32_t, bool, std::string> Value;
};

struct Stored {
    explicit Stored(bool value) : Value(value) {}
    bool Value;
};

struct TypeName {
    explicit TypeName(std::string value) : Value(std::move(value)) {}
    std::string Value;
};

template <class O>
inline constexpr bool IsPropOption = std::is_same_v<std::remove_cvref_t<O>, Default> ||
                                     std::is_same_v<std::remove_cvref_t<O>, Stored> ||
                                     std::is_same_v<std::remove_cvref_t<O>, TypeName>;

namespace detail {

// The parameter type of a one-argument setter member function.
template <class F>
struct SetterArg {};
template <class C, class R, class A>
struct SetterArg<R (C::*)(A)> {
    using Type = std::remove_cvref_t<A>;
};
template <class C, class R, class A>
struct SetterArg<R (C::*)(A) noexcept> {
    using Type = std::remove_cvref_t<A>;
};

// Reads through a data member, a getter member function or a callable taking the object.
template <class V, class Obj, class Acc>
V ReadVia(const Obj& obj, const Acc& acc) {
    return static_cast<V>(std::invoke(acc, obj));
}

// Writes through a data member, a setter member function or a callable (object, value).
template <class V, class Obj, class Acc>
void WriteVia(Obj& obj, const Acc& acc, V value) {
    if constexpr (std::is_member_object_pointer_v<Acc>) {
        using M = std::remove_cvref_t<decltype(obj.*acc)>;
        obj.*acc = static_cast<M>(value);
    } else if constexpr (std::is_member_function_pointer_v<Acc>) {
        using A = typename SetterArg<Acc>::Type;
        std::invoke(acc, obj, static_cast<A>(value));
    } else {
        std::invoke(acc, obj, value);
    }
}

// Supplied by the library: case-insensitive ASCII comparison, as the host matches names.
bool SameText(std::string_view a, std::string_view b);

}  // namespace detail

// Builds one class's own table of published properties, in declaration order.
template <class T>
class PublishedProperties {
    static_assert(std::is_base_of_v<TComponent, T>, "published properties belong to components");

public:
    // ---- Integer (32-bit signed)
    template <class Get, class Set, class... Opts>
    requires(!IsPropOption<Set> &&
             (IsPropOption<Opts> && ...)) PublishedProperties& Integer(std::string name, Get get,
                                                                       Set set, Opts&&... opts) {
        return AddScalar<std::int32_t>(std::move(name), TTypeKind::tkInteger, "Integer", get, set,
                                       opts...);
    }
    template <class FieldPtr, class... Opts>
    requires(std::is_member_object_pointer_v<FieldPtr> && (IsPropOption<Opts> && ...))
        PublishedProperties& Integer(std::string name, FieldPtr field, Opts&&... opts) {
        return Integer(std::move(name), field, field, opts...);
    }

    // ---- Boolean
    template <class Get, class Set, class... Opts>
    requires(!IsPropOption<Set> &&
             (IsPropOption<Opts> && ...)) PublishedProperties& Boolean(std::string name, Get get,
                                                                       Set set, Opts&&... opts) {
        return AddScalar<bool>(std::move(name), TTypeKind::tkBoolean, "Boolean", get, set, opts...);
    }
    template <class FieldPtr, class... Opts>
    requires(std::is_member_object_pointer_v<FieldPtr> && (IsPropOption<Opts> && ...))
        PublishedProperties& Boolean(std::string name, FieldPtr field, Opts&&... opts) {
        return Boolean(std::move(name), field, field, opts...);
    }

    // ---- string
    template <class Get, class Set, class... Opts>
    requires(!IsPropOption<Set> &&
             (IsPropOption<Opts> && ...)) PublishedProperties& String(std::string name, Get get,
                                                                      Set set, Opts&&... opts) {
        TPropInfo info = Begin(std::move(name), TTypeKind::tkString, "string");
        info.Get = [get](const TComponent& c) -> TPropValue {
            return TPropValue(std::in_place_type<std::string>,
                              detail::ReadVia<std::string>(Self(c), get));
        };
        info.Set = [set](TComponent& c, const TPropValue& v) {
            detail::WriteVia<const std::string&>(Self(c), set, std::get<std::string>(v));
        };
        return Finish(std::move(info), opts...);
    }
    template <class FieldPtr, class... Opts>
    requires(std::is_member_object_pointer_v<FieldPtr> && (IsPropOption<Opts> && ...))
        PublishedProperties& String(std::string name, FieldPtr field, Opts&&... opts) {
        return String(std::move(name), field, field, opts...);
    }

    // ---- enumeration: the value is the ordinal; enumerators in ordinal order
    template <class Get, class Set, class... Opts>
    requires(!IsPropOption<Set> && (IsPropOption<Opts> && ...)) PublishedProperties& Enum(
        std::string name, Get get, Set set, std::vector<std::string> enumerators, Opts&&... opts) {
        TPropInfo info = Begin(std::move(name), TTypeKind::tkEnumeration, "enumeration");
        info.EnumNames = std::move(enumerators);
        info.Get = [get](const TComponent& c) -> TPropValue {
            return TPropValue(std::in_place_type<std::int32_t>,
                              static_cast<std::int32_t>(std::invoke(get, Self(c))));
        };
        info.Set = [set](TComponent& c, const TPropValue& v) {
            T& obj = Self(c);
            const std::int32_t ordinal = std::get<std::int32_t>(v);
            if constexpr (std::is_member_object_pointer_v<Set>) {
                using M = std::remove_cvref_t<decltype(obj.*set)>;
                obj.*set = static_cast<M>(ordinal);
            } else if constexpr (std::is_member_function_pointer_v<Set>) {
                using A = typename detail::SetterArg<Set>::Type;
                std::invoke(set, obj, static_cast<A>(ordinal));
            } else {
                std::invoke(set, obj, ordinal);
            }
        };
        return Finish(std::move(info), opts...);
    }
    template <class FieldPtr, class... Opts>
    requires(std::is_member_object_pointer_v<FieldPtr> && (IsPropOption<Opts> && ...))
        PublishedProperties& Enum(std::string name, FieldPtr field,
                                  std::vector<std::string> enumerators, Opts&&... opts) {
        return Enum(std::move(name), field, field, std::move(enumerators), opts...);
    }

    // ---- class reference, through a pointer data member
    template <class FieldPtr, class... Opts>
    requires(std::is_member_object_pointer_v<FieldPtr> && (IsPropOption<Opts> && ...))
        PublishedProperties& Class(std::string name, FieldPtr field, Opts&&... opts) {
        TPropInfo info = Begin(std::move(name), TTypeKind::tkClass, "class");
        info.Get = [field](const TComponent& c) -> TPropValue {
            return TPropValue(std::in_place_type<TObjectRef>,
                              static_cast<TObjectRef>(Self(c).*field));
        };
        info.Set = [field](TComponent& c, const TPropValue& v) {
            T& obj = Self(c);
            using M = std::remove_cvref_t<decltype(obj.*field)>;
            static_assert(std::is_pointer_v<M>, "a class-reference property holds a pointer");
            obj.*field = static_cast<M>(std::get<TObjectRef>(v));
        };
        return Finish(std::move(info), opts...);
    }

    // ---- a data member whose type says the kind: std::int32_t, bool or std::string
    template <class FieldPtr, class... Opts>
    requires(std::is_member_object_pointer_v<FieldPtr> && (IsPropOption<Opts> && ...))
        PublishedProperties& Field(std::string name, FieldPtr field, Opts&&... opts) {
        using M = std::remove_cvref_t<decltype(std::declval<T&>().*field)>;
        if constexpr (std::is_same_v<M, bool>) {
            return Boolean(std::move(name), field, opts...);
        } else if constexpr (std::is_same_v<M, std::string>) {
            return String(std::move(name), field, opts...);
        } else {
            static_assert(std::is_same_v<M, std::int32_t>,
                          "Field takes Integer, Boolean or string members");
            return Integer(std::move(name), field, opts...);
        }
    }

    // Moves the table out (the builder is left empty).
    std::vector<TPropInfo> Take() { return std::move(props_); }
    const std::vector<TPropInfo>& Properties() const { return props_; }

private:
    static const T& Self(const TComponent& c) { return static_cast<const T&>(c); }
    static T& Self(TComponent& c) { return static_cast<T&>(c); }

    static TPropInfo Begin(std::string name, TTypeKind kind, const char* typeName) {
        TPropInfo info;
        info.Name = std::move(name);
        info.Kind = kind;
        info.TypeName = typeName;
        return info;
    }

    template <class V, class Get, class Set, class... Opts>
    PublishedProperties& AddScalar(std::string name, TTypeKind kind, const char* typeName, Get get,
                                   Set set, Opts&... opts) {
        TPropInfo info = Begin(std::move(name), kind, typeName);
        info.Get = [get](const TComponent& c) -> TPropValue {
            return TPropValue(std::in_place_type<V>, detail::ReadVia<V>(Self(c), get));
        };
        info.Set = [set](TComponent& c, const TPropValue& v) {
            detail::WriteVia<V>(Self(c), set, std::get<V>(v));
        };
        return Finish(std::move(info), opts...);
    }

    template <class... Opts>
    PublishedProperties& Finish(TPropInfo info, Opts&... opts) {
        (Apply(info, opts), ...);
        props_.push_back(std::move(info));
        return *this;
    }

    static void Apply(TPropInfo& info, const Stored& s) { info.IsStored = s.Value; }
    static void Apply(TPropInfo& info, const TypeName& t) { info.TypeName = t.Value; }
    static void Apply(TPropInfo& info, const Default& d) {
        info.DefaultValue = ToPropDefault(info, d);
    }
    static TPropValue ToPropDefault(const TPropInfo& info, const Default& d);

    std::vector<TPropInfo> props_;
};

// Supplied by the library: checks a declared default against its property and converts it
// (enumerator names to ordinals, 0/1 to Boolean); throws std::invalid_argument when it cannot.
TPropValue ConvertDefault(const TPropInfo& info,
                          const std::variant<std::int32_t, bool, std::string>& value);

template <class T>
TPropValue PublishedProperties<T>::ToPropDefault(const TPropInfo& info, const Default& d) {
    return ConvertDefault(info, d.Value);
}

// A registered class: its name, parent, full property table (base's first) and factory.
class TComponentClass {
public:
    using Factory = std::function<TComponent*(TComponent* AOwner)>;

    TComponentClass(std::string name, const TComponentClass* parent,
                    std::vector<TPropInfo> ownProperties, Factory factory);

    const std::string& ClassName() const { return name_; }
    const TComponentClass* ClassParent() const { return parent_; }
    const std::vector<TPropInfo>& Properties() const { return properties_; }
    // The property of that name (case-insensitive), or null.
    const TPropInfo* FindProperty(std::string_view name) const;
    bool InheritsFrom(const TComponentClass& other) const;

    // A new instance owned by AOwner.
    TComponent& Create(TComponent& AOwner) const;
    // A new instance without owner.
    std::unique_ptr<TComponent> Create() const;

private:
    std::string name_;
    const TComponentClass* parent_;
    std::vector<TPropInfo> properties_;
    Factory factory_;
};

// The class of TComponent itself, which publishes Name and Tag.
const TComponentClass& TComponentMetaClass();

// Registers a class under its name once; registering the same type again returns the first
// registration, another type under a taken name throws std::logic_error.
const TComponentClass& RegisterClassEntry(std::type_index type, std::string name,
                                          std::type_index parent,
                                          std::vector<TPropInfo> ownProperties,
                                          TComponentClass::Factory factory);

template <class T, class Base = TComponent>
const TComponentClass& RegisterClass(std::string name, PublishedProperties<T> properties = {}) {
    static_assert(std::is_base_of_v<Base, T>, "Base must be a base of T");
    return RegisterClassEntry(typeid(T), std::move(name), typeid(Base),
                              std::move(properties).Take(),
                              [](TComponent* AOwner) -> TComponent* { return new T(AOwner); });
}

// The class registered under that name (case-insensitive), or null.
const TComponentClass* FindClass(std::string_view name);
// The class registered for that type, or null.
const TComponentClass* ClassOf(std::type_index type);

}  // namespace platform::vcl
