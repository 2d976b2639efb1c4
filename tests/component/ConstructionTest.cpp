#include "ComponentTestSupport.h"

#include <framework/vcl/Classes.h>

#include <memory>

namespace {

using namespace AccessDSNCreateUnit;
using namespace std::string_literals;
using component_tests::ComponentTest;

class Construction : public component_tests::ComponentTest {};

TEST_F(Construction, ANewComponentHoldsTheValuesAfterConstruction) {
    EXPECT_EQ(creator.GetAction(), ADD_DSN);
    EXPECT_EQ(creator.GetDSNNameOrAlias(), "NewDSN");
    EXPECT_EQ(creator.GetDSNUserDescription(), "New DSN Description");
    EXPECT_EQ(creator.GetDatabaseFile(), "");
    EXPECT_EQ(creator.GetUserID(), "Admin");
    EXPECT_EQ(creator.GetWorkGroupFile(), "");
    // Empty only until an Execute with a database file, which fills it with that file's folder.
    EXPECT_EQ(creator.GetWorkingDir(), "");
    EXPECT_EQ(creator.Password, "");
    EXPECT_EQ(creator.optExtendedAnsiSQL, 0);
    EXPECT_EQ(creator.optImplitCommitSync, "");
    EXPECT_EQ(creator.GetMaxBufferSize(), 2048);
    EXPECT_EQ(creator.optMaxScanRows, 8);
    EXPECT_EQ(creator.optPageTimeout, 5);
    EXPECT_FALSE(creator.optDSNReadOnly);
    EXPECT_FALSE(creator.optExclusive);
    EXPECT_EQ(creator.optSafeTransactions, 0);
    EXPECT_EQ(creator.optThreads, 3);
    EXPECT_TRUE(creator.optUserCommitSync);
    EXPECT_EQ(creator.About, nullptr);
}

TEST_F(Construction, ConstructionShowsNothing) {
    TAccessDSNCreator another(nullptr);
    EXPECT_TRUE(fake.messages.shown.empty());
}

TEST_F(Construction, AnOwnerTakesTheComponentAndPassesOnItsDesigningState) {
    platform::vcl::TComponent form(nullptr);
    // Set before the component is created, because the test is about the state the owner passes on
    // during construction.
    form.SetDesigning(true);
    auto* owned = new TAccessDSNCreator(&form);  // freed by form

    EXPECT_EQ(owned->Owner(), &form);
    // An assertion that stops the test, so that Components(0) is not asked for when the form holds
    // nothing.
    ASSERT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), owned);
    // A component placed on a designed form is designing: a bad buffer size resets silently.
    owned->SetMaxBufferSize(100);
    // The rejected 100 is replaced by the default 2048.
    EXPECT_EQ(owned->GetMaxBufferSize(), 2048);
    EXPECT_TRUE(fake.messages.shown.empty());
}

// Setters store what they are given, byte for byte: no trimming, no check.
struct StringProperty {
    const char* name;
    // Member pointers let one test body run against each setter and its getter; the two must
    // belong to the same property.
    void (TAccessDSNCreator::*set)(const std::string&);
    std::string (TAccessDSNCreator::*get)() const;

    friend void PrintTo(const StringProperty& p, std::ostream* os) { *os << p.name; }
};

class StringPropertyRoundTrip
    : public component_tests::ComponentTestWithParam<std::tuple<StringProperty, std::string>> {};

TEST_P(StringPropertyRoundTrip, ReadsBackUnchanged) {
    const auto& [property, text] = GetParam();
    (creator.*property.set)(text);
    EXPECT_EQ((creator.*property.get)(), text);
    EXPECT_TRUE(fake.messages.shown.empty());
}

// Six properties times six texts give 36 cases. The s suffix matters for the text with a NUL
// inside: it keeps three bytes, where a C string would stop after the a. The text with \xE9 and
// \xFF is not valid UTF-8, so a setter that converted encodings would fail here.
INSTANTIATE_TEST_SUITE_P(
    EveryStringSetter, StringPropertyRoundTrip,
    ::testing::Combine(
        ::testing::Values(
            StringProperty{"DSNNameOrAlias", &TAccessDSNCreator::SetDSNNameOrAlias,
                           &TAccessDSNCreator::GetDSNNameOrAlias},
            StringProperty{"DSNUserDescription", &TAccessDSNCreator::SetDSNUserDescription,
                           &TAccessDSNCreator::GetDSNUserDescription},
            StringProperty{"DatabaseFile", &TAccessDSNCreator::SetDatabaseFile,
                           &TAccessDSNCreator::GetDatabaseFile},
            StringProperty{"UserID", &TAccessDSNCreator::SetUserID, &TAccessDSNCreator::GetUserID},
            StringProperty{"WorkGroupFile", &TAccessDSNCreator::SetWorkGroupFile,
                           &TAccessDSNCreator::GetWorkGroupFile},
            StringProperty{"WorkingDir", &TAccessDSNCreator::SetWorkingDir,
                           &TAccessDSNCreator::GetWorkingDir}),
        ::testing::Values(""s, " "s, "  padded  "s, "\xE9t\xE9 \xA0\xFF"s, "a\0b"s,
                          "C:\\Data\\x.mdb"s)),
    [](const auto& info) {
        // The texts hold characters that test names may not contain, so the case index makes the
        // name unique, as in DSNNameOrAlias_0.
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(info.index);
    });

TEST_F(Construction, LoadedLeavesThePropertiesAsTheyWere) {
    // Loading must be on before the setters run and Loaded must come last: the test imitates
    // properties being read in, then checks that Loaded clears csLoading without resetting the
    // values.
    creator.SetLoading(true);
    creator.SetDSNNameOrAlias("Orders");
    creator.SetMaxBufferSize(4096);
    creator.Loaded();

    EXPECT_FALSE(creator.ComponentState().Contains(platform::vcl::csLoading));
    EXPECT_EQ(creator.GetDSNNameOrAlias(), "Orders");
    EXPECT_EQ(creator.GetMaxBufferSize(), 4096);
}

}  // namespace
