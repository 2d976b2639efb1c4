/*
 * Converts between the text of a form file and a FormTree, in both directions. Reading runs text
 * through a lexer into a recursive-descent parser that looks one token ahead: each parser method
 * starts with its first token already current and leaves the token after its construct current.
 * Writing walks the tree depth first and appends to a single output string, with two spaces of
 * indentation for each level. Failures on both sides leave as EFilerError with the file name;
 * those from reading also carry a line. The two free functions at the end build a parser or writer
 * for one call, so no state survives between calls.
 */
#include <platform/vcl/TextForm.h>

#include <platform/vcl/TypInfo.h>
#include <platform/vcl/WideText.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace platform::vcl {

namespace {

// ---- Lexer ------------------------------------------------------------------------------------

enum class TTok : std::uint8_t { Eof, Ident, Integer, Float, String, Binary, Char };

// One lexical unit. Kind decides which of the other fields hold something; the rest keep their
// defaults. A default token is Eof, which is what the lexer returns at the end of the text.
struct Token {
    TTok Kind = TTok::Eof;
    std::string Text;                  // Ident; the char of Char
    std::int64_t Int = 0;              // Integer
    double Float = 0.0;                // Float
    char Suffix = 0;                   // Float: 0, 's', 'c' or 'd'
    std::vector<std::uint32_t> Units;  // String: bytes or code points
    std::vector<std::uint8_t> Bytes;   // Binary
    // The line where the token starts, so an error about a value that spans several lines points
    // at its beginning.
    std::size_t Line = 1;

    // Tests Kind as well as the text, so a bracket inside a quoted string or an identifier of one
    // letter is not mistaken for punctuation.
    bool Is(char c) const { return Kind == TTok::Char && Text.size() == 1 && Text[0] == c; }
    bool IsWord(std::string_view word) const {
        return Kind == TTok::Ident && detail::SameText(Text, word);
    }
};

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

// Returns 0 to 15, or -1 for a character that is no hex digit; the callers use the negative result
// to find where a run of digits stops.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Splits the text into tokens on demand, moving pos_ forward only. It holds a view of the text and
// a reference to the file name, so both must outlive it.
class Lexer {
public:
    Lexer(std::string_view text, const std::string& fileName) : text_(text), fileName_(fileName) {}

    [[noreturn]] void Fail(std::size_t line, const std::string& message) const {
        throw EFilerError(fileName_, FormPlace::AtLine(line), message);
    }

    // The first character after white space picks the token's kind, and the helper for that kind
    // consumes the rest. At the end of the text pos_ stays put, so further calls keep returning
    // Eof.
    Token Next() {
        SkipSpace();
        Token t;
        t.Line = line_;
        if (pos_ >= text_.size()) {
            return t;
        }
        const char c = text_[pos_];
        if (IsIdentStart(c)) {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
            t.Kind = TTok::Ident;
            t.Text = std::string(text_.substr(start, pos_ - start));
        } else if (IsDigit(c) || c == '$' || c == '-') {
            Number(t);
        } else if (c == '\'' || c == '#') {
            String(t);
        } else if (c == '{') {
            // Control characters and bytes from 0x7F up are refused only here, between tokens; a
            // quoted string takes such bytes, apart from line ends, as they are.
            Binary(t);
        } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            Fail(line_, "invalid character #" + std::to_string(static_cast<unsigned char>(c)));
        } else {
            // Any other printable character becomes a token of its own, even one the grammar has
            // no use for. The parser rejects it where it does not fit.
            ++pos_;
            t.Kind = TTok::Char;
            t.Text = std::string(1, c);
        }
        return t;
    }

private:
    void SkipSpace() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // Only the line feed counts, so a CR LF pair advances the line number once.
            if (c == '\n') {
                ++line_;
            } else if (c != ' ' && c != '\t' && c != '\r' && c != '\f') {
                break;
            }
            ++pos_;
        }
    }

    // Reads an optional '-', then either '$' with hex digits or a decimal number with optional
    // fraction, exponent and suffix letter. A fraction, an exponent or a suffix makes it a Float;
    // without them it is an Integer.
    void Number(Token& t) {
        const std::size_t start = pos_;
        const bool negative = text_[pos_] == '-';
        if (negative) ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '$') {
            ++pos_;
            std::uint64_t v = 0;
            std::size_t digits = 0;
            for (; pos_ < text_.size() && HexDigit(text_[pos_]) >= 0; ++pos_, ++digits) {
                // Tested before the shift: once any of the top four bits is set, another digit
                // would push it out. Leading zeros may therefore make the number longer than
                // sixteen digits.
                if (v > (std::numeric_limits<std::uint64_t>::max() >> 4)) {
                    Fail(line_, "number out of range");
                }
                v = (v << 4) | static_cast<std::uint64_t>(HexDigit(text_[pos_]));
            }
            if (digits == 0) {
                Fail(line_, "a hexadecimal number without digits");
            }
            // Sixteen hex digits may spell any 64-bit pattern, as the host reads them.
            t.Kind = TTok::Integer;
            // Negating the unsigned value wraps and avoids signed overflow: -$FF gives -255, while
            // $FFFFFFFFFFFFFFFF without a sign gives -1.
            t.Int = static_cast<std::int64_t>(negative ? (0 - v) : v);
            // A magnitude of exactly 2^63 is let through, because its negative is the smallest
            // 64-bit integer.
            if (negative && v > (1ull << 63)) Fail(line_, "number out of range");
            CheckNumberEnd();
            return;
        }
        if (pos_ >= text_.size() || !IsDigit(text_[pos_])) {
            Fail(line_, "'-' without a number");
        }
        bool isFloat = false;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        // The point belongs to the number only if a digit follows. In "1." it is left unread, and
        // CheckNumberEnd then rejects the number.
        if (pos_ + 1 < text_.size() && text_[pos_] == '.' && IsDigit(text_[pos_ + 1])) {
            isFloat = true;
            ++pos_;
            while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            // Looks ahead with p and moves pos_ only when a digit is found after the 'e' and its
            // optional sign. "1e+" thus keeps its 'e' unread and fails in CheckNumberEnd.
            std::size_t p = pos_ + 1;
            if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
            if (p < text_.size() && IsDigit(text_[p])) {
                isFloat = true;
                pos_ = p;
                while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
            }
        }
        // Taken before the suffix is read, so the conversion below sees the sign and digits but
        // not the letter.
        const std::string_view digits = text_.substr(start, pos_ - start);
        if (pos_ < text_.size()) {
            const char s = text_[pos_];
            if (s == 's' || s == 'S' || s == 'c' || s == 'C' || s == 'd' || s == 'D') {
                // Setting bit 0x20 turns the upper-case letter into lower case, so the parser has
                // to compare with 's', 'c' and 'd' only. A suffix makes even whole digits a Float:
                // 15000c arrives as 15000.0 with suffix 'c'.
                t.Suffix = static_cast<char>(s | 0x20);
                ++pos_;
                isFloat = true;
            }
        }
        CheckNumberEnd();
        if (isFloat) {
            t.Kind = TTok::Float;
            std::string_view body = digits;
            if (!body.empty() && body.front() == '+') body.remove_prefix(1);
            // from_chars ignores the locale, so the decimal separator is a point on every system.
            // It must consume the whole body; a value too large for a double is reported as an
            // error.
            const auto r = std::from_chars(body.data(), body.data() + body.size(), t.Float);
            if (r.ec != std::errc() || r.ptr != body.data() + body.size() ||
                !std::isfinite(t.Float)) {
                Fail(line_, "invalid number " + std::string(digits));
            }
        } else {
            t.Kind = TTok::Integer;
            // The sign is part of the digits, so -9223372036854775808 is accepted while the same
            // digits without the '-' are out of range.
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), t.Int);
            if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) {
                Fail(line_, "number out of range: " + std::string(digits));
            }
        }
    }

    // Requires a number to end at a real boundary. Without this, "12abc" would fall apart into 12
    // and an identifier, and "1.2.3" would be read in pieces.
    void CheckNumberEnd() {
        if (pos_ < text_.size() && (IsIdentChar(text_[pos_]) || text_[pos_] == '.')) {
            Fail(line_, "invalid number");
        }
    }

    // Joins quoted runs and # codes that touch each other into one token: 'a'#13'b' gives the
    // units 97, 13, 98. White space ends the token; pieces joined by '+' are put together later,
    // in StringValue.
    void String(Token& t) {
        t.Kind = TTok::String;
        while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
            if (text_[pos_] == '\'') {
                ++pos_;
                for (;;) {
                    // A quoted run must close on its own line, so a forgotten quote is reported
                    // there and does not swallow the lines below.
                    if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r') {
                        Fail(line_, "unterminated string");
                    }
                    const char c = text_[pos_++];
                    if (c == '\'') {
                        // Two quotes in a row inside a run stand for one quote: 'a''b' holds a, '
                        // and b. A quote with anything else after it closes the run.
                        if (pos_ < text_.size() && text_[pos_] == '\'') {
                            ++pos_;
                        } else {
                            break;
                        }
                    }
                    // Goes through unsigned char because char may be signed; a byte such as 0xE9
                    // must become 233, not a huge 32-bit value.
                    t.Units.push_back(static_cast<unsigned char>(c));
                }
            } else {
                ++pos_;
                std::uint64_t v = 0;
                std::size_t digits = 0;
                if (pos_ < text_.size() && text_[pos_] == '$') {
                    ++pos_;
                    for (; pos_ < text_.size() && HexDigit(text_[pos_]) >= 0; ++pos_, ++digits) {
                        v = v * 16 + static_cast<std::uint64_t>(HexDigit(text_[pos_]));
                        // Checked after each digit, so v stays small enough that the next
                        // multiplication cannot overflow however many digits follow. The limit is
                        // the highest Unicode code point.
                        if (v > 0x10FFFF) Fail(line_, "character code out of range");
                    }
                } else {
                    for (; pos_ < text_.size() && IsDigit(text_[pos_]); ++pos_, ++digits) {
                        v = v * 10 + static_cast<std::uint64_t>(text_[pos_] - '0');
                        if (v > 0x10FFFF) Fail(line_, "character code out of range");
                    }
                }
                if (digits == 0) {
                    Fail(line_, "'#' without a character code");
                }
                t.Units.push_back(static_cast<std::uint32_t>(v));
            }
        }
    }

    // Collects hex digits in pairs up to '}'. White space and line breaks may stand anywhere, even
    // between the two digits of a byte, since SkipSpace runs before each one.
    void Binary(Token& t) {
        const std::size_t startLine = line_;
        ++pos_;
        t.Kind = TTok::Binary;
        // The first digit of a pair still waiting for its second, or -1 when none is. For "1B",
        // high becomes 1, then B completes the byte as 1 * 16 + 11 = 27.
        int high = -1;
        for (;;) {
            SkipSpace();
            if (pos_ >= text_.size()) {
                // Reports the line of the opening brace, since by now line_ has reached the end of
                // the text.
                Fail(startLine, "binary data without its closing '}'");
            }
            const char c = text_[pos_++];
            if (c == '}') {
                break;
            }
            const int d = HexDigit(c);
            if (d < 0) {
                Fail(line_, "invalid character in binary data");
            }
            if (high < 0) {
                high = d;
            } else {
                t.Bytes.push_back(static_cast<std::uint8_t>(high * 16 + d));
                high = -1;
            }
        }
        if (high >= 0) {
            Fail(line_, "binary data with an odd number of hex digits");
        }
    }

    std::string_view text_;
    const std::string& fileName_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

// ---- Parser -----------------------------------------------------------------------------------

class Parser {
public:
    // Reads the first token at once, because the other methods expect tok_ to be filled. The text
    // and fileName are only referred to and must outlive the parser.
    Parser(std::string_view text, const std::string& fileName)
        : lexer_(text, fileName), fileName_(fileName) {
        Advance();
    }

    // Expects exactly one root object; anything but white space after its 'end' is an error.
    FormTree Parse() {
        FormTree tree;
        tree.FileName = fileName_;
        if (!AtObjectKeyword()) {
            Fail("expected 'object', 'inherited' or 'inline'");
        }
        tree.Root = Object();
        if (tok_.Kind != TTok::Eof) {
            Fail("unexpected text after the end of the root object");
        }
        return tree;
    }

private:
    // Uses the line of the current token. Code that has already advanced past the culprit calls
    // lexer_.Fail with a saved line instead.
    [[noreturn]] void Fail(const std::string& message) const { lexer_.Fail(tok_.Line, message); }

    void Advance() { tok_ = lexer_.Next(); }

    void Expect(char c) {
        if (!tok_.Is(c)) {
            Fail(std::string("expected '") + c + "'" + Found());
        }
        Advance();
    }

    // The tail of an "expected ..." message. Numbers, strings and binary data are just called a
    // value, so long content never lands in the message.
    std::string Found() const {
        switch (tok_.Kind) {
            case TTok::Eof:
                return " but the file ends";
            case TTok::Ident:
                return " but found '" + tok_.Text + "'";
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

    // The lexer delivers Font.Name as three tokens, which are put back together here. White space
    // around the point is lost on the way.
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

    // Parses from the opening keyword to the matching 'end', calling itself for children. The
    // caller must have checked AtObjectKeyword, since a word that is neither 'inherited' nor
    // 'inline' is taken for 'object' without a test.
    FormObject Object() {
        FormObject obj;
        obj.Place = FormPlace::AtLine(tok_.Line);
        obj.Kind = tok_.IsWord("inherited") ? FormObject::TKind::Inherited
                   : tok_.IsWord("inline")  ? FormObject::TKind::Inline
                                            : FormObject::TKind::Object;
        Advance();
        // Whether this is the object's name or its class shows only at the next token: "object A:
        // B" sets both, while "object B" sets the class and leaves the name empty.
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
            // The token holds 64 bits but ChildPos only 32, so the range is checked before the
            // cast.
            if (pos < std::numeric_limits<std::int32_t>::min() ||
                pos > std::numeric_limits<std::int32_t>::max()) {
                Fail("child position out of range");
            }
            obj.ChildPos = static_cast<std::int32_t>(pos);
            Expect(']');
        }
        const std::string title =
            obj.Name.empty() ? obj.ClassName : obj.Name + ": " + obj.ClassName;
        // Points at the line where the object began, because the end of the file says nothing
        // about which 'end' was left out. With nested objects, the innermost open one is reported.
        auto missingEnd = [&]() {
            lexer_.Fail(obj.Place.Value, "object " + title + " has no 'end' (the file ends first)");
        };
        // Properties come before children. One that follows a child object is not picked up again
        // and ends in the error below.
        while (tok_.Kind == TTok::Ident && !AtObjectKeyword() && !tok_.IsWord("end")) {
            obj.Properties.push_back(Property());
        }
        while (AtObjectKeyword()) {
            obj.Children.push_back(Object());
        }
        if (tok_.Kind == TTok::Eof) {
            missingEnd();
        }
        if (!tok_.IsWord("end")) {
            Fail("expected a property, an object or 'end'" + Found());
        }
        Advance();
        return obj;
    }

    FormProperty Property() {
        FormProperty p;
        p.Place = FormPlace::AtLine(tok_.Line);
        p.Name = DottedName("a property name");
        Expect('=');
        p.Value = Value();
        return p;
    }

    // All values pass through here, including list items and the properties of collection items,
    // so depth_ counts how deeply they nest and bounds the recursion. An error leaves depth_
    // raised, which does no harm since the exception ends the parse.
    FormValue Value() {
        if (++depth_ > kMaxDepth) {
            Fail("values nested too deeply");
        }
        FormValue v = ValueBody();
        --depth_;
        return v;
    }

    FormValue ValueBody() {
        using K = FormValue::TKind;
        switch (tok_.Kind) {
            case TTok::Integer: {
                const std::int64_t i = tok_.Int;
                Advance();
                return FormValue::MakeInteger(i);
            }
            case TTok::Float: {
                // A copy, because Advance overwrites tok_ while the suffix, the number and the
                // line are needed afterwards.
                const Token t = tok_;
                Advance();
                switch (t.Suffix) {
                    case 's':
                        return FormValue::MakeFloat(K::Single, static_cast<float>(t.Float));
                    case 'd':
                        return FormValue::MakeFloat(K::Date, t.Float);
                    case 'c': {
                        // The number before 'c' is already in ten-thousandths, so 15000c means 1.5
                        // and nothing is scaled here; a fraction is rounded to a whole raw value.
                        const double raw = std::nearbyint(t.Float);
                        // Both bounds lie inside the 64-bit range, so the cast below cannot
                        // overflow.
                        if (!(raw >= -9.2e18 && raw <= 9.2e18)) {
                            lexer_.Fail(t.Line, "currency out of range");
                        }
                        return FormValue::MakeCurrency(static_cast<std::int64_t>(raw));
                    }
                    default:
                        return FormValue::MakeFloat(K::Extended, t.Float);
                }
            }
            case TTok::String:
                return StringValue();
            case TTok::Binary: {
                // Moving out of tok_ is fine because Advance replaces the whole token right after.
                std::vector<std::uint8_t> bytes = std::move(tok_.Bytes);
                Advance();
                return FormValue::MakeBinary(std::move(bytes));
            }
            case TTok::Ident: {
                // The words for constants are compared after the full dotted name is read, so
                // True.X stays an identifier.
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

    // Gathers the units of all pieces joined by '+' before choosing a kind, since a late piece can
    // change the kind of the whole string.
    FormValue StringValue() {
        std::vector<std::uint32_t> units = std::move(tok_.Units);
        Advance();
        while (tok_.Is('+')) {
            Advance();
            if (tok_.Kind != TTok::String) {
                Fail("expected a string after '+'" + Found());
            }
            units.insert(units.end(), tok_.Units.begin(), tok_.Units.end());
            Advance();
        }
        // One unit above 0xFF makes the entire string wide: 'a'#233 becomes an 8-bit string of two
        // bytes, and 'a'#1234 becomes a WString held as UTF-8.
        bool wide = false;
        for (std::uint32_t u : units) wide = wide || u > 0xFF;
        if (!wide) {
            std::string bytes;
            bytes.reserve(units.size());
            for (std::uint32_t u : units) bytes += static_cast<char>(static_cast<unsigned char>(u));
            return FormValue::MakeString(std::move(bytes));
        }
        return FormValue::MakeString(CodePointsToUtf8(units), FormValue::TKind::WString);
    }

    FormValue SetValue() {
        Advance();
        std::vector<std::string> names;
        // Lets "[]" through as an empty set. After a comma an element is required, so "[a,]"
        // fails.
        if (!tok_.Is(']')) {
            names.push_back(Ident("a set element"));
            while (tok_.Is(',')) {
                Advance();
                names.push_back(Ident("a set element"));
            }
        }
        Expect(']');
        return FormValue::MakeSet(std::move(names));
    }

    // Items follow one another without a separator, as in (1 2 3), and may be lists themselves.
    // The opening line is kept for the error about a missing ')'.
    FormValue ListValue() {
        const std::size_t line = tok_.Line;
        Advance();
        std::vector<FormValue> items;
        while (!tok_.Is(')')) {
            if (tok_.Kind == TTok::Eof) {
                lexer_.Fail(line, "list without its closing ')'");
            }
            items.push_back(Value());
        }
        Advance();
        return FormValue::MakeList(std::move(items));
    }

    // Reads "item ... end" groups up to '>'. An item holds properties only, and its order in
    // brackets stays unset when it is absent.
    FormValue CollectionValue() {
        const std::size_t line = tok_.Line;
        Advance();
        std::vector<FormCollectionItem> items;
        while (!tok_.Is('>')) {
            if (tok_.Kind == TTok::Eof) {
                lexer_.Fail(line, "collection without its closing '>'");
            }
            if (!tok_.IsWord("item")) {
                Fail("expected 'item' or '>'" + Found());
            }
            FormCollectionItem item;
            item.Place = FormPlace::AtLine(tok_.Line);
            Advance();
            if (tok_.Is('[')) {
                Advance();
                item.Order = IntegerToken("an item order");
                Expect(']');
            }
            while (tok_.Kind == TTok::Ident && !tok_.IsWord("end")) {
                item.Properties.push_back(Property());
            }
            // Tested before the check for 'end' so that a file that stops early is reported at the
            // line of the unfinished item.
            if (tok_.Kind == TTok::Eof) {
                lexer_.Fail(item.Place.Value, "collection item has no 'end' (the file ends first)");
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

    // 512 nested values are accepted; the next level fails with an error instead of using up the
    // stack.
    static constexpr int kMaxDepth = 512;

    Lexer lexer_;
    const std::string& fileName_;
    // The single token of lookahead: read from the text but not yet consumed by any method.
    Token tok_;
    int depth_ = 0;
};

// ---- Writer -----------------------------------------------------------------------------------

constexpr std::size_t kLineLength = 64;
// Two hex digits for each byte make full lines of 64 digits.
constexpr std::size_t kBytesPerLine = 32;

// Builds the text in out_. Methods that write a value start at the current position and add no
// line end after it; the caller does that.
class TextWriter {
public:
    explicit TextWriter(const std::string& fileName) : fileName_(fileName) {}

    std::string Write(const FormObject& root) {
        Object(root, 0);
        // Moves the result out, so a writer serves for one call only.
        return std::move(out_);
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        // The place stays empty: the fault lies in a value of the tree, not on a line of a text.
        throw EFilerError(fileName_, FormPlace{}, message);
    }

    void Indent(int level) { out_.append(static_cast<std::size_t>(level) * 2, ' '); }

    // Writes the properties before the children, the order the parser requires, and puts 'end' at
    // the indentation of the opening keyword.
    void Object(const FormObject& obj, int level) {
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
    }

    void Properties(const std::vector<FormProperty>& props, int level) {
        for (const FormProperty& p : props) {
            Indent(level);
            out_ += p.Name + " = ";
            Value(p.Value, level);
            out_ += '\n';
        }
    }

    void Value(const FormValue& v, int level) {
        using K = FormValue::TKind;
        switch (v.Kind) {
            case K::Null:
                out_ += "Null";
                return;
            case K::Nil:
                out_ += "nil";
                return;
            case K::Boolean:
                out_ += v.Bool ? "True" : "False";
                return;
            case K::Integer:
                out_ += std::to_string(v.Int);
                return;
            case K::Currency:
                out_ += std::to_string(v.Int) + "c";
                return;
            case K::Extended:
                out_ += Float(v.Float, false);
                return;
            case K::Single:
                // Narrowed to float first so that the shortest digits for a float are chosen: 0.1
                // is written as 0.1s, not with the long tail it has as a double.
                out_ += Float(static_cast<float>(v.Float), true) + "s";
                return;
            case K::Date:
                out_ += Float(v.Float, true) + "d";
                return;
            case K::Ident:
                out_ += v.Text;
                return;
            case K::String:
            case K::UTF8String: {
                std::vector<std::uint32_t> units;
                units.reserve(v.Text.size());
                for (char c : v.Text) units.push_back(static_cast<unsigned char>(c));
                String(units, level);
                return;
            }
            case K::WString:
                try {
                    // The decoder signals bad UTF-8 with invalid_argument; it is turned into the
                    // error type that the rest of this code throws.
                    String(Utf8ToCodePoints(v.Text), level);
                } catch (const std::invalid_argument& e) {
                    Fail(std::string("a wide string that is not valid UTF-8: ") + e.what());
                }
                return;
            case K::Set: {
                out_ += '[';
                for (std::size_t i = 0; i < v.Names.size(); ++i) {
                    if (i > 0) out_ += ", ";
                    out_ += v.Names[i];
                }
                out_ += ']';
                return;
            }
            case K::List:
                out_ += '(';
                // Each item gets its own line, one level deeper, and the ')' follows the last one
                // directly. An empty list becomes "()".
                for (const FormValue& item : v.Items) {
                    out_ += '\n';
                    Indent(level + 1);
                    Value(item, level + 1);
                }
                out_ += ')';
                return;
            case K::Collection:
                out_ += '<';
                for (const FormCollectionItem& item : v.Collection) {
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
                return;
            case K::Binary: {
                static const char* const kHex = "0123456789ABCDEF";
                out_ += '{';
                for (std::size_t i = 0; i < v.Bytes.size(); ++i) {
                    // True for index 0 as well, so the data starts on a new line below the '{'. 33
                    // bytes give a line of 32 and a line of 1; no bytes give "{}".
                    if (i % kBytesPerLine == 0) {
                        out_ += '\n';
                        Indent(level + 1);
                    }
                    out_ += kHex[v.Bytes[i] >> 4];
                    out_ += kHex[v.Bytes[i] & 0x0F];
                }
                out_ += '}';
                return;
            }
        }
        Fail("a value of unknown kind");
    }

    // Without a precision, to_chars yields the shortest text that reads back as the same value of
    // type F, so float and double each get their own digits.
    template <class F>
    std::string Float(F value, bool suffixed) const {
        // to_chars would spell these as words such as "inf", which the parser would take for an
        // identifier.
        if (!std::isfinite(value)) {
            Fail("an infinite or NaN number cannot be written as text");
        }
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
        std::string s(buffer, r.ptr);
        // Without a suffix, only a point or an exponent tells a float from an integer.
        if (!suffixed && s.find_first_of(".eE") == std::string::npos) {
            // 3.0 comes out as "3" and would be read back as an integer, so it becomes "3.0";
            // "1e+22" already shows its kind.
            s += ".0";
        }
        return s;
    }

    // Only printable ASCII may stand inside quotes. All else is written as a # code, so string
    // values add nothing but ASCII to the output.
    static bool Printable(std::uint32_t u) { return u >= 0x20 && u < 0x7F; }

    // As the host does: quoted runs and #nn codes, and beyond 64 characters a new line and
    // pieces of up to 64 characters joined by " +".
    void String(const std::vector<std::uint32_t>& units, int level) {
        const std::size_t length = units.size();
        if (length == 0) {
            out_ += "''";
            return;
        }
        // A long string starts on a line below its property; one of exactly 64 units still stays
        // behind the '='.
        if (length > kLineLength) {
            out_ += '\n';
            Indent(level + 1);
        }
        std::size_t i = 0;
        // The index of the first unit on the current output line. The limit counts units, not
        // written characters, so a doubled quote or a code like #1234 counts as one.
        std::size_t lineStart = 0;
        while (i < length) {
            bool lineBreak = false;
            if (Printable(units[i])) {
                out_ += '\'';
                // Stops at the line limit too, which closes the quote before the break: 70 letters
                // become a run of 64, " +", and a run of 6 on the next line.
                while (i < length && Printable(units[i]) && (i - lineStart) < kLineLength) {
                    // Doubles a quote, the form the lexer turns back into one.
                    if (units[i] == '\'') out_ += '\'';
                    out_ += static_cast<char>(units[i]);
                    ++i;
                }
                out_ += '\'';
            } else {
                out_ += '#' + std::to_string(units[i]);
                ++i;
            }
            lineBreak = (i - lineStart) >= kLineLength;
            // The second test keeps a '+' from being left at the end when the string finishes
            // exactly at the limit, as with 128 units.
            if (lineBreak && i < length) {
                out_ += " +\n";
                Indent(level + 1);
                lineStart = i;
            }
        }
    }

    const std::string& fileName_;
    std::string out_;
};

}  // namespace

// Throws EFilerError at the first error; no partial tree is returned. The file name serves for
// messages and is copied into the tree.
FormTree ParseTextForm(std::string_view text, const std::string& fileName) {
    return Parser(text, fileName).Parse();
}

// Takes the file name for messages from the tree and does not write it to the text.
std::string WriteTextForm(const FormTree& tree) {
    return TextWriter(tree.FileName).Write(tree.Root);
}

}  // namespace platform::vcl
