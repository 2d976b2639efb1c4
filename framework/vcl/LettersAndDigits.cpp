#include <framework/vcl/LettersAndDigits.h>

#include <algorithm>

namespace platform::vcl::unicode {

namespace {

bool InRanges(const CharacterRange* ranges, std::size_t count, char32_t c) {
    const CharacterRange* end = ranges + count;
    // The first range that ends at or after c.
    const CharacterRange* at = std::lower_bound(
        ranges, end, c, [](const CharacterRange& r, char32_t v) { return r.Last < v; });
    return at != end && at->First <= c;
}

}  // namespace

bool IsLetter(char32_t c) { return InRanges(kLetters, kLetterRanges, c); }
bool IsDigit(char32_t c) { return InRanges(kDigits, kDigitRanges, c); }

}  // namespace platform::vcl::unicode
