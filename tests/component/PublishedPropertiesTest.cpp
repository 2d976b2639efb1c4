#include "ComponentTestSupport.h"

#include <framework/vcl/TypInfo.h>

#include <vector>

namespace {

using namespace AccessDSNCreateUnit;
using platform::vcl::FindClass;
using platform::vcl::TPropInfo;
using platform::vcl::TPropValue;

class PublishedProperties : public component_tests::ComponentTest {
protected:
    void SetUp() override { RegisterClasses(); }

    // Relies on SetUp having registered the class, since the result of FindClass is used directly.
    // A misspelt property name throws with that name in the message instead of giving a null
    // pointer.
    static const TPropInfo& Property(const char* name) {
        const TPropInfo* info = FindClass("TAccessDSNCreator")->FindProperty(name);
        if (!info) throw std::runtime_error(std::string("no property ") + name);
        return *info;
    }
};

TEST_F(PublishedProperties, FormFilesSeeTheBasesPropertiesThenTheComponentsInOrder) {
    const auto* cls = FindClass("TAccessDSNCreator");
    ASSERT_NE(cls, nullptr);
    std::vector<std::string> names;
    for (const TPropInfo& info : cls->Properties()) names.push_back(info.Name);

    // Compares names and order together, so moving a property fails as surely as removing one.
    // Name and Tag come from the base class and stand first.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Name", "Tag", "About", "Action", "DSNNameOrAlias", "DSNUserDescription",
                         "DatabaseFile", "UserID", "WorkGroupFile", "WorkingDir", "Password",
                         "optExtendedAnsiSQL", "optImplitCommitSync", "optMaxBufferSize",
                         "optMaxScanRows", "optPageTimeout", "optDSNReadOnly", "optExclusive",
                         "optSafeTransactions", "optThreads", "optUserCommitSync"}));
}

TEST_F(PublishedProperties, RegisteringAgainKeepsTheOneClass) {
    // The pointer itself is compared: a second registration must leave the existing class object
    // in place, as pointers to it may be held elsewhere.
    const auto* first = FindClass("TAccessDSNCreator");
    RegisterClasses();
    EXPECT_EQ(FindClass("TAccessDSNCreator"), first);
}

// A value equal to its declared default is not written, and on loading comes back as the
// constructor's value: the two must agree, or a stored value would silently change.
TEST_F(PublishedProperties, ANewComponentHoldsEveryDeclaredDefault) {
    for (const TPropInfo& info : FindClass("TAccessDSNCreator")->Properties()) {
        // A property without a declared default has nothing to agree with, so it is skipped.
        if (!info.DefaultValue) continue;
        EXPECT_TRUE(info.IsDefault(info.Get(creator))) << info.Name;
    }
}

struct DefaultCase {
    const char* name;
    // Without a value, the property must have no declared default at all, which is not the same as
    // a default of 0 or False.
    std::optional<TPropValue> declared;

    friend void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }
};

class DeclaredDefaults : public component_tests::ComponentTestWithParam<DefaultCase> {
protected:
    void SetUp() override { RegisterClasses(); }
};

TEST_P(DeclaredDefaults, AreAsPublished) {
    const TPropInfo* info = FindClass("TAccessDSNCreator")->FindProperty(GetParam().name);
    ASSERT_NE(info, nullptr);
    // Both sides are optional: they are equal when both are empty or both hold equal values.
    EXPECT_EQ(info->DefaultValue, GetParam().declared);
}

// The integer defaults are spelled as int32_t and the Boolean ones as bool, so each value is built
// from the type meant for it. The list starts at About; the inherited Name and Tag aren't in it.
INSTANTIATE_TEST_SUITE_P(
    EveryProperty, DeclaredDefaults,
    ::testing::Values(
        DefaultCase{"About", std::nullopt},
        DefaultCase{"Action", TPropValue(int32_t{ADD_DSN})},
        DefaultCase{"DSNNameOrAlias", std::nullopt},
        DefaultCase{"DSNUserDescription", std::nullopt},
        DefaultCase{"DatabaseFile", std::nullopt}, DefaultCase{"UserID", std::nullopt},
        DefaultCase{"WorkGroupFile", std::nullopt}, DefaultCase{"WorkingDir", std::nullopt},
        DefaultCase{"Password", std::nullopt},
        DefaultCase{"optExtendedAnsiSQL", TPropValue(int32_t{0})},
        DefaultCase{"optImplitCommitSync", std::nullopt},
        DefaultCase{"optMaxBufferSize", TPropValue(int32_t{2048})},
        DefaultCase{"optMaxScanRows", TPropValue(int32_t{8})},
        DefaultCase{"optPageTimeout", TPropValue(int32_t{5})},
        DefaultCase{"optDSNReadOnly", TPropValue(false)},
        DefaultCase{"optExclusive", TPropValue(false)},
        DefaultCase{"optSafeTransactions", TPropValue(int32_t{0})},
        DefaultCase{"optThreads", TPropValue(int32_t{3})},
        DefaultCase{"optUserCommitSync", TPropValue(true)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PublishedProperties, OnlyThePasswordIsNeverStored) {
    for (const TPropInfo& info : FindClass("TAccessDSNCreator")->Properties()) {
        if (info.Name == "Name") continue;  // the object header carries it
        // Comparing the two truth values checks both directions: the password must not be stored,
        // and another property that stops being stored fails too.
        EXPECT_EQ(info.IsStored, info.Name != "Password") << info.Name;
    }
}

TEST_F(PublishedProperties, ActionIsStoredByEnumeratorName) {
    const TPropInfo& action = Property("Action");
    // The names are compared in order. The table takes the number of an enumerator when it
    // assigns, although form files hold its name.
    EXPECT_EQ(action.EnumNames,
              (std::vector<std::string>{"ADD_DSN", "CONFIG_DSN", "REMOVE_DSN", "ADD_SYS_DSN",
                                        "CONFIG_SYS_DSN", "REMOVE_SYS_DSN",
                                        "REMOVE_DEFAULT_DSN"}));
    action.Set(creator, TPropValue(int32_t{REMOVE_DEFAULT_DSN}));
    EXPECT_EQ(creator.GetAction(), REMOVE_DEFAULT_DSN);
}

// Streaming assigns through the table; the buffer size must pass its rule on the way.
TEST_F(PublishedProperties, AssigningTheBufferSizeRunsItsRule) {
    // 100 is no multiple of 512. The value 2048 and the single notice together show that the
    // assignment went through the setter and didn't write the field directly.
    Property("optMaxBufferSize").Set(creator, TPropValue(int32_t{100}));
    EXPECT_EQ(creator.GetMaxBufferSize(), 2048);
    EXPECT_EQ(fake.messages.shown.size(), 1u);
}

TEST_F(PublishedProperties, TheClassCreatesAComponentWithItsOwner) {
    platform::vcl::TComponent form(nullptr);
    // The new component belongs to the form passed in, so the test gets a reference and deletes
    // nothing.
    platform::vcl::TComponent& made = FindClass("TAccessDSNCreator")->Create(form);
    auto* creatorMade = dynamic_cast<TAccessDSNCreator*>(&made);
    ASSERT_NE(creatorMade, nullptr);
    EXPECT_EQ(creatorMade->Owner(), &form);
    EXPECT_EQ(creatorMade->GetDSNNameOrAlias(), "NewDSN");
}

}  // namespace
