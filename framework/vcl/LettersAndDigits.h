#pragma once
// The letters (Unicode general category L) and decimal digits (Nd) of every script, from the
// Unicode character database the build read (cmake/LettersAndDigits.cmake): one table on every
// platform, so that a form's names are names everywhere.

#include <cstddef>

namespace platform::vcl::unicode {

struct CharacterRange {
    char32_t First;
    char32_t Last;
};

// Sorted, not overlapping, not adjacent.
extern const CharacterRange kLetters[];
extern const std::size_t kLetterRanges;
extern const CharacterRange kDigits[];
extern const std::size_t kDigitRanges;

bool IsLetter(char32_t c);
bool IsDigit(char32_t c);

}  // namespace platform::vcl::unicode
