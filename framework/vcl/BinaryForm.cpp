#include <framework/vcl/BinaryForm.h>

#include <framework/vcl/Extended.h>
#include <framework/vcl/FormIdentifiers.h>
#include <framework/vcl/FormLimits.h>
#include <framework/vcl/WideText.h>

#include <bit>
#include <limits>
#include <stdexcept>

namespace platform::vcl {

namespace {

constexpr std::string_view kSignature = "TPF0";
// The resource header's start: type FFFF-prefixed ordinal 10 (RCDATA).
constexpr std::string_view kResourceStart = std::string_view("\xFF\x0A\x00", 3);
constexpr std::uint8_t kResourceFlags[] = {0x30, 0x10};  // moveable, pure, discardable
// The resource header's start after a conversion of line ends from LF to CR LF, as version
// control does to a file it takes for text.
constexpr std::string_view kDamagedResourceStart = "\xFF\x0D\x0A";

std::string Describe(std::string_view what, const std::string& name) {
    return std::string(what) + " '" + ShownName(name) + "'";
}

class BinaryReader {
public:
    BinaryReader(std::string_view data, const std::string& fileName)
        : data_(data), fileName_(fileName) {}

    FormTree Parse() {
        if (HasLineEndDamage(data_)) {
            Fail(1, LineEndDamageMessage());
        }
        if (data_.substr(0, kResourceStart.size()) == kResourceStart) {
            ResourceHeader();
        }
        // Within the stream the header sizes: a size below the signature's leaves none.
        if (data_.substr(0, end_).substr(pos_, kSignature.size()) != kSignature) {
            Fail(pos_, "not a binary form file: the signature TPF0 is missing");
        }
        pos_ += kSignature.size();
        FormTree tree;
        tree.FileName = fileName_;
        tree.Root = Object();
        // The designer stops reading at the root object's end. After it may come what a
        // resource file holds beyond the stream, where the header's size says the stream ends.
        if (pos_ != end_) {
            if (sized_) {
                Fail(pos_, "the root object ends here, but the resource header gives the stream " +
                               std::to_string(end_ - streamStart_) + " bytes, to offset " +
                               std::to_string(end_));
            }
            Fail(pos_, "unexpected data after the end of the root object (" +
                           std::to_string(data_.size() - pos_) +
                           " bytes; only a resource header's size could say that the stream "
                           "ends here)");
        }
        return tree;
    }

private:
    // The designer's file layout: the header names the resource and gives the stream's size,
    // which must be what follows.
    void ResourceHeader() {
        pos_ = kResourceStart.size();
        const std::size_t nameAt = pos_;
        if (Peek() == 0xFF) {
            pos_ += 1;
            Unsigned(2);  // a resource named by number
        } else {
            const std::size_t terminator = data_.find('\0', pos_);
            if (terminator == std::string_view::npos) {
                Fail(end_, "unexpected end of data (the file is truncated)");
            }
            if (terminator - pos_ > 255) {
                Fail(nameAt, "the resource header's name is longer than 255 bytes");
            }
            pos_ = terminator + 1;
        }
        Unsigned(2);  // the flags, whatever they are
        const std::size_t sizeAt = pos_;
        const std::uint64_t size = Unsigned(4);
        if (size > data_.size() - pos_) {
            Fail(sizeAt, "the resource header gives the form " + std::to_string(size) +
                             " bytes, but only " + std::to_string(data_.size() - pos_) +
                             " follow (the file is truncated)");
        }
        streamStart_ = pos_;
        end_ = pos_ + static_cast<std::size_t>(size);
        sized_ = true;
    }

    // Names by the Unicode rule, as the designer's newer versions write them (FormIdentifiers.h).
    std::string Name(std::string_view what, bool dotted = false) {
        const std::size_t at = pos_;
        std::string name = ShortString();
        if (const std::string why = WhyNoName(name, TNameRule::Unicode, dotted); !why.empty()) {
            Fail(at, Describe(what, name) + " is no identifier: " + why);
        }
        return name;
    }

    [[noreturn]] void Fail(std::size_t at, const std::string& message) const {
        throw EFilerError(fileName_, FormPlace::AtOffset(at), message);
    }

    // pos_ never passes end_: every step past a byte first asks for it here.
    void Need(std::size_t count) const {
        if (end_ - pos_ < count) {
            if (end_ < data_.size()) {
                Fail(end_, "the form goes on past the " + std::to_string(end_ - streamStart_) +
                               " bytes that the resource header gives its stream");
            }
            Fail(end_, "unexpected end of data (the file is truncated)");
        }
    }

    std::uint8_t Peek() const {
        Need(1);
        return static_cast<std::uint8_t>(data_[pos_]);
    }

    std::uint8_t Byte() {
        const std::uint8_t b = Peek();
        ++pos_;
        return b;
    }

    std::uint64_t Unsigned(int bytes) {
        Need(static_cast<std::size_t>(bytes));
        std::uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) {
            v = (v << 8) | static_cast<std::uint8_t>(data_[pos_ + static_cast<std::size_t>(i)]);
        }
        pos_ += static_cast<std::size_t>(bytes);
        return v;
    }

    std::int64_t Signed(int bytes) {
        const std::uint64_t v = Unsigned(bytes);
        const int bits = bytes * 8;
        if (bits < 64 && (v & (1ull << (bits - 1))) != 0) {
            return static_cast<std::int64_t>(v | (~0ull << bits));
        }
        return static_cast<std::int64_t>(v);
    }

    std::string Bytes(std::size_t count) {
        Need(count);
        std::string s(data_.substr(pos_, count));
        pos_ += count;
        return s;
    }

    std::string ShortString() { return Bytes(Byte()); }

    std::size_t Length() {
        const std::size_t at = pos_;
        const std::int64_t n = Signed(4);
        if (n < 0) {
            Fail(at, "corrupt length " + std::to_string(n));
        }
        if (static_cast<std::uint64_t>(n) > kMaxFormValueLength) {
            Fail(at, "a value of " + std::to_string(n) + " bytes, more than the " +
                         std::to_string(kMaxFormValueLength) + " a form value may hold");
        }
        return static_cast<std::size_t>(n);
    }

    bool AtIntegerTag() const {
        const auto t = static_cast<TValueType>(Peek());
        return t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32 ||
               t == TValueType::vaInt64;
    }

    FormObject Object() {
        const NestingGuard guard(depth_, fileName_, FormPlace::AtOffset(pos_));
        FormObject obj;
        obj.Place = FormPlace::AtOffset(pos_);
        std::uint8_t flags = 0;
        if ((Peek() & 0xF0) == 0xF0) {
            const std::size_t at = pos_;
            flags = Byte() & 0x0F;
            if ((flags & ~(ffInherited | ffChildPos | ffInline)) != 0) {
                Fail(at, "invalid object flags");
            }
            if ((flags & ffChildPos) != 0) {
                const std::size_t valueAt = pos_;
                if (!AtIntegerTag()) {
                    Fail(valueAt, "the child position is not an integer");
                }
                const std::int64_t v = Value().As<FormValue::Integer>().Value;
                if (v < std::numeric_limits<std::int32_t>::min() ||
                    v > std::numeric_limits<std::int32_t>::max()) {
                    Fail(valueAt, "child position out of range");
                }
                obj.ChildPos = static_cast<std::int32_t>(v);
            }
        }
        obj.Kind = (flags & ffInherited) != 0 ? FormObject::TKind::Inherited
                   : (flags & ffInline) != 0  ? FormObject::TKind::Inline
                                              : FormObject::TKind::Object;
        if (Peek() == 0) {
            Fail(pos_, "an object without a class name");
        }
        obj.ClassName = Name("the class name");
        if (Peek() != 0) {
            obj.Name = Name("the object name");
        } else {
            ++pos_;  // an object without a name
        }
        while (Peek() != 0) {
            obj.Properties.push_back(Property());
        }
        ++pos_;
        while (Peek() != 0) {
            obj.Children.push_back(Object());
        }
        ++pos_;
        return obj;
    }

    FormProperty Property() {
        FormProperty p;
        p.Place = FormPlace::AtOffset(pos_);
        p.Name = Name("the property name", true);
        p.Value = Value();
        return p;
    }

    FormValue Value() {
        const NestingGuard guard(depth_, fileName_, FormPlace::AtOffset(pos_));
        const std::size_t at = pos_;
        const std::uint8_t tag = Byte();
        using V = TValueType;
        using K = FormValue::TKind;
        switch (static_cast<V>(tag)) {
            case V::vaNull:
                return FormValue::MakeNull();
            case V::vaNil:
                return FormValue::MakeNil();
            case V::vaFalse:
                return FormValue::MakeBoolean(false);
            case V::vaTrue:
                return FormValue::MakeBoolean(true);
            case V::vaInt8:
                return FormValue::MakeInteger(Signed(1));
            case V::vaInt16:
                return FormValue::MakeInteger(Signed(2));
            case V::vaInt32:
                return FormValue::MakeInteger(Signed(4));
            case V::vaInt64:
                return FormValue::MakeInteger(Signed(8));
            case V::vaExtended: {
                Need(10);
                TExtendedBytes e{};
                for (std::size_t i = 0; i < e.size(); ++i)
                    e[i] = static_cast<std::uint8_t>(data_[pos_ + i]);
                pos_ += e.size();
                return FormValue::MakeExtended(e);
            }
            case V::vaSingle:
                return {FormValue::Single{static_cast<std::uint32_t>(Unsigned(4))}};
            case V::vaDate:
                return {FormValue::Date{Unsigned(8)}};
            case V::vaCurrency:
                return FormValue::MakeCurrency(Signed(8));
            case V::vaString:
                return FormValue::MakeString(ShortString());
            case V::vaLString:
                return FormValue::MakeString(Bytes(Length()));
            case V::vaUTF8String:
                return FormValue::MakeString(Bytes(Length()), K::UTF8String);
            case V::vaWString: {
                const std::size_t countAt = pos_;
                const std::size_t count = Length();
                if (count > kMaxFormValueLength / 2) {
                    Fail(countAt, "a wide string of " + std::to_string(count) +
                                      " characters, more than a form value may hold");
                }
                Need(2 * count);
                std::vector<std::uint16_t> units(count);
                for (std::size_t i = 0; i < count; ++i)
                    units[i] = static_cast<std::uint16_t>(Unsigned(2));
                return FormValue::MakeString(CodePointsToUtf8(Utf16ToCodePoints(units)),
                                             K::WString);
            }
            case V::vaIdent: {
                std::string name = ShortString();
                if (name.empty()) {
                    Fail(at, "an empty identifier");
                }
                return FormValue::MakeIdent(std::move(name));
            }
            case V::vaBinary: {
                const std::size_t n = Length();
                const std::string bytes = Bytes(n);
                return FormValue::MakeBinary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            }
            case V::vaSet: {
                std::vector<std::string> names;
                for (std::string name = ShortString(); !name.empty(); name = ShortString()) {
                    names.push_back(std::move(name));
                }
                return FormValue::MakeSet(std::move(names));
            }
            case V::vaList: {
                std::vector<FormValue> items;
                while (Peek() != 0) {
                    items.push_back(Value());
                }
                ++pos_;
                return FormValue::MakeList(std::move(items));
            }
            case V::vaCollection: {
                std::vector<FormCollectionItem> items;
                while (Peek() != 0) {
                    FormCollectionItem item;
                    item.Place = FormPlace::AtOffset(pos_);
                    if (AtIntegerTag()) {
                        item.Order = Value().As<FormValue::Integer>().Value;
                    }
                    const std::size_t listAt = pos_;
                    if (Byte() != static_cast<std::uint8_t>(V::vaList)) {
                        Fail(listAt, "a collection item does not start with a property list");
                    }
                    while (Peek() != 0) {
                        item.Properties.push_back(Property());
                    }
                    ++pos_;
                    items.push_back(std::move(item));
                }
                ++pos_;
                return FormValue::MakeCollection(std::move(items));
            }
        }
        Fail(at, "invalid value type " + std::to_string(tag));
    }

    std::string_view data_;
    const std::string& fileName_;
    std::size_t pos_ = 0;
    // Where the stream starts and ends: the data's end, unless a resource header sizes it.
    std::size_t streamStart_ = 0;
    std::size_t end_ = data_.size();
    bool sized_ = false;
    int depth_ = 0;
};

class BinaryWriter {
public:
    explicit BinaryWriter(const std::string& fileName) : fileName_(fileName) {}

    std::string Write(const FormObject& root, TBinaryLayout layout) {
        out_.append(kSignature);
        Object(root);
        if (layout == TBinaryLayout::Stream) {
            return std::move(out_);
        }
        std::string file(kResourceStart);
        for (char c : root.ClassName) {
            file += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
        file += '\0';
        file += static_cast<char>(kResourceFlags[0]);
        file += static_cast<char>(kResourceFlags[1]);
        const std::uint64_t size = out_.size();
        for (int i = 0; i < 4; ++i)
            file += static_cast<char>(static_cast<std::uint8_t>(size >> (8 * i)));
        return file + out_;
    }

private:
    // Names the object and the property the value belongs to.
    [[noreturn]] void Fail(const std::string& message) const {
        ThrowWriterError(fileName_, objects_, properties_, message);
    }

    void Byte(std::uint8_t b) { out_ += static_cast<char>(b); }
    void Tag(TValueType t) { Byte(static_cast<std::uint8_t>(t)); }

    void Little(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            Byte(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }

    // A name the reader reads back: by the Unicode rule, in UTF-8.
    void Name(const std::string& name, const char* what, bool dotted = false) {
        if (const std::string why = WhyNoName(name, TNameRule::Unicode, dotted); !why.empty()) {
            Fail(Describe(what, name) + " is no identifier: " + why);
        }
        ShortString(name, what);
    }

    void ShortString(const std::string& s, const char* what) {
        if (s.size() > 255) {
            Fail(std::string(what) + " '" + s.substr(0, 32) + "...' is longer than 255 bytes");
        }
        Byte(static_cast<std::uint8_t>(s.size()));
        out_ += s;
    }

    void Length(std::size_t n) {
        if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            Fail("a value longer than 2 GB");
        }
        Little(n, 4);
    }

    void Integer(std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        if (v >= -128 && v <= 127) {
            Tag(TValueType::vaInt8);
            Little(u, 1);
        } else if (v >= -32768 && v <= 32767) {
            Tag(TValueType::vaInt16);
            Little(u, 2);
        } else if (v >= std::numeric_limits<std::int32_t>::min() &&
                   v <= std::numeric_limits<std::int32_t>::max()) {
            Tag(TValueType::vaInt32);
            Little(u, 4);
        } else {
            Tag(TValueType::vaInt64);
            Little(u, 8);
        }
    }

    void Object(const FormObject& obj) {
        objects_.push_back(obj.Name.empty() ? obj.ClassName : obj.Name + ": " + obj.ClassName);
        std::uint8_t flags = 0;
        if (obj.Kind == FormObject::TKind::Inherited) flags |= ffInherited;
        if (obj.Kind == FormObject::TKind::Inline) flags |= ffInline;
        if (obj.ChildPos) flags |= ffChildPos;
        // A class name of 240 bytes or more starts with a byte that reads as the flags' prefix:
        // then the prefix goes first even without flags, as the reader takes it.
        if (flags != 0 || obj.ClassName.size() >= 0xF0) {
            Byte(static_cast<std::uint8_t>(0xF0 | flags));
            if (obj.ChildPos) {
                Integer(*obj.ChildPos);
            }
        }
        if (obj.ClassName.empty()) {
            Fail("an object without a class name");
        }
        Name(obj.ClassName, "class name");
        if (obj.Name.empty()) {
            Byte(0);
        } else {
            Name(obj.Name, "object name");
        }
        Properties(obj.Properties);
        for (const FormObject& child : obj.Children) {
            Object(child);
        }
        Byte(0);
        objects_.pop_back();
    }

    void Properties(const std::vector<FormProperty>& props) {
        for (const FormProperty& p : props) {
            properties_.push_back(p.Name);
            if (p.Name.empty()) {
                Fail("a property without a name");
            }
            Name(p.Name, "property name", true);
            std::visit([&](const auto& v) { Write(v); }, p.Value.V);
            properties_.pop_back();
        }
        Byte(0);
    }

    void Value(const FormValue& v) {
        std::visit([&](const auto& x) { Write(x); }, v.V);
    }

    using V = TValueType;

    void Write(const FormValue::Null&) { Tag(V::vaNull); }
    void Write(const FormValue::Nil&) { Tag(V::vaNil); }
    void Write(const FormValue::Boolean& v) { Tag(v.Value ? V::vaTrue : V::vaFalse); }
    void Write(const FormValue::Integer& v) { Integer(v.Value); }

    void Write(const FormValue::Extended& v) {
        Tag(V::vaExtended);
        for (std::uint8_t b : v.Bytes) Byte(b);
    }

    void Write(const FormValue::Single& v) {
        Tag(V::vaSingle);
        Little(v.Bits, 4);
    }

    void Write(const FormValue::Date& v) {
        Tag(V::vaDate);
        Little(v.Bits, 8);
    }

    void Write(const FormValue::Currency& v) {
        Tag(V::vaCurrency);
        Little(static_cast<std::uint64_t>(v.Raw), 8);
    }

    void Write(const FormValue::String& v) {
        if (v.Bytes.size() <= 255) {
            Tag(V::vaString);
            ShortString(v.Bytes, "string");
        } else {
            Tag(V::vaLString);
            Length(v.Bytes.size());
            out_ += v.Bytes;
        }
    }

    void Write(const FormValue::UTF8String& v) {
        Tag(V::vaUTF8String);
        Length(v.Utf8.size());
        out_ += v.Utf8;
    }

    void Write(const FormValue::WString& v) {
        std::vector<std::uint16_t> units;
        try {
            units = CodePointsToUtf16(Utf8ToCodePoints(v.Utf8));
        } catch (const EInvalidText& e) {
            Fail(std::string("a wide string that is not valid UTF-8: ") + e.what());
        }
        Tag(V::vaWString);
        Length(units.size());
        for (std::uint16_t u : units) Little(u, 2);
    }

    void Write(const FormValue::Ident& v) {
        if (v.Name.empty()) {
            Fail("an empty identifier");
        }
        Tag(V::vaIdent);
        ShortString(v.Name, "identifier");
    }

    void Write(const FormValue::Set& v) {
        Tag(V::vaSet);
        for (const std::string& name : v.Names) {
            if (name.empty()) {
                Fail("an empty set element");
            }
            ShortString(name, "set element");
        }
        Byte(0);
    }

    void Write(const FormValue::List& v) {
        Tag(V::vaList);
        for (const FormValue& item : v.Items) {
            // Null's tag is the byte that ends a list: read back, the list would end there.
            if (item.Kind() == FormValue::TKind::Null) {
                Fail("a Null in a list, which the binary form cannot hold (its tag ends the list)");
            }
            Value(item);
        }
        Byte(0);
    }

    void Write(const FormValue::Collection& v) {
        Tag(V::vaCollection);
        for (const FormCollectionItem& item : v.Items) {
            if (item.Order) {
                Integer(*item.Order);
            }
            Tag(V::vaList);
            Properties(item.Properties);
        }
        Byte(0);
    }

    void Write(const FormValue::Binary& v) {
        Tag(V::vaBinary);
        Length(v.Bytes.size());
        out_.append(reinterpret_cast<const char*>(v.Bytes.data()), v.Bytes.size());
    }

    const std::string& fileName_;
    std::string out_;
    std::vector<std::string> objects_;
    std::vector<std::string> properties_;
};

}  // namespace

bool IsBinaryForm(std::string_view data) {
    return data.substr(0, kSignature.size()) == kSignature ||
           data.substr(0, kResourceStart.size()) == kResourceStart || HasLineEndDamage(data);
}

bool HasLineEndDamage(std::string_view data) {
    return data.substr(0, kDamagedResourceStart.size()) == kDamagedResourceStart;
}

std::string LineEndDamageMessage() {
    return "a binary form file damaged by a conversion of line ends: its resource header starts "
           "FF 0D 0A where the designer writes FF 0A, and every byte 0A of the form has become "
           "0D 0A the same way (version control does this to a file it takes for text); take "
           "the file again from where it was kept as binary";
}

FormTree ParseBinaryForm(std::string_view data, const std::string& fileName) {
    return BinaryReader(data, fileName).Parse();
}

std::string WriteBinaryForm(const FormTree& tree, TBinaryLayout layout) {
    return BinaryWriter(tree.FileName).Write(tree.Root, layout);
}

}  // namespace platform::vcl
