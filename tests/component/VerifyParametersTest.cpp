/*
 * Checks that VerifyParameters refuses an empty DSNNameOrAlias with one error box and accepts
 * other names silently.
 */
#include "ComponentTestSupport.h"

namespace {

using component_tests::ComponentTest;
using platform::testing::ShownMessage;

class VerifyParameters : public component_tests::ComponentTest {};

TEST_F(VerifyParameters, AnEmptyNameShowsOneErrorBoxAndFails) {
    creator.SetDSNNameOrAlias("");

    EXPECT_FALSE(creator.VerifyParameters());

    // An ASSERT, because the next line takes a reference to the first entry.
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    const ShownMessage& box = fake.messages.shown[0];
    EXPECT_EQ(box.kind, ShownMessage::Kind::MessageDlg);
    EXPECT_EQ(box.text, "Property 'DSNNameOrAlias' must not be blank");
    EXPECT_EQ(box.type, platform::TMsgDlgType::mtError);
    EXPECT_EQ(box.buttons, platform::TMsgDlgButtons{platform::mbOK});
    EXPECT_EQ(box.helpContext, 0);
}

// The name isn't trimmed before the check, so a single space or tab passes.
TEST_F(VerifyParameters, OnlyEmptinessCountsSoBlanksPass) {
    for (const char* name : {" ", "\t", "NewDSN"}) {
        creator.SetDSNNameOrAlias(name);
        EXPECT_TRUE(creator.VerifyParameters()) << '"' << name << '"';
    }
    EXPECT_TRUE(fake.messages.shown.empty());
}

// This box ignores the design state, unlike the buffer-size notice, which stays silent there.
TEST_F(VerifyParameters, TheErrorBoxShowsInTheDesignerToo) {
    creator.SetDesigning(true);
    creator.SetDSNNameOrAlias("");
    EXPECT_FALSE(creator.VerifyParameters());
    EXPECT_EQ(fake.messages.shown.size(), 1u);
}

}  // namespace
