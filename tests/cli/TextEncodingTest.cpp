// AnsiToUtf8 gives UTF-8 whatever the bytes: on Linux well-formed UTF-8 passes unchanged
// and every byte of what is not becomes U+FFFD.

#include <platform/TextEncoding.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

struct EncodingCase {
    const char* label;
    std::string bytes;
    std::string utf8;
};

// gtest prints a failing parameter through this operator, so the report shows the label and not
// raw bytes.
std::ostream& operator<<(std::ostream& out, const EncodingCase& c) { return out << c.label; }

class AnsiToUtf8 : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(AnsiToUtf8, AlwaysGivesWellFormedUtf8) {
    const std::string converted = platform::AnsiToUtf8(GetParam().bytes);
    // nlohmann refuses to dump malformed UTF-8 by default.
    EXPECT_NO_THROW(nlohmann::json(converted).dump());
#ifndef _WIN32
    // On Windows the result depends on the machine's ANSI code page, so there the test checks just
    // that the output is well formed.
    EXPECT_EQ(converted, GetParam().utf8);
#endif
}

// U+FFFD in UTF-8. As a std::string it can be joined to literals with +.
const std::string kFffd = "\xEF\xBF\xBD";

// The replacement goes by bytes, not by sequences: the cut-off E2 82 gives two U+FFFD and the
// surrogate ED A0 80 gives three. NulKept passes its length of 3, since a plain literal would end
// at the NUL and leave just "a".
INSTANTIATE_TEST_SUITE_P(
    Bytes, AnsiToUtf8,
    ::testing::Values(
        EncodingCase{"Empty", "", ""},
        EncodingCase{"Ascii", "Sales 2024", "Sales 2024"},
        EncodingCase{"NulKept", std::string("a\0b", 3), std::string("a\0b", 3)},
        EncodingCase{"TwoByte", "Caf\xC3\xA9", "Caf\xC3\xA9"},
        EncodingCase{"ThreeByte", "\xE2\x82\xAC", "\xE2\x82\xAC"},
        EncodingCase{"FourByte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        EncodingCase{"Latin1Byte", "Caf\xE9", "Caf" + kFffd},
        EncodingCase{"LoneContinuation", "\x80x", kFffd + "x"},
        EncodingCase{"OverlongSlash", "\xC0\xAF", kFffd + kFffd},
        EncodingCase{"OverlongThreeByte", "\xE0\x80\xAF", kFffd + kFffd + kFffd},
        EncodingCase{"Surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
        EncodingCase{"BeyondU10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        EncodingCase{"TruncatedAtEnd", "ab\xE2\x82", "ab" + kFffd + kFffd},
        EncodingCase{"InvalidByteFF", "\xFF", kFffd}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.label); });

}  // namespace
