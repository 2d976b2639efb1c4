#pragma once
// The neutral tree of a form file: what both the text and the binary form hold, with the place
// each object and property came from so that later steps can report it.

#include <platform/vcl/FilerError.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::vcl {

struct FormProperty;

// One item of a collection value (`item [order] ... end`).
struct FormCollectionItem {
    std::optional<std::int64_t> Order;
    std::vector<FormProperty> Properties;
    FormPlace Place;
};

struct FormValue {
    // The kinds keep apart what the binary form keeps apart, so binary → tree → binary is exact;
    // integers of every width are one kind (written in their smallest form).
    enum class TKind : std::uint8_t {
        Null,        // Null
        Nil,         // nil
        Integer,     // 12, -3, $FF
        Extended,    // 1.5, 1e3
        Single,      // 1.5s
        Currency,    // 15000c (the currency's raw value, in ten-thousandths)
        Date,        // 45000.5d
        String,      // 'text' (8-bit)
        WString,     // 'text'#1234 (wide; held here as UTF-8)
        UTF8String,  // UTF-8 text
        Ident,       // an identifier, possibly dotted
        Boolean,     // True, False
        Set,         // [a, b]
        List,        // ( v v )
        Collection,  // < item ... end >
        Binary,      // { 0A1B }
    };

    TKind Kind = TKind::Null;
    std::int64_t Int = 0;                   // Integer; Currency (raw)
    double Float = 0.0;                     // Extended, Single, Date
    bool Bool = false;                      // Boolean
    std::string Text;                       // the string kinds, Ident
    std::vector<std::string> Names;         // Set
    std::vector<FormValue> Items;           // List
    std::vector<FormCollectionItem> Collection;
    std::vector<std::uint8_t> Bytes;        // Binary

    static FormValue MakeNull();
    static FormValue MakeNil();
    static FormValue MakeInteger(std::int64_t value);
    static FormValue MakeFloat(TKind kind, double value);  // Extended, Single or Date
    static FormValue MakeCurrency(std::int64_t raw);
    static FormValue MakeString(std::string value, TKind kind = TKind::String);
    static FormValue MakeIdent(std::string name);
    static FormValue MakeBoolean(bool value);
    static FormValue MakeSet(std::vector<std::string> names);
    static FormValue MakeList(std::vector<FormValue> items);
    static FormValue MakeCollection(std::vector<FormCollectionItem> items);
    static FormValue MakeBinary(std::vector<std::uint8_t> bytes);

    bool IsString() const { return Kind == TKind::String || Kind == TKind::WString || Kind == TKind::UTF8String; }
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
