#pragma once
// The tokens of text form files, for the text form's parser.

#include <framework/vcl/FilerError.h>
#include <framework/vcl/FormIdentifiers.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::vcl::textform {

enum class TTok : std::uint8_t { Eof, Ident, Integer, Float, String, Binary, Char };

// A piece of a string token: a quoted run of the file's bytes, or a #nn code.
struct StringPiece {
    bool IsCode = false;
    std::uint32_t Code = 0;
    std::string Run;
};

struct Token {
    TTok Kind = TTok::Eof;
    std::string Text;      // Ident (UTF-8); the char of Char; a Float's number as written
    std::int64_t Int = 0;  // Integer
    char Suffix = 0;       // Float: 0, 's', 'c' or 'd'
    std::vector<StringPiece> Pieces;  // String
    std::vector<std::uint8_t> Bytes;  // Binary
    std::size_t Line = 1;  // where the token starts; Eof: just after the file's last text
    std::size_t Column = 1;

    FormPlace Place() const { return FormPlace::AtLine(Line, Column); }
    bool Is(char c) const { return Kind == TTok::Char && Text.size() == 1 && Text[0] == c; }
    bool IsWord(std::string_view word) const;
};

class Lexer {
public:
    // A UTF-8 mark at the start is passed over, and makes IsUtf8() true: then names are read by
    // the Unicode rule of FormIdentifiers.h, otherwise by the ASCII one.
    Lexer(std::string_view text, const std::string& fileName);

    [[noreturn]] void Fail(FormPlace place, const std::string& message) const;
    Token Next();
    bool IsUtf8() const { return utf8_; }

private:
    [[noreturn]] void FailHere(const std::string& message) { Fail(PlaceAt(pos_), message); }
    FormPlace PlaceAt(std::size_t pos);
    FormPlace EndPlace() const;
    std::size_t NameStartLength(std::size_t pos) const;
    std::size_t NamePartLength(std::size_t pos) const;
    std::string InvalidCharacter() const;
    void SkipSpace();
    void Number(Token& t);
    void CheckNumberEnd();
    void String(Token& t);
    void Binary(Token& t);

    std::string_view text_;
    const std::string& fileName_;
    TNameRule rule_ = TNameRule::Ascii;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::size_t lineStart_ = 0;
    // The last column counted, so that the columns of a long line are counted once.
    std::size_t countedAt_ = 0;
    std::size_t countedColumn_ = 1;
    bool utf8_ = false;
};

}  // namespace platform::vcl::textform
