#include <platform/vcl/FormTree.h>

#include <platform/vcl/TypInfo.h>

#include <cstring>
#include <utility>

namespace platform::vcl {

FormValue FormValue::MakeNull() { return {}; }

FormValue FormValue::MakeNil() {
    FormValue v;
    v.Kind = TKind::Nil;
    return v;
}

FormValue FormValue::MakeInteger(std::int64_t value) {
    FormValue v;
    v.Kind = TKind::Integer;
    v.Int = value;
    return v;
}

FormValue FormValue::MakeFloat(TKind kind, double value) {
    FormValue v;
    v.Kind = kind;
    v.Float = value;
    return v;
}

FormValue FormValue::MakeCurrency(std::int64_t raw) {
    FormValue v;
    v.Kind = TKind::Currency;
    v.Int = raw;
    return v;
}

FormValue FormValue::MakeString(std::string value, TKind kind) {
    FormValue v;
    v.Kind = kind;
    v.Text = std::move(value);
    return v;
}

FormValue FormValue::MakeIdent(std::string name) {
    FormValue v;
    v.Kind = TKind::Ident;
    v.Text = std::move(name);
    return v;
}

FormValue FormValue::MakeBoolean(bool value) {
    FormValue v;
    v.Kind = TKind::Boolean;
    v.Bool = value;
    return v;
}

FormValue FormValue::MakeSet(std::vector<std::string> names) {
    FormValue v;
    v.Kind = TKind::Set;
    v.Names = std::move(names);
    return v;
}

FormValue FormValue::MakeList(std::vector<FormValue> items) {
    FormValue v;
    v.Kind = TKind::List;
    v.Items = std::move(items);
    return v;
}

FormValue FormValue::MakeCollection(std::vector<FormCollectionItem> items) {
    FormValue v;
    v.Kind = TKind::Collection;
    v.Collection = std::move(items);
    return v;
}

FormValue FormValue::MakeBinary(std::vector<std::uint8_t> bytes) {
    FormValue v;
    v.Kind = TKind::Binary;
    v.Bytes = std::move(bytes);
    return v;
}

const char* FormValue::KindName() const {
    switch (Kind) {
        case TKind::Null:
            return "Null";
        case TKind::Nil:
            return "nil";
        case TKind::Integer:
            return "integer";
        case TKind::Extended:
            return "floating-point number";
        case TKind::Single:
            return "single";
        case TKind::Currency:
            return "currency";
        case TKind::Date:
            return "date";
        case TKind::String:
        case TKind::WString:
        case TKind::UTF8String:
            return "string";
        case TKind::Ident:
            return "identifier";
        case TKind::Boolean:
            return "Boolean";
        case TKind::Set:
            return "set";
        case TKind::List:
            return "list";
        case TKind::Collection:
            return "collection";
        case TKind::Binary:
            return "binary data";
    }
    return "value";
}

namespace {

// Floats compare by bits, so that a NaN read from a file equals itself.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

bool operator==(const FormValue& a, const FormValue& b) {
    if (a.Kind != b.Kind) {
        return false;
    }
    using K = FormValue::TKind;
    switch (a.Kind) {
        case K::Null:
        case K::Nil:
            return true;
        case K::Integer:
        case K::Currency:
            return a.Int == b.Int;
        case K::Extended:
        case K::Single:
        case K::Date:
            return SameBits(a.Float, b.Float);
        case K::String:
        case K::WString:
        case K::UTF8String:
        case K::Ident:
            return a.Text == b.Text;
        case K::Boolean:
            return a.Bool == b.Bool;
        case K::Set:
            return a.Names == b.Names;
        case K::List:
            return a.Items == b.Items;
        case K::Collection:
            return a.Collection == b.Collection;
        case K::Binary:
            return a.Bytes == b.Bytes;
    }
    return false;
}

bool operator==(const FormCollectionItem& a, const FormCollectionItem& b) {
    return a.Order == b.Order && a.Properties == b.Properties;
}

// Place is left out, so a property read from a file can equal one built in memory. Names must
// match in case here, unlike in FindProperty.
bool operator==(const FormProperty& a, const FormProperty& b) {
    return a.Name == b.Name && a.Value == b.Value;
}

bool operator==(const FormObject& a, const FormObject& b) {
    return a.Kind == b.Kind && a.ClassName == b.ClassName && a.Name == b.Name &&
           a.ChildPos == b.ChildPos && a.Properties == b.Properties && a.Children == b.Children;
}

const FormProperty* FormObject::FindProperty(const std::string& name) const {
    // The first match wins if a name occurs twice. The pointer is invalidated when Properties
    // grows.
    for (const FormProperty& p : Properties) {
        if (detail::SameText(p.Name, name)) {
            return &p;
        }
    }
    return nullptr;
}

}  // namespace platform::vcl
