#pragma once
// The neutral tree of a form file: what both the text and the binary form hold, with the place
// each object and property came from so that later steps can report it.

#include <framework/vcl/Extended.h>
#include <framework/vcl/FilerError.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::vcl {

struct FormProperty;
struct FormValue;

// One item of a collection value (`item [order] ... end`).
struct FormCollectionItem {
    std::optional<std::int64_t> Order;
    std::vector<FormProperty> Properties;
    FormPlace Place;
};

// A value: one of the exact kinds below. The kinds keep apart what the binary form keeps apart,
// each holding exactly what the binary form holds, so binary → tree → binary is exact; integers
// of every width are one kind (written in their smallest form).
struct FormValue {
    struct Null {  // Null
        static constexpr const char* kName = "Null";
        friend bool operator==(const Null&, const Null&) = default;
    };
    struct Nil {  // nil
        static constexpr const char* kName = "nil";
        friend bool operator==(const Nil&, const Nil&) = default;
    };
    struct Integer {  // 12, -3, $FF
        static constexpr const char* kName = "integer";
        std::int64_t Value = 0;
        friend bool operator==(const Integer&, const Integer&) = default;
    };
    struct Extended {  // 1.5, 1e3: the ten bytes of the binary form
        static constexpr const char* kName = "floating-point number";
        TExtendedBytes Bytes{};
        friend bool operator==(const Extended&, const Extended&) = default;
    };
    struct Single {  // 1.5s: the bits, so that a NaN equals itself
        static constexpr const char* kName = "single";
        std::uint32_t Bits = 0;
        float Value() const;
        friend bool operator==(const Single&, const Single&) = default;
    };
    struct Currency {  // 15000c: the raw value, in ten-thousandths
        static constexpr const char* kName = "currency";
        std::int64_t Raw = 0;
        friend bool operator==(const Currency&, const Currency&) = default;
    };
    struct Date {  // 45000.5d: the bits of the double
        static constexpr const char* kName = "date";
        std::uint64_t Bits = 0;
        double Value() const;
        friend bool operator==(const Date&, const Date&) = default;
    };
    struct String {  // 'text': 8-bit, bytes in the form's ANSI code page (see FormCharacters.h)
        static constexpr const char* kName = "string";
        std::string Bytes;
        friend bool operator==(const String&, const String&) = default;
    };
    struct WString {  // 'text'#1234: wide, held as UTF-8 (lone surrogates encoded like others)
        static constexpr const char* kName = "string";
        std::string Utf8;
        friend bool operator==(const WString&, const WString&) = default;
    };
    struct UTF8String {  // UTF-8 text
        static constexpr const char* kName = "string";
        std::string Utf8;
        friend bool operator==(const UTF8String&, const UTF8String&) = default;
    };
    struct Ident {  // an identifier, possibly dotted
        static constexpr const char* kName = "identifier";
        std::string Name;
        friend bool operator==(const Ident&, const Ident&) = default;
    };
    struct Boolean {  // True, False
        static constexpr const char* kName = "Boolean";
        bool Value = false;
        friend bool operator==(const Boolean&, const Boolean&) = default;
    };
    struct Set {  // [a, b]
        static constexpr const char* kName = "set";
        std::vector<std::string> Names;
        friend bool operator==(const Set&, const Set&) = default;
    };
    struct List {  // ( v v )
        static constexpr const char* kName = "list";
        std::vector<FormValue> Items;
        friend bool operator==(const List&, const List&) = default;
    };
    struct Collection {  // < item ... end >
        static constexpr const char* kName = "collection";
        std::vector<FormCollectionItem> Items;
        friend bool operator==(const Collection&, const Collection&) = default;
    };
    struct Binary {  // { 0A1B }
        static constexpr const char* kName = "binary data";
        std::vector<std::uint8_t> Bytes;
        friend bool operator==(const Binary&, const Binary&) = default;
    };

    using TVariant =
        std::variant<Null, Nil, Integer, Extended, Single, Currency, Date, String, WString,
                     UTF8String, Ident, Boolean, Set, List, Collection, Binary>;
    // The kinds, in the order of the variant.
    enum class TKind : std::uint8_t {
        Null,
        Nil,
        Integer,
        Extended,
        Single,
        Currency,
        Date,
        String,
        WString,
        UTF8String,
        Ident,
        Boolean,
        Set,
        List,
        Collection,
        Binary,
    };

    TVariant V;

    TKind Kind() const { return static_cast<TKind>(V.index()); }
    template <class T>
    const T* If() const {
        return std::get_if<T>(&V);
    }
    template <class T>
    const T& As() const {
        return std::get<T>(V);
    }

    static FormValue MakeNull();
    static FormValue MakeNil();
    static FormValue MakeInteger(std::int64_t value);
    // Extended (exactly, from a double), Single (rounded to float) or Date.
    static FormValue MakeFloat(TKind kind, double value);
    static FormValue MakeExtended(const TExtendedBytes& bytes);
    static FormValue MakeCurrency(std::int64_t raw);
    // String (the bytes), WString or UTF8String (the UTF-8).
    static FormValue MakeString(std::string value, TKind kind = TKind::String);
    static FormValue MakeIdent(std::string name);
    static FormValue MakeBoolean(bool value);
    static FormValue MakeSet(std::vector<std::string> names);
    static FormValue MakeList(std::vector<FormValue> items);
    static FormValue MakeCollection(std::vector<FormCollectionItem> items);
    static FormValue MakeBinary(std::vector<std::uint8_t> bytes);

    bool IsString() const {
        return Kind() == TKind::String || Kind() == TKind::WString || Kind() == TKind::UTF8String;
    }
    // The bytes of a string kind (UTF-8 for the wide and UTF-8 kinds), or null.
    const std::string* StringBytes() const;
    // A short name of the kind for messages ("integer", "string", ...).
    const char* KindName() const;
};

// Values compare by kind and content; places are not compared.
bool operator==(const FormValue& a, const FormValue& b);
bool operator==(const FormCollectionItem& a, const FormCollectionItem& b);

struct FormProperty {
    std::string Name;  // possibly dotted: Font.Name
    FormValue Value;
    FormPlace Place;
};

bool operator==(const FormProperty& a, const FormProperty& b);

struct FormObject {
    enum class TKind : std::uint8_t { Object, Inherited, Inline };

    TKind Kind = TKind::Object;
    std::string ClassName;
    std::string Name;
    std::optional<std::int32_t> ChildPos;  // `object X: T [2]`
    std::vector<FormProperty> Properties;
    std::vector<FormObject> Children;
    FormPlace Place;

    // The property of that name (case-insensitive), or null.
    const FormProperty* FindProperty(const std::string& name) const;
};

bool operator==(const FormObject& a, const FormObject& b);

struct FormTree {
    std::string FileName;  // for messages
    FormObject Root;
};

}  // namespace platform::vcl
