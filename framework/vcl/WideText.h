#pragma once
// Wide strings of form files: held as UTF-8 in the tree, as UTF-16 in binary form files and as
// code points in text ones. Lone surrogates pass through unchanged (encoded like other points),
// so any UTF-16 the host wrote comes back as it was.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace platform::vcl {

// Text that is no well-formed UTF-8, or a code point beyond U+10FFFF: bad data, which the
// form readers and writers report at their own place (a named error, not std::invalid_argument,
// which says the caller broke a precondition).
class EInvalidText : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws EInvalidText for a code beyond U+10FFFF.
std::string CodePointsToUtf8(const std::vector<std::uint32_t>& points);
// Throws EInvalidText on a malformed sequence: a stray or missing continuation byte,
// an overlong form, or a code beyond U+10FFFF. Encoded surrogates are read as the points they
// encode (see above).
std::vector<std::uint32_t> Utf8ToCodePoints(std::string_view text);

// The character that text starts with and its length in bytes, read as Utf8ToCodePoints reads
// it; null when the text does not start with a well-formed UTF-8 sequence (or is empty).
struct Utf8Character {
    char32_t Character;
    std::size_t Length;
};
std::optional<Utf8Character> FirstUtf8Character(std::string_view text);

// Throws EInvalidText for a code beyond U+10FFFF.
std::vector<std::uint16_t> CodePointsToUtf16(const std::vector<std::uint32_t>& points);
std::vector<std::uint32_t> Utf16ToCodePoints(const std::vector<std::uint16_t>& units);

}  // namespace platform::vcl
