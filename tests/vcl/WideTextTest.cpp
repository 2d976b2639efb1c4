#include <framework/vcl/WideText.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vcltest {
namespace {

using namespace platform::vcl;

TEST(WideTextTest, Utf8ReadsOnlyInItsShortestFormAndWithinUnicode) {
    struct Case {
        const char* what;
        std::string utf8;
        std::vector<std::uint32_t> points;  // empty: refused
    };
    const Case cases[] = {
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"the last code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"an encoded lone surrogate, as wide strings keep it", "\xED\xA0\xBD", {0xD83D}},
        {"overlong slash", "\xC0\xAF", {}},
        {"overlong NUL", "\xC0\x80", {}},
        {"overlong three bytes", "\xE0\x80\xAF", {}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {}},
        {"lead byte F7", "\xF7\xBF\xBF\xBF", {}},
        {"truncated", "\xE2\x82", {}},
        {"stray continuation", "\x80", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.points.empty()) {
            EXPECT_THROW(Utf8ToCodePoints(c.utf8), EInvalidText);
        } else {
            EXPECT_EQ(Utf8ToCodePoints(c.utf8), c.points);
            EXPECT_EQ(CodePointsToUtf8(c.points), c.utf8);
        }
    }
    EXPECT_THROW(CodePointsToUtf8({0x110000}), EInvalidText);
    EXPECT_THROW(CodePointsToUtf16({0x110000}), EInvalidText);
}

}  // namespace
}  // namespace vcltest
