#pragma once
// The 10-byte x87 extended format of binary form files, converted from and to double by hand
// so that no platform's long double is relied on.

#include <array>
#include <cstdint>

namespace platform::vcl {

using TExtendedBytes = std::array<std::uint8_t, 10>;

// Exact: every double is representable as an extended.
TExtendedBytes DoubleToExtended(double value);
// Rounds to nearest, ties to even; too large becomes infinity, too small a subnormal or zero.
double ExtendedToDouble(const TExtendedBytes& bytes);

}  // namespace platform::vcl
