#include <framework/vcl/TextFormLexer.h>

#include <framework/codepage/FormCodePage.h>
#include <framework/vcl/BinaryForm.h>
#include <framework/vcl/FormCharacters.h>
#include <framework/vcl/TypInfo.h>
#include <framework/vcl/WideText.h>

#include <charconv>
#include <limits>
#include <optional>
#include <system_error>

namespace platform::vcl::textform {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsAsciiNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "'ñ' (U+00F1)", with the character in the system's encoding when it can hold it.
std::string Quoted(char32_t c) {
    if (c >= 0xA0) {
        if (std::optional<std::string> own =
                codepage::CharactersToSystemText(std::u32string_view(&c, 1))) {
            return "'" + *own + "' (" + DescribeCharacter(c) + ")";
        }
    }
    return DescribeCharacter(c);
}

}  // namespace

bool Token::IsWord(std::string_view word) const {
    return Kind == TTok::Ident && detail::SameText(Text, word);
}

Lexer::Lexer(std::string_view text, const std::string& fileName)
    : text_(text), fileName_(fileName) {
    if (text_.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        pos_ = kUtf8Mark.size();
        lineStart_ = countedAt_ = pos_;
        utf8_ = true;
        rule_ = TNameRule::Unicode;
    }
    // A binary form read as text would only be "invalid character #255": say what it is.
    if (HasLineEndDamage(text_)) {
        Fail(FormPlace::AtLine(1, 1), LineEndDamageMessage());
    }
    if (IsBinaryForm(text_)) {
        Fail(FormPlace::AtLine(1, 1), "a binary form file, read as a text one");
    }
}

void Lexer::Fail(FormPlace place, const std::string& message) const {
    throw EFilerError(fileName_, place, message);
}

FormPlace Lexer::PlaceAt(std::size_t pos) {
    // Only places on the current line are asked for; counting goes on from the last one.
    if (countedAt_ < lineStart_ || countedAt_ > pos) {
        countedAt_ = lineStart_;
        countedColumn_ = 1;
    }
    for (; countedAt_ < pos; ++countedAt_) {
        // In a UTF-8 file a character's continuation bytes add no column.
        const auto b = static_cast<unsigned char>(text_[countedAt_]);
        if (!utf8_ || (b & 0xC0) != 0x80) ++countedColumn_;
    }
    return FormPlace::AtLine(line_, countedColumn_);
}

// Just after the last character that is not blank: where a file that ends too soon ends.
FormPlace Lexer::EndPlace() const {
    const std::size_t first = utf8_ ? kUtf8Mark.size() : 0;
    std::size_t end = text_.size();
    while (end > first && IsBlank(text_[end - 1])) --end;
    std::size_t line = 1;
    std::size_t start = first;
    for (std::size_t i = first; i < end; ++i) {
        if (text_[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    std::size_t column = 1;
    for (std::size_t i = start; i < end; ++i) {
        const auto b = static_cast<unsigned char>(text_[i]);
        if (!utf8_ || (b & 0xC0) != 0x80) ++column;
    }
    return FormPlace::AtLine(line, column);
}

// The bytes of the name-starting character at pos, or 0.
std::size_t Lexer::NameStartLength(std::size_t pos) const {
    if (pos >= text_.size()) return 0;
    if (IsAsciiNameStart(text_[pos])) return 1;
    if (rule_ != TNameRule::Unicode || static_cast<unsigned char>(text_[pos]) < 0x80) return 0;
    const std::optional<Utf8Character> c = FirstUtf8Character(text_.substr(pos));
    return c && IsNameStart(c->Character, rule_) ? c->Length : 0;
}

std::size_t Lexer::NamePartLength(std::size_t pos) const {
    if (pos >= text_.size()) return 0;
    if (IsAsciiNameStart(text_[pos]) || IsDigit(text_[pos])) return 1;
    if (rule_ != TNameRule::Unicode || static_cast<unsigned char>(text_[pos]) < 0x80) return 0;
    const std::optional<Utf8Character> c = FirstUtf8Character(text_.substr(pos));
    return c && IsNamePart(c->Character, rule_) ? c->Length : 0;
}

// What the byte at pos_ is, for a message: the character it is (or with its next bytes, or in
// the code page, would be), and why it cannot stand here.
std::string Lexer::InvalidCharacter() const {
    const auto b = static_cast<unsigned char>(text_[pos_]);
    // Appended rather than "#" + ...: GCC 12 at -O3 takes that for an overlapping copy
    // (-Wrestrict).
    std::string byte = "#";
    byte += std::to_string(b);
    if (b < 0x80) return "invalid character " + byte;
    const std::optional<Utf8Character> asUtf8 = FirstUtf8Character(text_.substr(pos_));
    if (utf8_) {
        if (!asUtf8)
            return "the byte " + byte +
                   " is no UTF-8, which a file that starts with the UTF-8 mark is";
        if (IsNamePart(asUtf8->Character, rule_)) {
            return "invalid character " + Quoted(asUtf8->Character) +
                   ": a name starts with a letter or '_'";
        }
        return "invalid character " + Quoted(asUtf8->Character);
    }
    const std::string noMark =
        ": a form holds names beyond ASCII only when it starts with the UTF-8 mark";
    if (asUtf8 && asUtf8->Length > 1) {
        const std::size_t after = asUtf8->Length - 1;
        return "invalid character " + byte + " (with the " +
               (after == 1 ? std::string("byte") : std::to_string(after) + " bytes") +
               " after it, the UTF-8 of " + Quoted(asUtf8->Character) + ")" + noMark;
    }
    const std::u32string inCodePage = codepage::AnsiToCharacters(text_.substr(pos_, 1));
    const char32_t c = inCodePage.empty() ? 0 : inCodePage[0];
    return "invalid character " + byte + " (" + Quoted(c) + " in the form's code page)" +
           (IsNamePart(c, TNameRule::Unicode) ? noMark : std::string());
}

Token Lexer::Next() {
    SkipSpace();
    Token t;
    if (pos_ >= text_.size()) {
        const FormPlace end = EndPlace();
        t.Line = end.Value;
        t.Column = end.Column;
        return t;
    }
    const FormPlace here = PlaceAt(pos_);
    t.Line = here.Value;
    t.Column = here.Column;
    const char c = text_[pos_];
    if (const std::size_t first = NameStartLength(pos_); first > 0) {
        const std::size_t start = pos_;
        pos_ += first;
        while (const std::size_t part = NamePartLength(pos_)) pos_ += part;
        t.Kind = TTok::Ident;
        t.Text = std::string(text_.substr(start, pos_ - start));
    } else if (IsDigit(c) || c == '$' || c == '-') {
        Number(t);
    } else if (c == '\'' || c == '#') {
        String(t);
    } else if (c == '{') {
        Binary(t);
    } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
        FailHere(InvalidCharacter());
    } else {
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
            lineStart_ = pos_ + 1;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\f') {
            break;
        }
        ++pos_;
    }
}

void Lexer::Number(Token& t) {
    const FormPlace place = t.Place();
    const std::size_t start = pos_;
    const bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '$') {
        ++pos_;
        std::uint64_t v = 0;
        std::size_t digits = 0;
        for (; pos_ < text_.size() && HexDigit(text_[pos_]) >= 0; ++pos_, ++digits) {
            if (v > (std::numeric_limits<std::uint64_t>::max() >> 4)) {
                Fail(place, "number out of range");
            }
            v = (v << 4) | static_cast<std::uint64_t>(HexDigit(text_[pos_]));
        }
        if (digits == 0) {
            Fail(place, "a hexadecimal number without digits");
        }
        // Sixteen hex digits may spell any 64-bit pattern, as the host reads them.
        t.Kind = TTok::Integer;
        t.Int = static_cast<std::int64_t>(negative ? (0 - v) : v);
        if (negative && v > (1ull << 63)) Fail(place, "number out of range");
        CheckNumberEnd();
        return;
    }
    if (pos_ >= text_.size() || !IsDigit(text_[pos_])) {
        Fail(place, "'-' without a number");
    }
    bool isFloat = false;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    if (pos_ + 1 < text_.size() && text_[pos_] == '.' && IsDigit(text_[pos_ + 1])) {
        isFloat = true;
        ++pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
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
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), t.Int);
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) {
            Fail(place, "number out of range: " + std::string(digits));
        }
    }
}

// A number runs into a name or a point: the place is the character that does not belong.
void Lexer::CheckNumberEnd() {
    if (NamePartLength(pos_) > 0 || (pos_ < text_.size() && text_[pos_] == '.')) {
        FailHere("invalid number");
    }
}

void Lexer::String(Token& t) {
    t.Kind = TTok::String;
    while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
        const FormPlace piecePlace = PlaceAt(pos_);
        if (text_[pos_] == '\'') {
            ++pos_;
            StringPiece piece;
            for (;;) {
                // A run up to the next quote at once: long strings are read in one step each.
                const std::size_t stop = text_.find_first_of("'\r\n", pos_);
                if (stop == std::string_view::npos || text_[stop] != '\'') {
                    Fail(piecePlace, "unterminated string");
                }
                piece.Run.append(text_.substr(pos_, stop - pos_));
                pos_ = stop + 1;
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
                    if (v > 0x10FFFF) Fail(piecePlace, "character code out of range");
                }
            } else {
                for (; pos_ < text_.size() && IsDigit(text_[pos_]); ++pos_, ++digits) {
                    v = v * 10 + static_cast<std::uint64_t>(text_[pos_] - '0');
                    if (v > 0x10FFFF) Fail(piecePlace, "character code out of range");
                }
            }
            if (digits == 0) {
                Fail(piecePlace, "'#' without a character code");
            }
            StringPiece piece;
            piece.IsCode = true;
            piece.Code = static_cast<std::uint32_t>(v);
            t.Pieces.push_back(std::move(piece));
        }
    }
}

// Hex digits in runs between blanks, a pair to a byte. A run of odd length is where a digit
// was lost or added: an odd count is reported there, not where the data ends.
void Lexer::Binary(Token& t) {
    const FormPlace open = t.Place();
    ++pos_;
    t.Kind = TTok::Binary;
    int high = -1;
    std::optional<FormPlace> oddRun;
    std::size_t oddRunLength = 0;
    for (;;) {
        SkipSpace();
        if (pos_ >= text_.size()) {
            Fail(EndPlace(), "the file ends in the binary data opened at " + open.Describe() +
                                 " (its closing '}' is missing)");
        }
        if (text_[pos_] == '}') {
            ++pos_;
            break;
        }
        const FormPlace runPlace = PlaceAt(pos_);
        const std::size_t runStart = pos_;
        for (; pos_ < text_.size() && HexDigit(text_[pos_]) >= 0; ++pos_) {
            const int d = HexDigit(text_[pos_]);
            if (high < 0) {
                high = d;
            } else {
                t.Bytes.push_back(static_cast<std::uint8_t>(high * 16 + d));
                high = -1;
            }
        }
        const std::size_t runLength = pos_ - runStart;
        if (runLength == 0) {
            FailHere("invalid character in binary data");
        }
        if (runLength % 2 != 0 && !oddRun) {
            oddRun = runPlace;
            oddRunLength = runLength;
        }
    }
    if (high >= 0) {
        Fail(*oddRun, "binary data with an odd number of hex digits (" +
                          std::to_string(oddRunLength) + " in the run here)");
    }
}

}  // namespace platform::vcl::textform
