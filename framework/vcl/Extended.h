#pragma once
// The 10-byte x87 extended format of binary form files, converted from and to double by hand
// so that no platform's long double is relied on.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::vcl {

using TExtendedBytes = std::array<std::uint8_t, 10>;

// Exact: every double is representable as an extended.
TExtendedBytes DoubleToExtended(double value);
// Rounds to nearest, ties to even; too large becomes infinity, too small a subnormal or zero.
double ExtendedToDouble(const TExtendedBytes& bytes);

// Where the platform's long double is the x87 extended (both builds of this project), text and
// extended convert exactly; elsewhere through double, and a value double cannot hold is refused.
// The shortest decimal text that reads back as the same ten bytes; null for infinity, NaN and
// encodings that are no number (unnormals).
std::optional<std::string> FormatExtended(const TExtendedBytes& bytes);
// A decimal number ("1.5", "-2e400") as the nearest extended; null when the text is no number
// or beyond the extended's range.
std::optional<TExtendedBytes> ParseExtended(std::string_view text);

}  // namespace platform::vcl
