/*
 * Checks the rule that SetMaxBufferSize applies: a multiple of 512 is kept, and another value
 * becomes 2048 with a notice, which is left out at design time. Each case sets a starting value,
 * switches the design state and then sets the value under test.
 */
#include "ComponentTestSupport.h"

#include <cstdint>
#include <limits>

namespace {

using namespace AccessDSNCreateUnit;
using component_tests::ComponentTestWithParam;
using platform::testing::ShownMessage;

const char* const kNotice =
    "Value of optMaxBufferSize MUST be a multiple of 512! Resetting value to default of 2048.";

class MaxBufferSize : public component_tests::ComponentTest {};

struct BufferCase {
    const char* label;
    int32_t before;  // set first, while no message is recorded
    int32_t value;
    bool designing;
    int32_t expected;
    bool notice;

    friend void PrintTo(const BufferCase& c, std::ostream* os) { *os << c.label; }
};

class MaxBufferSizeRule : public ComponentTestWithParam<BufferCase> {};

TEST_P(MaxBufferSizeRule, KeepsMultiplesOf512AndResetsTheRestTo2048) {
    const BufferCase& c = GetParam();
    creator.SetMaxBufferSize(c.before);
    // The starting value has to be a multiple of 512 itself; otherwise its own notice would be
    // counted with the one under test.
    ASSERT_EQ(creator.GetMaxBufferSize(), c.before);
    creator.SetDesigning(c.designing);

    creator.SetMaxBufferSize(c.value);

    EXPECT_EQ(creator.GetMaxBufferSize(), c.expected);
    if (c.notice) {
        ASSERT_EQ(fake.messages.shown.size(), 1u);
        EXPECT_EQ(fake.messages.shown[0].kind, ShownMessage::Kind::ShowMessage);
        EXPECT_EQ(fake.messages.shown[0].text, kNotice);
    } else {
        EXPECT_TRUE(fake.messages.shown.empty());
    }
}

// The smallest integer is -4194304 times 512 and is kept, while the largest leaves a remainder of
// 511. In C++ -100 % 512 is -100, so the rule has to test for a remainder other than zero, not
// above zero.
INSTANTIATE_TEST_SUITE_P(
    Values, MaxBufferSizeRule,
    ::testing::Values(
        BufferCase{"Multiple", 2048, 4096, false, 4096, false},
        BufferCase{"Zero", 2048, 0, false, 0, false},
        BufferCase{"NegativeMultiple", 2048, -1024, false, -1024, false},
        BufferCase{"NegativeGranule", 2048, -512, false, -512, false},
        BufferCase{"SmallestInteger", 2048, std::numeric_limits<int32_t>::min(), false,
                   std::numeric_limits<int32_t>::min(), false},
        BufferCase{"MultipleInDesigner", 2048, 8192, true, 8192, false},
        BufferCase{"NonMultiple", 2048, 100, false, 2048, true},
        BufferCase{"NonMultipleInDesigner", 2048, 100, true, 2048, false},
        // The reset goes to 2048, never back to what was there.
        BufferCase{"NonMultipleAfterAnother", 4096, 513, false, 2048, true},
        BufferCase{"NonMultipleAfterAnotherInDesigner", 4096, 513, true, 2048, false},
        BufferCase{"NegativeNonMultiple", 1024, -100, false, 2048, true},
        BufferCase{"LargestInteger", 1024, std::numeric_limits<int32_t>::max(), false, 2048,
                   true}),
    [](const auto& info) { return std::string(info.param.label); });

// After the first call the size is already 2048. The second call changes nothing and must still
// show its notice.
TEST_F(MaxBufferSize, EachRejectedValueShowsItsOwnNotice) {
    creator.SetMaxBufferSize(100);
    creator.SetMaxBufferSize(2047);
    EXPECT_EQ(fake.messages.shown.size(), 2u);
    EXPECT_EQ(creator.GetMaxBufferSize(), 2048);
}

}  // namespace
