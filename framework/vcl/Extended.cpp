#include <framework/vcl/Extended.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform::vcl {

namespace {

constexpr std::uint64_t kTopBit = 0x8000000000000000ull;
constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;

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

int LeadingZeros(std::uint64_t v) { return std::countl_zero(v); }

// Shifts right by `shift` bits, rounding to nearest with ties to even.
std::uint64_t ShiftRightRounded(std::uint64_t value, int shift) {
    if (shift <= 0) {
        return value;
    }
    if (shift > 64) {
        return 0;
    }
    if (shift == 64) {
        return value > kTopBit ? 1 : 0;
    }
    const std::uint64_t kept = value >> shift;
    const std::uint64_t rest = value & ((1ull << shift) - 1);
    const std::uint64_t half = 1ull << (shift - 1);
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
        const std::uint64_t payload = (mantissa << 1) >> 1;  // without the integer bit
        if (payload == 0) {
            return std::bit_cast<double>(sign | (0x7FFull << 52));
        }
        return std::bit_cast<double>(sign | (0x7FFull << 52) | (1ull << 51) |
                                     ((payload >> 11) & ((1ull << 52) - 1)));
    }
    if (mantissa == 0) {
        return std::bit_cast<double>(sign);
    }
    // Value = mantissa * 2^(e - bias - 63); denormal extendeds use e = 1. Normalise first.
    const int lz = LeadingZeros(mantissa);
    mantissa <<= lz;
    int unbiased = (exponent == 0 ? 1 : exponent) - kExtendedBias - lz;

    if (unbiased >= -1022) {
        std::uint64_t kept = ShiftRightRounded(mantissa, 11);  // 53 bits, integer bit included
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

namespace {

constexpr bool kLongDoubleIsExtended = LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384;

long double ToLongDouble(const TExtendedBytes& bytes) {
    long double v = 0;
    std::memcpy(&v, bytes.data(), bytes.size());
    return v;
}

TExtendedBytes FromLongDouble(long double v) {
    TExtendedBytes bytes{};
    std::memcpy(bytes.data(), &v, bytes.size());
    return bytes;
}

}  // namespace

std::optional<TExtendedBytes> ParseExtended(std::string_view text) {
    // strtold reads the locale's decimal point; the text has '.', so it is put in the locale's.
    std::string copy(text);
    const char point = *std::localeconv()->decimal_point;
    for (char& c : copy) {
        if (c == '.') c = point;
    }
    if constexpr (kLongDoubleIsExtended) {
        char* end = nullptr;
        errno = 0;
        const long double v = std::strtold(copy.c_str(), &end);
        if (end != copy.c_str() + copy.size() || !std::isfinite(v) || copy.empty()) {
            return std::nullopt;
        }
        return FromLongDouble(v);
    } else {
        char* end = nullptr;
        const double v = std::strtod(copy.c_str(), &end);
        if (end != copy.c_str() + copy.size() || !std::isfinite(v) || copy.empty()) {
            return std::nullopt;
        }
        return DoubleToExtended(v);
    }
}

std::optional<std::string> FormatExtended(const TExtendedBytes& bytes) {
    char buffer[128];
    std::string text;
    if constexpr (kLongDoubleIsExtended) {
        const long double v = ToLongDouble(bytes);
        if (!std::isfinite(v)) return std::nullopt;
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
        if (r.ec != std::errc()) return std::nullopt;
        text.assign(buffer, r.ptr);
    } else {
        const double v = ExtendedToDouble(bytes);
        if (!std::isfinite(v)) return std::nullopt;
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
        if (r.ec != std::errc()) return std::nullopt;
        text.assign(buffer, r.ptr);
    }
    // Only what reads back to the same bytes is written (the sign of zero included).
    const std::optional<TExtendedBytes> back = ParseExtended(text);
    if (!back || *back != bytes) return std::nullopt;
    return text;
}

}  // namespace platform::vcl
