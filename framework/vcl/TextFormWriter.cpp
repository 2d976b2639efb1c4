// The text form's writer: the form tree as the host lays it out.

#include <framework/vcl/TextForm.h>

#include <framework/vcl/FormCharacters.h>
#include <framework/vcl/FormIdentifiers.h>
#include <framework/vcl/TypInfo.h>
#include <framework/vcl/WideText.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace platform::vcl {

namespace {

constexpr std::size_t kLineLength = 64;
constexpr std::size_t kBytesPerLine = 32;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Names by the Unicode rule: one beyond ASCII puts the UTF-8 mark ahead of the form, where
// that rule holds (FormIdentifiers.h).
std::string WhyNo(std::string_view name, bool dotted) {
    return WhyNoName(name, TNameRule::Unicode, dotted);
}

// A property name or identifier value whose first part is a word of the text form's own (end,
// object, inherited, inline) reads back as that word: the text form cannot hold it, though
// the binary one can.
bool StartsWithKeyword(std::string_view name) {
    const std::string_view first = name.substr(0, name.find('.'));
    for (std::string_view word : {"end", "object", "inherited", "inline"}) {
        if (detail::SameText(first, word)) return true;
    }
    return false;
}

bool NamesNeedMark(const std::vector<FormProperty>& props);

bool NamesNeedMark(const FormValue& v) {
    if (const auto* ident = v.If<FormValue::Ident>()) return IsBeyondAscii(ident->Name);
    if (const auto* set = v.If<FormValue::Set>()) {
        for (const std::string& name : set->Names) {
            if (IsBeyondAscii(name)) return true;
        }
    }
    if (const auto* list = v.If<FormValue::List>()) {
        for (const FormValue& item : list->Items) {
            if (NamesNeedMark(item)) return true;
        }
    }
    if (const auto* collection = v.If<FormValue::Collection>()) {
        for (const FormCollectionItem& item : collection->Items) {
            if (NamesNeedMark(item.Properties)) return true;
        }
    }
    return false;
}

bool NamesNeedMark(const std::vector<FormProperty>& props) {
    for (const FormProperty& p : props) {
        if (IsBeyondAscii(p.Name) || NamesNeedMark(p.Value)) return true;
    }
    return false;
}

bool NamesNeedMark(const FormObject& obj) {
    if (IsBeyondAscii(obj.ClassName) || IsBeyondAscii(obj.Name) || NamesNeedMark(obj.Properties))
        return true;
    for (const FormObject& child : obj.Children) {
        if (NamesNeedMark(child)) return true;
    }
    return false;
}

// A set element of a numeric range, as the reader reads it back: no sign, no leading zero.
bool IsSetNumber(std::string_view name) {
    if (name.empty() || name.size() > 18 || (name.size() > 1 && name[0] == '0')) return false;
    for (char c : name) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::vector<std::uint32_t> Utf8Points(const std::string& utf8) {
    try {
        return Utf8ToCodePoints(utf8);
    } catch (const EInvalidText& e) {
        throw ECharacterError(std::string("a wide string that is not valid UTF-8: ") + e.what());
    }
}

// A Unicode string whose characters are all up to U+00FF, one of them beyond ASCII: without
// the UTF-8 mark its codes would read back as an 8-bit string in the code page.
bool NeedsMark(const FormValue& v);

bool NeedsMark(const std::vector<FormProperty>& props) {
    for (const FormProperty& p : props) {
        if (NeedsMark(p.Value)) return true;
    }
    return false;
}

bool NeedsMark(const FormValue& v) {
    if (v.Kind() == FormValue::TKind::WString || v.Kind() == FormValue::TKind::UTF8String) {
        std::uint32_t highest = 0;
        try {
            for (std::uint32_t p : Utf8ToCodePoints(*v.StringBytes()))
                highest = std::max(highest, p);
        } catch (const EInvalidText&) {
            return false;  // the writer reports it
        }
        return highest >= 0x80 && highest <= 0xFF;
    }
    if (const auto* list = v.If<FormValue::List>()) {
        for (const FormValue& item : list->Items) {
            if (NeedsMark(item)) return true;
        }
    }
    if (const auto* collection = v.If<FormValue::Collection>()) {
        for (const FormCollectionItem& item : collection->Items) {
            if (NeedsMark(item.Properties)) return true;
        }
    }
    return false;
}

bool NeedsMark(const FormObject& obj) {
    if (NeedsMark(obj.Properties)) return true;
    for (const FormObject& child : obj.Children) {
        if (NeedsMark(child)) return true;
    }
    return false;
}

class TextWriter {
public:
    explicit TextWriter(const std::string& fileName) : fileName_(fileName) {}

    std::string Write(const FormObject& root) {
        utf8_ = NeedsMark(root) || NamesNeedMark(root);
        if (utf8_) out_ += kUtf8Mark;
        Object(root, 0);
        return std::move(out_);
    }

private:
    // Names the object and the property the value belongs to.
    [[noreturn]] void Fail(const std::string& message) const {
        ThrowWriterError(fileName_, objects_, properties_, message);
    }

    void Indent(int level) { out_.append(static_cast<std::size_t>(level) * 2, ' '); }

    void Object(const FormObject& obj, int level) {
        objects_.push_back(obj.Name.empty() ? obj.ClassName : obj.Name + ": " + obj.ClassName);
        if (const std::string why = WhyNo(obj.ClassName, false); !why.empty()) {
            Fail("the class name '" + ShownName(obj.ClassName) + "' is no identifier: " + why);
        }
        if (const std::string why = obj.Name.empty() ? std::string() : WhyNo(obj.Name, false);
            !why.empty()) {
            Fail("the object name '" + ShownName(obj.Name) + "' is no identifier: " + why);
        }
        Indent(level);
        switch (obj.Kind) {
            case FormObject::TKind::Object:
                out_ += "object ";
                break;
            case FormObject::TKind::Inherited:
                out_ += "inherited ";
                break;
            case FormObject::TKind::Inline:
                out_ += "inline ";
                break;
        }
        if (!obj.Name.empty()) {
            out_ += obj.Name + ": ";
        }
        out_ += obj.ClassName;
        if (obj.ChildPos) {
            out_ += " [" + std::to_string(*obj.ChildPos) + "]";
        }
        out_ += '\n';
        Properties(obj.Properties, level + 1);
        for (const FormObject& child : obj.Children) {
            Object(child, level + 1);
        }
        Indent(level);
        out_ += "end\n";
        objects_.pop_back();
    }

    void Properties(const std::vector<FormProperty>& props, int level) {
        for (const FormProperty& p : props) {
            properties_.push_back(p.Name);
            if (const std::string why = WhyNo(p.Name, true); !why.empty()) {
                Fail("a property name that is no identifier: " + why);
            }
            if (StartsWithKeyword(p.Name)) {
                Fail("a property name that the text form reads as its own word");
            }
            Indent(level);
            out_ += p.Name + " = ";
            Value(p.Value, level);
            out_ += '\n';
            properties_.pop_back();
        }
    }

    void Value(const FormValue& v, int level) {
        try {
            std::visit([&](const auto& x) { Write(x, level); }, v.V);
        } catch (const ECharacterError& e) {
            Fail(e.what());
        }
    }

    void Write(const FormValue::Null&, int) { out_ += "Null"; }
    void Write(const FormValue::Nil&, int) { out_ += "nil"; }
    void Write(const FormValue::Boolean& v, int) { out_ += v.Value ? "True" : "False"; }
    void Write(const FormValue::Integer& v, int) { out_ += std::to_string(v.Value); }
    void Write(const FormValue::Currency& v, int) { out_ += std::to_string(v.Raw) + "c"; }

    void Write(const FormValue::Extended& v, int) {
        const std::optional<std::string> text = FormatExtended(v.Bytes);
        if (!text) Fail("an infinite or NaN number cannot be written as text");
        out_ += Unsuffixed(*text);
    }

    void Write(const FormValue::Single& v, int) {
        const float f = v.Value();
        if (!std::isfinite(f)) Fail("an infinite or NaN single cannot be written as text");
        out_ += Shortest(f) + "s";
    }

    void Write(const FormValue::Date& v, int) {
        const double d = v.Value();
        if (!std::isfinite(d)) Fail("an infinite or NaN date cannot be written as text");
        out_ += Shortest(d) + "d";
    }

    void Write(const FormValue::Ident& v, int) {
        if (const std::string why = WhyNo(v.Name, true); !why.empty()) {
            Fail("an identifier value '" + ShownName(v.Name) + "' that is no identifier: " + why);
        }
        if (StartsWithKeyword(v.Name)) {
            Fail("an identifier value '" + v.Name + "' that the text form reads as its own word");
        }
        out_ += v.Name;
    }

    void Write(const FormValue::String& v, int level) {
        std::vector<std::uint32_t> units;
        if (utf8_ && LooksBeyondAscii(v.Bytes)) {
            // In a UTF-8 file codes are Unicode: the bytes go as the characters they stand for.
            for (char32_t c : FormStringCharacters(FormValue{v})) units.push_back(c);
        } else {
            units.reserve(v.Bytes.size());
            for (char c : v.Bytes) units.push_back(static_cast<unsigned char>(c));
        }
        String(units, level);
    }

    void Write(const FormValue::WString& v, int level) { String(Utf8Points(v.Utf8), level); }
    void Write(const FormValue::UTF8String& v, int level) { String(Utf8Points(v.Utf8), level); }

    void Write(const FormValue::Set& v, int) {
        out_ += '[';
        for (std::size_t i = 0; i < v.Names.size(); ++i) {
            const std::string& name = v.Names[i];
            if (!IsName(name, TNameRule::Unicode) && !IsSetNumber(name)) {
                Fail("a set element '" + ShownName(name) +
                     "' that is neither an identifier nor a number");
            }
            if (i > 0) out_ += ", ";
            out_ += name;
        }
        out_ += ']';
    }

    void Write(const FormValue::List& v, int level) {
        out_ += '(';
        for (const FormValue& item : v.Items) {
            out_ += '\n';
            Indent(level + 1);
            Value(item, level + 1);
        }
        out_ += ')';
    }

    void Write(const FormValue::Collection& v, int level) {
        out_ += '<';
        for (const FormCollectionItem& item : v.Items) {
            out_ += '\n';
            Indent(level + 1);
            out_ += "item";
            if (item.Order) {
                out_ += " [" + std::to_string(*item.Order) + "]";
            }
            out_ += '\n';
            Properties(item.Properties, level + 2);
            Indent(level + 1);
            out_ += "end";
        }
        out_ += '>';
    }

    void Write(const FormValue::Binary& v, int level) {
        static const char* const kHex = "0123456789ABCDEF";
        out_ += '{';
        for (std::size_t i = 0; i < v.Bytes.size(); ++i) {
            if (i % kBytesPerLine == 0) {
                out_ += '\n';
                Indent(level + 1);
            }
            out_ += kHex[v.Bytes[i] >> 4];
            out_ += kHex[v.Bytes[i] & 0x0F];
        }
        out_ += '}';
    }

    static bool LooksBeyondAscii(const std::string& bytes) {
        for (unsigned char c : bytes) {
            if (c >= 0x80) return true;
        }
        return false;
    }

    // Without a suffix, only a point or an exponent tells a float from an integer.
    static std::string Unsuffixed(std::string s) {
        if (s.find_first_of(".eE") == std::string::npos) s += ".0";
        return s;
    }

    template <class F>
    static std::string Shortest(F value) {
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, r.ptr);
    }

    static bool Printable(std::uint32_t u) { return u >= 0x20 && u < 0x7F; }

    // As the host does: quoted runs and #nn codes, and beyond 64 characters a new line and
    // pieces of up to 64 characters joined by " +".
    void String(const std::vector<std::uint32_t>& units, int level) {
        const std::size_t length = units.size();
        if (length == 0) {
            out_ += "''";
            return;
        }
        if (length > kLineLength) {
            out_ += '\n';
            Indent(level + 1);
        }
        std::size_t i = 0;
        std::size_t lineStart = 0;
        while (i < length) {
            if (Printable(units[i])) {
                out_ += '\'';
                while (i < length && Printable(units[i]) && (i - lineStart) < kLineLength) {
                    if (units[i] == '\'') out_ += '\'';
                    out_ += static_cast<char>(units[i]);
                    ++i;
                }
                out_ += '\'';
            } else {
                out_ += '#' + std::to_string(units[i]);
                ++i;
            }
            if ((i - lineStart) >= kLineLength && i < length) {
                out_ += " +\n";
                Indent(level + 1);
                lineStart = i;
            }
        }
    }

    const std::string& fileName_;
    std::string out_;
    bool utf8_ = false;
    std::vector<std::string> objects_;
    std::vector<std::string> properties_;
};

}  // namespace

std::string WriteTextForm(const FormTree& tree) {
    return TextWriter(tree.FileName).Write(tree.Root);
}

}  // namespace platform::vcl
