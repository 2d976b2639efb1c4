// The workgroup file as the DSN's SystemDB value, under the DSN's own root only.

#include "DsnFixture.h"
#include "MessageWindow.h"

#include <dsn/AccessDSNCodeUnit.h>

#include <gtest/gtest.h>

namespace AD = AccessDSNCodeUnit;

namespace win32test {
namespace {

// Runs once for the user scope and once for the system scope. The scope supplies the request
// codes, the root that the DSN belongs to and the other root, which must stay untouched.
class WorkgroupOfADsn : public DsnFixture, public ::testing::WithParamInterface<DsnScope> {};

TEST_P(WorkgroupOfADsn, AddAndConfigureWriteSystemDBUnderTheDsnsRootOnly) {
    const DsnScope& scope = GetParam();
    ASSERT_TRUE(AD::CreateDSN(scope.add, 1, kDsn, "Orders", "C:\\Data\\orders.mdb", "",
                              "C:\\Data\\secured.mdw", "", "", ""));
    EXPECT_EQ(DsnValue(scope.root, "SystemDB"), "C:\\Data\\secured.mdw");
    EXPECT_FALSE(KeyExists(scope.other, DsnKey(kDsn)));

    // The relative path is expected back exactly as given: it is neither resolved nor checked
    // against the disk on its way to the registry.
    ASSERT_TRUE(AD::ConfigureDSN(scope.configure, 1, kDsn, "Orders", "C:\\Data\\orders.mdb", "",
                                 "..\\other.mdw", "", "", ""));
    EXPECT_EQ(DsnValue(scope.root, "SystemDB"), "..\\other.mdw");
    EXPECT_FALSE(KeyExists(scope.other, DsnKey(kDsn)));
}

INSTANTIATE_TEST_SUITE_P(Scopes, WorkgroupOfADsn, ::testing::Values(kUserScope, kSystemScope),
                         ScopeName);

// A row of the table that lets the same tests run on both registration functions. The two rows
// swap root and other, so whatever one function may write is out of bounds for the other.
struct Registration {
    const char* name;
    bool (*function)(std::string, std::string);
    RootKey root;   // where it writes
    RootKey other;  // where it must not
};

class WorkgroupRegistration : public DsnFixture,
                              public ::testing::WithParamInterface<Registration> {};

TEST_P(WorkgroupRegistration, WritesAnExistingDsnsKeyAndReplacesTheValue) {
    CreateKey(GetParam().root, DsnKey(kDsn));
    ASSERT_TRUE(GetParam().function(kDsn, "C:\\first.mdw"));
    ASSERT_TRUE(GetParam().function(kDsn, "C:\\second.mdw"));
    EXPECT_EQ(DsnValue(GetParam().root, "SystemDB"), "C:\\second.mdw");
}

TEST_P(WorkgroupRegistration, NeverReachesADsnOfTheOtherRoot) {
    // The DSN exists only below the wrong root. The function must neither fall back to it nor make
    // a key of that name below its own root.
    CreateKey(GetParam().other, DsnKey(kDsn));
    EXPECT_FALSE(GetParam().function(kDsn, "C:\\secured.mdw"));
    EXPECT_EQ(DsnValue(GetParam().other, "SystemDB"), std::nullopt);
    EXPECT_FALSE(KeyExists(GetParam().root, DsnKey(kDsn)));
}

// The application's pending messages are handled once, after the value is in place.
TEST_P(WorkgroupRegistration, HandsThePendingMessagesOnAfterTheValueIsWritten) {
    CreateKey(GetParam().root, DsnKey(kDsn));
    // Holds what the registry contained at the moment each message was handled. A message handled
    // before the write would leave a nullopt here.
    std::vector<std::optional<std::string>> seenByHandler;
    MessageWindow window(
        [&](UINT) { seenByHandler.push_back(DsnValue(GetParam().root, "SystemDB")); });
    ASSERT_NE(window.Get(), nullptr);
    // Posted messages wait in the thread's queue until something fetches them. The test fetches
    // none itself, so entries in seenByHandler come from inside the function called below.
    window.Post(WM_APP);
    window.Post(WM_APP);

    ASSERT_TRUE(GetParam().function(kDsn, "C:\\secured.mdw"));
    EXPECT_EQ(seenByHandler, (std::vector<std::optional<std::string>>(2, "C:\\secured.mdw")));
}

TEST_P(WorkgroupRegistration, LeavesThePendingMessagesWhenTheDsnIsMissing) {
    int handled = 0;
    MessageWindow window([&](UINT) { ++handled; });
    ASSERT_NE(window.Get(), nullptr);
    window.Post(WM_APP);

    EXPECT_FALSE(GetParam().function(kDsn, "C:\\secured.mdw"));
    EXPECT_EQ(handled, 0);
    // A count of zero would also fit a message that was taken off the queue and dropped. Peeking
    // without removal shows that it is still waiting.
    MSG message;
    EXPECT_TRUE(PeekMessageA(&message, window.Get(), WM_APP, WM_APP, PM_NOREMOVE));
}

TEST_P(WorkgroupRegistration, AMissingDsnGivesFalseAndCreatesNothing) {
    // Both roots are compared over the whole ODBC branch, so a stray key or value next to the
    // DSN's own key is noticed as well.
    Snapshot user = TakeSnapshot(RootKey::CurrentUser, "Software\\ODBC");
    Snapshot machine = TakeSnapshot(RootKey::LocalMachine, "Software\\ODBC");
    EXPECT_FALSE(GetParam().function(kDsn, "C:\\secured.mdw"));
    EXPECT_FALSE(GetParam().function("Dunmere Never Made", "C:\\secured.mdw"));
    EXPECT_FALSE(KeyExists(GetParam().root, DsnKey(kDsn)));
    EXPECT_EQ(TakeSnapshot(RootKey::CurrentUser, "Software\\ODBC"), user);
    EXPECT_EQ(TakeSnapshot(RootKey::LocalMachine, "Software\\ODBC"), machine);
}

TEST_P(WorkgroupRegistration, AnEmptyFileWritesNothing) {
    // With the key in place, the false below can only be due to the empty file name, not to a
    // missing DSN.
    CreateKey(GetParam().root, DsnKey(kDsn));
    EXPECT_FALSE(GetParam().function(kDsn, ""));
    EXPECT_EQ(DsnValue(GetParam().root, "SystemDB"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Functions, WorkgroupRegistration,
    ::testing::Values(
        Registration{"RegisterMDW", AD::RegisterMDW, RootKey::CurrentUser, RootKey::LocalMachine},
        Registration{"RegisterSystemMDW", AD::RegisterSystemMDW, RootKey::LocalMachine,
                     RootKey::CurrentUser}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace win32test
