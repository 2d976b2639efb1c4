#include <platform/vcl/Extended.h>

#include <bit>

namespace platform::vcl {

namespace {

constexpr std::uint64_t kTopBit = 0x8000000000000000ull;
constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;

// The exponent is already biased. For 1.0 it is 16383 and the mantissa is the top bit alone,
// giving seven 00 bytes, then 80 FF 3F.
TExtendedBytes Pack(bool negative, std::uint32_t exponent, std::uint64_t mantissa) {
    TExtendedBytes out{};
    for (int i = 0; i < 8; ++i) {
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    }
    const std::uint32_t se = (negative ? 0x8000u : 0u) | (exponent & 0x7FFFu);
    out[8] = static_cast<std::uint8_t>(se);
    out[9] = static_cast<std::uint8_t>(se >> 8);
    return out;
}

// Callers rule out zero first: it would give 64, and shifting a 64-bit value by 64 is undefined.
int LeadingZeros(std::uint64_t v) { return std::countl_zero(v); }

// Shifts right by `shift` bits, rounding to nearest with ties to even.
std::uint64_t ShiftRightRounded(std::uint64_t value, int shift) {
    if (shift <= 0) {
        return value;
    }
    // Half a unit is then at least 2^64, more than the value can reach, so it rounds to zero.
    if (shift > 64) {
        return 0;
    }
    // Half a unit is exactly the top bit, and a tie goes to the even result 0, hence the strict
    // comparison. The general path below cannot shift by 64.
    if (shift == 64) {
        return value > kTopBit ? 1 : 0;
    }
    const std::uint64_t kept = value >> shift;
    const std::uint64_t rest = value & ((1ull << shift) - 1);
    const std::uint64_t half = 1ull << (shift - 1);
    // With a shift of 2, 6 keeps 1 with a tie and goes up to 2, while 10 keeps 2 with a tie and
    // stays at 2.
    if (rest > half || (rest == half && (kept & 1) != 0)) {
        return kept + 1;
    }
    return kept;
}

}  // namespace

TExtendedBytes DoubleToExtended(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((1ull << 52) - 1);

    if (exponent == 0x7FF) {
        // Infinity keeps only the integer bit; a NaN keeps its payload and stays quiet.
        return Pack(negative, 0x7FFF,
                    fraction == 0 ? kTopBit : (kTopBit | (1ull << 62) | (fraction << 11)));
    }
    if (exponent == 0) {
        if (fraction == 0) {
            return Pack(negative, 0, 0);
        }
        // A subnormal double is a normal extended: shift its leading one up to the integer bit.
        std::uint64_t mantissa = fraction << 11;
        // The smallest subnormal has fraction 1, so lz is 52 and the exponent becomes 1 - 1023 -
        // 52 = -1074, with the mantissa at the top bit.
        const int lz = LeadingZeros(mantissa);
        mantissa <<= lz;
        const int unbiased = 1 - kDoubleBias - lz;
        return Pack(negative, static_cast<std::uint32_t>(unbiased + kExtendedBias), mantissa);
    }
    const int unbiased = exponent - kDoubleBias;
    return Pack(negative, static_cast<std::uint32_t>(unbiased + kExtendedBias),
                kTopBit | (fraction << 11));
}

double ExtendedToDouble(const TExtendedBytes& bytes) {
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i) {
        mantissa = (mantissa << 8) | bytes[static_cast<std::size_t>(i)];
    }
    const std::uint32_t se =
        static_cast<std::uint32_t>(bytes[8]) | (static_cast<std::uint32_t>(bytes[9]) << 8);
    const std::uint64_t sign = static_cast<std::uint64_t>(se >> 15) << 63;
    const int exponent = static_cast<int>(se & 0x7FFF);

    if (exponent == 0x7FFF) {
        // The integer bit is ignored, so infinity is recognised whether or not it is set.
        const std::uint64_t payload = (mantissa << 1) >> 1;  // without the integer bit
        if (payload == 0) {
            return std::bit_cast<double>(sign | (0x7FFull << 52));
        }
        // The quiet bit also keeps the fraction nonzero when the shift drops every payload bit;
        // without it such a NaN would turn into infinity.
        return std::bit_cast<double>(sign | (0x7FFull << 52) | (1ull << 51) |
                                     ((payload >> 11) & ((1ull << 52) - 1)));
    }
    // A zero mantissa is a signed zero whatever the exponent says, and it has no leading one to
    // normalise.
    if (mantissa == 0) {
        return std::bit_cast<double>(sign);
    }
    // Value = mantissa * 2^(e - bias - 63); denormal extendeds use e = 1. Normalise first.
    const int lz = LeadingZeros(mantissa);
    mantissa <<= lz;
    int unbiased = (exponent == 0 ? 1 : exponent) - kExtendedBias - lz;

    if (unbiased >= -1022) {
        std::uint64_t kept = ShiftRightRounded(mantissa, 11);  // 53 bits, integer bit included
        // A mantissa of all ones rounds up to 2^53, one bit too wide, so it is halved and the
        // exponent raised. The overflow test must follow this step, since the carry can push the
        // largest doubles into infinity.
        if (kept == (1ull << 53)) {
            kept >>= 1;
            ++unbiased;
        }
        if (unbiased > kDoubleBias) {
            return std::bit_cast<double>(sign | (0x7FFull << 52));
        }
        const auto biased = static_cast<std::uint64_t>(unbiased + kDoubleBias);
        return std::bit_cast<double>(sign | (biased << 52) | (kept & ((1ull << 52) - 1)));
    }
    // Subnormal double: in units of 2^-1074 the value is mantissa * 2^(unbiased + 1011). A carry
    // into bit 52 lands on the smallest normal, which the same bit pattern encodes.
    const int shift = -(unbiased + 1011);
    const std::uint64_t fraction = ShiftRightRounded(mantissa, shift);
    return std::bit_cast<double>(sign | fraction);
}

}  // namespace platform::vcl
