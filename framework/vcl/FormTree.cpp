#include <framework/vcl/FormTree.h>

#include <framework/vcl/TypInfo.h>

#include <bit>
#include <utility>

namespace platform::vcl {

float FormValue::Single::Value() const { return std::bit_cast<float>(Bits); }
double FormValue::Date::Value() const { return std::bit_cast<double>(Bits); }

FormValue FormValue::MakeNull() { return {}; }
FormValue FormValue::MakeNil() { return {Nil{}}; }
FormValue FormValue::MakeInteger(std::int64_t value) { return {Integer{value}}; }

FormValue FormValue::MakeFloat(TKind kind, double value) {
    switch (kind) {
        case TKind::Single:
            return {Single{std::bit_cast<std::uint32_t>(static_cast<float>(value))}};
        case TKind::Date:
            return {Date{std::bit_cast<std::uint64_t>(value)}};
        default:
            return {Extended{DoubleToExtended(value)}};
    }
}

FormValue FormValue::MakeExtended(const TExtendedBytes& bytes) { return {Extended{bytes}}; }
FormValue FormValue::MakeCurrency(std::int64_t raw) { return {Currency{raw}}; }

FormValue FormValue::MakeString(std::string value, TKind kind) {
    switch (kind) {
        case TKind::WString:
            return {WString{std::move(value)}};
        case TKind::UTF8String:
            return {UTF8String{std::move(value)}};
        default:
            return {String{std::move(value)}};
    }
}

FormValue FormValue::MakeIdent(std::string name) { return {Ident{std::move(name)}}; }
FormValue FormValue::MakeBoolean(bool value) { return {Boolean{value}}; }
FormValue FormValue::MakeSet(std::vector<std::string> names) { return {Set{std::move(names)}}; }
FormValue FormValue::MakeList(std::vector<FormValue> items) { return {List{std::move(items)}}; }

FormValue FormValue::MakeCollection(std::vector<FormCollectionItem> items) {
    return {Collection{std::move(items)}};
}

FormValue FormValue::MakeBinary(std::vector<std::uint8_t> bytes) {
    return {Binary{std::move(bytes)}};
}

const std::string* FormValue::StringBytes() const {
    if (const auto* s = If<String>()) return &s->Bytes;
    if (const auto* w = If<WString>()) return &w->Utf8;
    if (const auto* u = If<UTF8String>()) return &u->Utf8;
    return nullptr;
}

const char* FormValue::KindName() const {
    return std::visit([](const auto& v) { return std::decay_t<decltype(v)>::kName; }, V);
}

bool operator==(const FormValue& a, const FormValue& b) { return a.V == b.V; }

bool operator==(const FormCollectionItem& a, const FormCollectionItem& b) {
    return a.Order == b.Order && a.Properties == b.Properties;
}

bool operator==(const FormProperty& a, const FormProperty& b) {
    return a.Name == b.Name && a.Value == b.Value;
}

bool operator==(const FormObject& a, const FormObject& b) {
    return a.Kind == b.Kind && a.ClassName == b.ClassName && a.Name == b.Name &&
           a.ChildPos == b.ChildPos && a.Properties == b.Properties && a.Children == b.Children;
}

const FormProperty* FormObject::FindProperty(const std::string& name) const {
    for (const FormProperty& p : Properties) {
        if (detail::SameText(p.Name, name)) {
            return &p;
        }
    }
    return nullptr;
}

}  // namespace platform::vcl
