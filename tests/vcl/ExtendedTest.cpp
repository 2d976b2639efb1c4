#include <framework/vcl/Extended.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vcltest {
namespace {

using platform::vcl::DoubleToExtended;
using platform::vcl::ExtendedToDouble;
using platform::vcl::TExtendedBytes;

// Mantissa (little-endian 8 bytes) then sign and exponent (2 bytes).
TExtendedBytes Ext(std::uint64_t mantissa, std::uint16_t signExponent) {
    // The shifts fix the byte order, lowest byte first, whatever the machine's own order is.
    TExtendedBytes b{};
    for (int i = 0; i < 8; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    b[8] = static_cast<std::uint8_t>(signExponent);
    b[9] = static_cast<std::uint8_t>(signExponent >> 8);
    return b;
}

double Bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

TEST(ExtendedTest, DoublesEncodeExactlyAndComeBackUnchanged) {
    struct Case {
        double value;
        TExtendedBytes bytes;
    };
    // Extended stores the leading 1 of the mantissa and biases the exponent by 0x3FFF. So -2.5 =
    // -1.25 * 2^1 has mantissa 0xA000000000000000 and exponent 0x4000, and the sign bit makes that
    // 0xC000. The smallest subnormal, 2^-1074, becomes a normal extended with exponent 16383 -
    // 1074 = 0x3BCD.
    const Case cases[] = {
        {1.0, Ext(0x8000000000000000ull, 0x3FFF)},
        {-2.5, Ext(0xA000000000000000ull, 0xC000)},
        {0.1, Ext(0xCCCCCCCCCCCCD000ull, 0x3FFB)},
        {0.0, Ext(0, 0)},
        {-0.0, Ext(0, 0x8000)},
        {std::numeric_limits<double>::infinity(), Ext(0x8000000000000000ull, 0x7FFF)},
        {-std::numeric_limits<double>::infinity(), Ext(0x8000000000000000ull, 0xFFFF)},
        {std::numeric_limits<double>::max(), Ext(0xFFFFFFFFFFFFF800ull, 0x43FE)},
        {std::numeric_limits<double>::min(), Ext(0x8000000000000000ull, 0x3C01)},
        {Bits(1), Ext(0x8000000000000000ull, 0x3BCD)},                      // smallest subnormal
        {Bits(0x000FFFFFFFFFFFFFull), Ext(0xFFFFFFFFFFFFF000ull, 0x3C00)},  // largest subnormal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DoubleToExtended(c.value), c.bytes);
        // Compares bits because == holds 0.0 and -0.0 equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(ExtendedToDouble(c.bytes)),
                  std::bit_cast<std::uint64_t>(c.value));
    }
}

TEST(ExtendedTest, NaNStaysNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN is unequal even to itself, so isnan stands in for a comparison.
    EXPECT_TRUE(std::isnan(ExtendedToDouble(DoubleToExtended(nan))));
    EXPECT_TRUE(std::isnan(ExtendedToDouble(Ext(0xC000000000000000ull, 0x7FFF))));
}

TEST(ExtendedTest, ExtraPrecisionRoundsToNearestEven) {
    struct Case {
        const char* what;
        TExtendedBytes bytes;
        double expected;
    };
    // The gap between 1.0 and the next double.
    const double ulp = std::ldexp(1.0, -52);
    // A double keeps 53 of the 64 mantissa bits, so the low 11 are rounded off and 0x400 is
    // exactly half a step. Ending in 0x400, the kept part is even and stays at 1.0. Ending in
    // 0xC00, the kept part is one ulp, which is odd, so the tie goes up to two. Subnormal results
    // keep fewer bits: 2^-1075 is a tie between 0 and the smallest subnormal and goes to 0.
    const Case cases[] = {
        {"tie, kept even", Ext(0x8000000000000400ull, 0x3FFF), 1.0},
        {"tie, kept odd", Ext(0x8000000000000C00ull, 0x3FFF), 1.0 + 2 * ulp},
        {"above the tie", Ext(0x8000000000000401ull, 0x3FFF), 1.0 + ulp},
        {"below the tie", Ext(0x80000000000003FFull, 0x3FFF), 1.0},
        {"carry into the exponent", Ext(0xFFFFFFFFFFFFFC00ull, 0x3FFF), 2.0},
        {"unnormal mantissa", Ext(0x4000000000000000ull, 0x3FFF), 0.5},
        {"beyond double's range", Ext(0x8000000000000000ull, 0x7FFE),
         std::numeric_limits<double>::infinity()},
        {"negative beyond range", Ext(0x8000000000000000ull, 0xC400),
         -std::numeric_limits<double>::infinity()},
        {"rounds up past the largest double", Ext(0xFFFFFFFFFFFFFC00ull, 0x43FE),
         std::numeric_limits<double>::infinity()},
        {"subnormal result", Ext(0xC000000000000000ull, 0x3BCD),
         Bits(2)},  // 1.5 * 2^-1074, tie to even
        {"half the smallest subnormal", Ext(0x8000000000000000ull, 0x3BCC), 0.0},
        {"just above half of it", Ext(0x8000000000000001ull, 0x3BCC), Bits(1)},
        {"far below", Ext(0x8000000000000000ull, 0x0001), 0.0},
        {"denormal extended", Ext(0x0000000000000001ull, 0x0000), 0.0},
        {"subnormal rounding into the smallest normal", Ext(0xFFFFFFFFFFFFFFFFull, 0x3C00),
         std::numeric_limits<double>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(ExtendedToDouble(c.bytes)),
                  std::bit_cast<std::uint64_t>(c.expected));
    }
}

}  // namespace
}  // namespace vcltest
