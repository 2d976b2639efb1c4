// The text form's parser: tokens to the form tree. How strings become characters is the rule
// of FormCharacters.h.

#include <framework/vcl/TextForm.h>

#include <framework/codepage/FormCodePage.h>
#include <framework/vcl/FormIdentifiers.h>
#include <framework/vcl/FormLimits.h>
#include <framework/vcl/TextFormLexer.h>
#include <framework/vcl/TypInfo.h>
#include <framework/vcl/WideText.h>

#include <bit>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace platform::vcl {

namespace {

using textform::Lexer;
using textform::StringPiece;
using textform::Token;
using textform::TTok;

// A high surrogate followed by a low one is one character.
std::vector<std::uint32_t> JoinSurrogatePairs(const std::vector<std::uint32_t>& points) {
    std::vector<std::uint32_t> out;
    out.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::uint32_t p = points[i];
        if (p >= 0xD800 && p < 0xDC00 && i + 1 < points.size() && points[i + 1] >= 0xDC00 &&
            points[i + 1] < 0xE000) {
            out.push_back(0x10000 + ((p - 0xD800) << 10) + (points[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(p);
        }
    }
    return out;
}

// A decimal number as the text holds it ("-12.5e3"), in the C locale's form.
std::string InLocale(std::string text) {
    const char point = *std::localeconv()->decimal_point;
    for (char& c : text) {
        if (c == '.') c = point;
    }
    return text;
}

// The currency's raw value (ten-thousandths) that the text spells, exactly, rounded half to
// even where it has digits below one ten-thousandth; null beyond 64 bits.
std::optional<std::int64_t> ParseCurrency(std::string_view text) {
    bool negative = false;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    std::string digits;
    long long exponent = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digits += text[i];
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            digits += text[i];
            --exponent;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        long long e = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (e < 100000) e = e * 10 + (text[i] - '0');
        }
        exponent += expNegative ? -e : e;
    }
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return 0;
    digits.erase(0, firstNonZero);
    // digits × 10^exponent: the whole part, and what falls below it.
    std::string whole = digits;
    std::string dropped;
    if (exponent >= 0) {
        if (exponent > 20) return std::nullopt;
        whole.append(static_cast<std::size_t>(exponent), '0');
    } else {
        const auto cut = static_cast<std::size_t>(-exponent);
        if (cut >= whole.size()) {
            dropped = std::string(cut - whole.size(), '0') + whole;
            whole.clear();
        } else {
            dropped = whole.substr(whole.size() - cut);
            whole.erase(whole.size() - cut);
        }
    }
    const std::uint64_t limit = negative ? (1ull << 63) : (1ull << 63) - 1;
    std::uint64_t magnitude = 0;
    for (char c : whole) {
        const auto d = static_cast<std::uint64_t>(c - '0');
        if (magnitude > (limit - d) / 10) return std::nullopt;
        magnitude = magnitude * 10 + d;
    }
    if (!dropped.empty() && dropped[0] >= '5') {
        const bool tie =
            dropped[0] == '5' && dropped.find_first_not_of('0', 1) == std::string::npos;
        if (!tie || (magnitude & 1) != 0) {
            if (magnitude == limit) return std::nullopt;
            ++magnitude;
        }
    }
    return negative ? static_cast<std::int64_t>(0 - magnitude)
                    : static_cast<std::int64_t>(magnitude);
}

class Parser {
public:
    Parser(std::string_view text, const std::string& fileName)
        : lexer_(text, fileName), fileName_(fileName) {
        Advance();
    }

    FormTree Parse() {
        FormTree tree;
        tree.FileName = fileName_;
        if (!AtObjectKeyword()) {
            Fail("expected 'object', 'inherited' or 'inline'" + Found());
        }
        tree.Root = Object();
        if (tok_.Kind != TTok::Eof) {
            Fail("unexpected text after the end of the root object");
        }
        return tree;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const { lexer_.Fail(tok_.Place(), message); }

    void Advance() { tok_ = lexer_.Next(); }

    void Expect(char c) {
        if (!tok_.Is(c)) {
            Fail(std::string("expected '") + c + "'" + Found());
        }
        Advance();
    }

    std::string Found() const {
        switch (tok_.Kind) {
            case TTok::Eof:
                return " but the file ends";
            case TTok::Ident:
                return " but found '" + ShownName(tok_.Text) + "'";
            case TTok::Char:
                return " but found '" + tok_.Text + "'";
            default:
                return " but found a value";
        }
    }

    std::string Ident(const char* what) {
        if (tok_.Kind != TTok::Ident) {
            Fail(std::string("expected ") + what + Found());
        }
        std::string name = tok_.Text;
        Advance();
        return name;
    }

    std::string DottedName(const char* what) {
        std::string name = Ident(what);
        while (tok_.Is('.')) {
            Advance();
            name += '.';
            name += Ident(what);
        }
        return name;
    }

    bool AtObjectKeyword() const {
        return tok_.IsWord("object") || tok_.IsWord("inherited") || tok_.IsWord("inline");
    }

    std::int64_t IntegerToken(const char* what) {
        if (tok_.Kind != TTok::Integer) {
            Fail(std::string("expected ") + what + Found());
        }
        const std::int64_t v = tok_.Int;
        Advance();
        return v;
    }

    FormObject Object() {
        const NestingGuard guard(depth_, fileName_, tok_.Place());
        FormObject obj;
        obj.Place = tok_.Place();
        obj.Kind = tok_.IsWord("inherited") ? FormObject::TKind::Inherited
                   : tok_.IsWord("inline")  ? FormObject::TKind::Inline
                                            : FormObject::TKind::Object;
        Advance();
        std::string first = Ident("an object name or class name");
        if (tok_.Is(':')) {
            Advance();
            obj.Name = std::move(first);
            obj.ClassName = Ident("a class name");
        } else {
            obj.ClassName = std::move(first);
        }
        if (tok_.Is('[')) {
            Advance();
            const std::int64_t pos = IntegerToken("a child position");
            if (pos < std::numeric_limits<std::int32_t>::min() ||
                pos > std::numeric_limits<std::int32_t>::max()) {
                Fail("child position out of range");
            }
            obj.ChildPos = static_cast<std::int32_t>(pos);
            Expect(']');
        }
        while (tok_.Kind == TTok::Ident && !AtObjectKeyword() && !tok_.IsWord("end")) {
            obj.Properties.push_back(Property());
        }
        while (AtObjectKeyword()) {
            obj.Children.push_back(Object());
        }
        if (tok_.Kind == TTok::Eof) {
            // Where the file ends is where the 'end' is missing; the message names the object.
            const std::string title =
                ShownName(obj.Name.empty() ? obj.ClassName : obj.Name + ": " + obj.ClassName);
            Fail("object " + title + " (" + obj.Place.Describe() +
                 ") has no 'end': the file ends first");
        }
        if (!tok_.IsWord("end")) {
            Fail("expected a property, an object or 'end'" + Found());
        }
        Advance();
        return obj;
    }

    FormProperty Property() {
        FormProperty p;
        p.Place = tok_.Place();
        p.Name = DottedName("a property name");
        // A missing value is named where it should stand, just after the '=', not at whatever
        // comes next (the next line's property or 'end').
        const FormPlace missing = FormPlace::AtLine(tok_.Line, tok_.Column + 1);
        Expect('=');
        if (tok_.IsWord("end") || AtObjectKeyword() || tok_.Kind == TTok::Eof) {
            lexer_.Fail(missing, "expected a value for '" + ShownName(p.Name) + "'" + Found());
        }
        const bool identifier = tok_.Kind == TTok::Ident;
        const std::string first = identifier ? tok_.Text : std::string();
        p.Value = Value();
        // An identifier followed by '=' is the next property's name.
        if (identifier && tok_.Is('=')) {
            lexer_.Fail(missing, "expected a value for '" + ShownName(p.Name) + "' but found '" +
                                     ShownName(first) + "'");
        }
        return p;
    }

    FormValue Value() {
        const NestingGuard guard(depth_, fileName_, tok_.Place());
        switch (tok_.Kind) {
            case TTok::Integer: {
                const std::int64_t i = tok_.Int;
                Advance();
                return FormValue::MakeInteger(i);
            }
            case TTok::Float: {
                const Token t = tok_;
                Advance();
                return FloatValue(t);
            }
            case TTok::String:
                return StringValue();
            case TTok::Binary: {
                if (tok_.Bytes.size() > kMaxFormValueLength) {
                    Fail("binary data longer than the " + std::to_string(kMaxFormValueLength) +
                         " bytes a form value may hold");
                }
                std::vector<std::uint8_t> bytes = std::move(tok_.Bytes);
                Advance();
                return FormValue::MakeBinary(std::move(bytes));
            }
            case TTok::Ident: {
                const std::string name = DottedName("an identifier");
                if (detail::SameText(name, "True")) return FormValue::MakeBoolean(true);
                if (detail::SameText(name, "False")) return FormValue::MakeBoolean(false);
                if (detail::SameText(name, "nil")) return FormValue::MakeNil();
                if (detail::SameText(name, "Null")) return FormValue::MakeNull();
                return FormValue::MakeIdent(name);
            }
            case TTok::Char:
                if (tok_.Is('[')) return SetValue();
                if (tok_.Is('(')) return ListValue();
                if (tok_.Is('<')) return CollectionValue();
                break;
            case TTok::Eof:
                break;
        }
        Fail("expected a value" + Found());
    }

    // Each kind is read in its own precision: an extended in the extended's, a single as a
    // float (not a double then cast), a currency exactly.
    FormValue FloatValue(const Token& t) const {
        const std::string& number = t.Text;
        switch (t.Suffix) {
            case 's': {
                errno = 0;
                const std::string local = InLocale(number);
                const float v = std::strtof(local.c_str(), nullptr);
                if (std::isinf(v)) lexer_.Fail(t.Place(), "single out of range: " + number);
                return {FormValue::Single{std::bit_cast<std::uint32_t>(v)}};
            }
            case 'd': {
                const std::string local = InLocale(number);
                const double v = std::strtod(local.c_str(), nullptr);
                if (std::isinf(v)) lexer_.Fail(t.Place(), "date out of range: " + number);
                return {FormValue::Date{std::bit_cast<std::uint64_t>(v)}};
            }
            case 'c': {
                const std::optional<std::int64_t> raw = ParseCurrency(number);
                if (!raw) lexer_.Fail(t.Place(), "currency out of range: " + number);
                return FormValue::MakeCurrency(*raw);
            }
            default: {
                const std::optional<TExtendedBytes> e = ParseExtended(number);
                if (!e) lexer_.Fail(t.Place(), "floating-point number out of range: " + number);
                return FormValue::MakeExtended(*e);
            }
        }
    }

    FormValue StringValue() {
        const FormPlace place = tok_.Place();
        std::vector<StringPiece> pieces = std::move(tok_.Pieces);
        Advance();
        while (tok_.Is('+')) {
            Advance();
            if (tok_.Kind != TTok::String) {
                Fail("expected a string after '+'" + Found());
            }
            for (StringPiece& piece : tok_.Pieces) pieces.push_back(std::move(piece));
            Advance();
        }
        std::size_t length = 0;
        for (const StringPiece& piece : pieces) length += piece.IsCode ? 1 : piece.Run.size();
        if (length > kMaxFormValueLength) {
            lexer_.Fail(place, "a string longer than the " + std::to_string(kMaxFormValueLength) +
                                   " bytes a form value may hold");
        }
        return lexer_.IsUtf8() ? Utf8FileString(pieces, place) : AnsiFileString(pieces);
    }

    // Without the mark: codes up to 255 and the quoted bytes are an 8-bit string; a code above
    // 255 makes it wide, its codes Unicode and its quoted bytes the code page's characters.
    static FormValue AnsiFileString(const std::vector<StringPiece>& pieces) {
        bool wide = false;
        for (const StringPiece& piece : pieces) wide = wide || (piece.IsCode && piece.Code > 0xFF);
        if (!wide) {
            std::string bytes;
            for (const StringPiece& piece : pieces) {
                if (piece.IsCode) {
                    bytes += static_cast<char>(static_cast<unsigned char>(piece.Code));
                } else {
                    bytes += piece.Run;
                }
            }
            return FormValue::MakeString(std::move(bytes));
        }
        std::vector<std::uint32_t> points;
        for (const StringPiece& piece : pieces) {
            if (piece.IsCode) {
                points.push_back(piece.Code);
            } else {
                for (char32_t c : codepage::AnsiToCharacters(piece.Run)) points.push_back(c);
            }
        }
        return FormValue::MakeString(CodePointsToUtf8(JoinSurrogatePairs(points)),
                                     FormValue::TKind::WString);
    }

    // With the mark every string is Unicode: one of plain ASCII stays an 8-bit string.
    FormValue Utf8FileString(const std::vector<StringPiece>& pieces, FormPlace place) const {
        std::vector<std::uint32_t> points;
        for (const StringPiece& piece : pieces) {
            if (piece.IsCode) {
                points.push_back(piece.Code);
                continue;
            }
            try {
                for (std::uint32_t p : Utf8ToCodePoints(piece.Run)) points.push_back(p);
            } catch (const EInvalidText& e) {
                lexer_.Fail(place,
                            std::string("a string in a UTF-8 file that is not UTF-8: ") + e.what());
            }
        }
        bool ascii = true;
        for (std::uint32_t p : points) ascii = ascii && p < 0x80;
        if (ascii) {
            return FormValue::MakeString(std::string(points.begin(), points.end()));
        }
        return FormValue::MakeString(CodePointsToUtf8(JoinSurrogatePairs(points)),
                                     FormValue::TKind::WString);
    }

    // Elements are identifiers, or numbers for a set of a numeric range.
    std::string SetElement() {
        if (tok_.Kind == TTok::Integer) {
            const std::int64_t v = tok_.Int;
            Advance();
            return std::to_string(v);
        }
        return Ident("a set element");
    }

    FormValue SetValue() {
        Advance();
        std::vector<std::string> names;
        if (!tok_.Is(']')) {
            names.push_back(SetElement());
            while (tok_.Is(',')) {
                Advance();
                names.push_back(SetElement());
            }
        }
        Expect(']');
        return FormValue::MakeSet(std::move(names));
    }

    FormValue ListValue() {
        const FormPlace open = tok_.Place();
        Advance();
        std::vector<FormValue> items;
        while (!tok_.Is(')')) {
            if (tok_.Kind == TTok::Eof) {
                Fail("the file ends in the list opened at " + open.Describe() +
                     " (its closing ')' is missing)");
            }
            items.push_back(Value());
        }
        Advance();
        return FormValue::MakeList(std::move(items));
    }

    FormValue CollectionValue() {
        const FormPlace open = tok_.Place();
        Advance();
        std::vector<FormCollectionItem> items;
        while (!tok_.Is('>')) {
            if (tok_.Kind == TTok::Eof) {
                Fail("the file ends in the collection opened at " + open.Describe() +
                     " (its closing '>' is missing)");
            }
            if (!tok_.IsWord("item")) {
                Fail("expected 'item' or '>'" + Found());
            }
            FormCollectionItem item;
            item.Place = tok_.Place();
            Advance();
            if (tok_.Is('[')) {
                Advance();
                item.Order = IntegerToken("an item order");
                Expect(']');
            }
            while (tok_.Kind == TTok::Ident && !tok_.IsWord("end")) {
                item.Properties.push_back(Property());
            }
            if (tok_.Kind == TTok::Eof) {
                Fail("the collection item at " + item.Place.Describe() +
                     " has no 'end': the file ends first");
            }
            if (!tok_.IsWord("end")) {
                Fail("expected a property or 'end'" + Found());
            }
            Advance();
            items.push_back(std::move(item));
        }
        Advance();
        return FormValue::MakeCollection(std::move(items));
    }

    Lexer lexer_;
    const std::string& fileName_;
    Token tok_;
    int depth_ = 0;
};

}  // namespace

FormTree ParseTextForm(std::string_view text, const std::string& fileName) {
    return Parser(text, fileName).Parse();
}

}  // namespace platform::vcl
