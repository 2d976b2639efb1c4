/*
 * Cuts the text of a form file into tokens, one per call of Next(), which skips white space, picks
 * a reader by the first character and gives an Eof token once the text is used up. Number, String
 * and Binary share the cursor pos_ and leave it just past what they consumed. The line counter
 * moves on in SkipSpace alone, so no reader may step over a line break by itself. Bad text ends in
 * Fail, which throws instead of returning a token. Floats stay text and strings stay pieces, since
 * their meaning depends on a suffix or on the whole string.
 */
#include <platform/vcl/TextFormLexer.h>

#include <platform/vcl/TypInfo.h>

#include <charconv>
#include <limits>
#include <system_error>

namespace platform::vcl::textform {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Compared by range rather than with isalpha, so the locale has no say and bytes from 0x80 up,
// negative where char is signed, are not letters.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

// The -1 for any other character serves callers both as the end of a run of digits and as the sign
// of an error.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// Keywords have no token kind of their own and arrive as Ident, so a quoted 'end' does not match
// here.
bool Token::IsWord(std::string_view word) const {
    return Kind == TTok::Ident && detail::SameText(Text, word);
}

// The lexer keeps a view of the text and a reference to the name, so both must outlive it.
Lexer::Lexer(std::string_view text, const std::string& fileName)
    : text_(text), fileName_(fileName) {
    if (text_.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        pos_ = kUtf8Mark.size();
        utf8_ = true;
    }
}

void Lexer::Fail(std::size_t line, const std::string& message) const {
    throw EFilerError(fileName_, FormPlace::AtLine(line), message);
}

Token Lexer::Next() {
    SkipSpace();
    Token t;
    // Taken after the white space, so it is the line the token starts on, not the one the previous
    // token ended on.
    t.Line = line_;
    if (pos_ >= text_.size()) {
        // pos_ stays at the end, so further calls give Eof again.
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
        Binary(t);
    } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
        Fail(line_, "invalid character #" + std::to_string(static_cast<unsigned char>(c)));
    } else {
        // Any other printable character is a token by itself; whether it fits is for the parser to
        // decide.
        ++pos_;
        t.Kind = TTok::Char;
        t.Text = std::string(1, c);
    }
    return t;
}

void Lexer::SkipSpace() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == '\n') {
            ++line_;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\f') {
            break;
        }
        ++pos_;
    }
}

void Lexer::Number(Token& t) {
    const std::size_t start = pos_;
    const bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '$') {
        ++pos_;
        std::uint64_t v = 0;
        std::size_t digits = 0;
        for (; pos_ < text_.size() && HexDigit(text_[pos_]) >= 0; ++pos_, ++digits) {
            // Tested before the shift, which would push the top four bits out. Fifteen F digits
            // equal the bound and still take a sixteenth; one more digit fails.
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
        // Negated as unsigned, where wrapping is defined: -$8000000000000000 gives the lowest
        // 64-bit value, and $FFFFFFFFFFFFFFFF without a sign gives -1.
        t.Int = static_cast<std::int64_t>(negative ? (0 - v) : v);
        if (negative && v > (1ull << 63)) Fail(line_, "number out of range");
        CheckNumberEnd();
        return;
    }
    if (pos_ >= text_.size() || !IsDigit(text_[pos_])) {
        Fail(line_, "'-' without a number");
    }
    bool isFloat = false;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    // The point belongs to the number only with a digit behind it; "1." stops before the point and
    // CheckNumberEnd rejects it.
    if (pos_ + 1 < text_.size() && text_[pos_] == '.' && IsDigit(text_[pos_ + 1])) {
        isFloat = true;
        ++pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        // Looks ahead with p and moves pos_ only when exponent digits follow, so the 'e' of "1e+"
        // is left for CheckNumberEnd to reject.
        std::size_t p = pos_ + 1;
        if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
        if (p < text_.size() && IsDigit(text_[p])) {
            isFloat = true;
            pos_ = p;
            while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        }
    }
    const std::string_view digits = text_.substr(start, pos_ - start);
    if (pos_ < text_.size()) {
        const char s = text_[pos_];
        if (s == 's' || s == 'S' || s == 'c' || s == 'C' || s == 'd' || s == 'D') {
            // Setting bit 0x20 turns an ASCII capital into its small letter. A suffix makes even
            // "5c" a float.
            t.Suffix = static_cast<char>(s | 0x20);
            ++pos_;
            isFloat = true;
        }
    }
    CheckNumberEnd();
    if (isFloat) {
        // Converted by the parser, which knows the kind the suffix gives.
        t.Kind = TTok::Float;
        t.Text = std::string(digits);
    } else {
        t.Kind = TTok::Integer;
        // The view still holds the minus sign, so the lowest 64-bit value can be read without
        // overflowing on the way.
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), t.Int);
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) {
            Fail(line_, "number out of range: " + std::string(digits));
        }
    }
}

// Keeps "12abc" or "1.2.3" from silently falling apart into two tokens.
void Lexer::CheckNumberEnd() {
    if (pos_ < text_.size() && (IsIdentChar(text_[pos_]) || text_[pos_] == '.')) {
        Fail(line_, "invalid number");
    }
}

// Quoted runs and codes that touch form one token: 'a'#13'b' gives three pieces. White space or
// '+' ends it.
void Lexer::String(Token& t) {
    t.Kind = TTok::String;
    while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
        if (text_[pos_] == '\'') {
            ++pos_;
            StringPiece piece;
            for (;;) {
                // A run up to the next quote at once: long strings are read in one step each.
                const std::size_t stop = text_.find_first_of("'\r\n", pos_);
                // A line break before the closing quote is an error, which also keeps line_ right,
                // as no break is consumed here.
                if (stop == std::string_view::npos || text_[stop] != '\'') {
                    Fail(line_, "unterminated string");
                }
                piece.Run.append(text_.substr(pos_, stop - pos_));
                pos_ = stop + 1;
                // A doubled quote stands for one: 'it''s' appends "it", then a quote, then goes
                // round again for "s".
                if (pos_ < text_.size() && text_[pos_] == '\'') {
                    piece.Run += '\'';
                    ++pos_;
                } else {
                    break;
                }
            }
            t.Pieces.push_back(std::move(piece));
        } else {
            ++pos_;
            std::uint64_t v = 0;
            std::size_t digits = 0;
            if (pos_ < text_.size() && text_[pos_] == '$') {
                ++pos_;
                for (; pos_ < text_.size() && HexDigit(text_[pos_]) >= 0; ++pos_, ++digits) {
                    v = v * 16 + static_cast<std::uint64_t>(HexDigit(text_[pos_]));
                    // Checked after each digit, so v stays small enough that the next
                    // multiplication cannot overflow.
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
            StringPiece piece;
            piece.IsCode = true;
            piece.Code = static_cast<std::uint32_t>(v);
            t.Pieces.push_back(std::move(piece));
        }
    }
}

void Lexer::Binary(Token& t) {
    // Kept because at the end of the file line_ is far from the brace that was left open.
    const std::size_t startLine = line_;
    ++pos_;
    t.Kind = TTok::Binary;
    // The first digit of a byte waits here for its second; -1 means none is waiting.
    int high = -1;
    for (;;) {
        // White space may stand anywhere, even between the two digits of a byte: "4 1" is 0x41.
        SkipSpace();
        if (pos_ >= text_.size()) {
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

}  // namespace platform::vcl::textform
