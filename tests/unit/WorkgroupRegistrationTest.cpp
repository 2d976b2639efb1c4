/*
 * Checks RegisterMDW and RegisterSystemMDW, which store a file path as the SystemDB value of a
 * DSN's registry key. The same tests run for both, once with the current user's root and once with
 * the local machine's, on a fake platform that records registry operations and message processing.
 * A test adds the keys it needs to the fake, calls the function through Register and reads what
 * was recorded. The expected sequence is open without creating, write, close, then process
 * messages once. An empty argument stops it before an accessor exists, and a missing key or failed
 * write ends it without messages.
 */
#include <dsn/AccessDSNCodeUnit.h>

#include <platform/testing/FakePlatform.h>

#include <gtest/gtest.h>

namespace {

using namespace AccessDSNCodeUnit;
using platform::RootKey;
using platform::testing::FakePlatform;
using platform::testing::RegistryOpKind;

// Has no outer backslashes, while the code under test opens the path with one at each end; the
// fake takes both forms as the same key.
const std::string kSalesKey = "Software\\ODBC\\ODBC.INI\\Sales";

// One function under test with the root it must write to and the root it must leave alone.
struct RegisterCase {
    const char* name;
    bool (*function)(std::string, std::string);
    RootKey root;
    RootKey other;
};

class WorkgroupRegistration : public ::testing::TestWithParam<RegisterCase> {
protected:
    bool Register(const std::string& dsn, const std::string& file) {
        return GetParam().function(dsn, file);
    }
    // The functions take just two strings, so they reach the fake through state that its
    // construction sets up. Each test has a new one, so its counts start at zero.
    FakePlatform fake;
};

TEST_P(WorkgroupRegistration, AnEmptyFileDoesNotEvenCreateAnAccessor) {
    fake.registry.AddKey(GetParam().root, kSalesKey);
    EXPECT_FALSE(Register("Sales", ""));
    EXPECT_EQ(fake.registry.AccessorsCreated(), 0);
}

TEST_P(WorkgroupRegistration, AnEmptyDsnNameNeverReachesTheRegistry) {
    // "\Software\ODBC\ODBC.INI\\" would name the key of all DSNs.
    fake.registry.AddKey(GetParam().root, "Software\\ODBC\\ODBC.INI");
    EXPECT_FALSE(Register("", "C:\\secure.mdw"));
    EXPECT_EQ(fake.registry.AccessorsCreated(), 0);
    EXPECT_FALSE(fake.registry.Value(GetParam().root, "Software\\ODBC\\ODBC.INI", "SystemDB").has_value());
}

TEST_P(WorkgroupRegistration, WritesSystemDbClosesTheKeyThenProcessesMessagesOnce) {
    fake.registry.AddKey(GetParam().root, kSalesKey);
    bool closedBeforeMessages = false;
    // Runs inside Register, at the moment messages are processed. The last operation must then be
    // the close, while the accessor itself still exists; checking after Register returns could not
    // show that order.
    fake.application.onProcessMessages = [&] {
        const auto& ops = fake.registry.Operations();
        closedBeforeMessages = !ops.empty() && ops.back().kind == RegistryOpKind::CloseKey &&
                               fake.registry.AccessorsAlive() == 1;
    };

    ASSERT_TRUE(Register("Sales", "C:\\Data\\secure.mdw"));

    EXPECT_EQ(fake.registry.Value(GetParam().root, kSalesKey, "SystemDB"), "C:\\Data\\secure.mdw");
    EXPECT_EQ(fake.application.processMessagesCalls, 1);
    EXPECT_TRUE(closedBeforeMessages);
    auto lazy = fake.registry.OperationsOf(RegistryOpKind::SetLazyWrite);
    ASSERT_EQ(lazy.size(), 1u);
    EXPECT_FALSE(lazy[0].flag);
    auto opens = fake.registry.OperationsOf(RegistryOpKind::OpenKey);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].path, "\\Software\\ODBC\\ODBC.INI\\Sales\\");
    EXPECT_FALSE(opens[0].canCreate);
    EXPECT_FALSE(fake.registry.Touched(GetParam().other));
    EXPECT_EQ(fake.registry.AccessorsAlive(), 0);
}

TEST_P(WorkgroupRegistration, ASecondCallReplacesTheValueUnchanged) {
    fake.registry.AddKey(GetParam().root, kSalesKey);
    ASSERT_TRUE(Register("Sales", "C:\\first.mdw"));
    // The dots and the trailing blank show that the path is stored as given, neither normalised
    // nor trimmed.
    ASSERT_TRUE(Register("Sales", "relative\\..\\second.mdw "));
    EXPECT_EQ(fake.registry.Value(GetParam().root, kSalesKey, "SystemDB"), "relative\\..\\second.mdw ");
}

TEST_P(WorkgroupRegistration, AMissingKeyGivesFalseCreatesNothingAndProcessesNoMessages) {
    // A function that fell back to the other root would find this key and wrongly succeed.
    fake.registry.AddKey(GetParam().other, kSalesKey);  // the DSN exists under the other root only
    const std::size_t keys = fake.registry.KeyCount();

    EXPECT_FALSE(Register("Sales", "C:\\secure.mdw"));

    EXPECT_EQ(fake.registry.KeyCount(), keys);
    EXPECT_FALSE(fake.registry.Value(GetParam().other, kSalesKey, "SystemDB").has_value());
    EXPECT_TRUE(fake.registry.OperationsOf(RegistryOpKind::WriteString).empty());
    for (const auto& open : fake.registry.OperationsOf(RegistryOpKind::OpenKey))
        EXPECT_FALSE(open.canCreate);
    EXPECT_EQ(fake.application.processMessagesCalls, 0);
    EXPECT_EQ(fake.registry.AccessorsAlive(), 0);
}

TEST_P(WorkgroupRegistration, AFailedWritePassesOnWithoutProcessingMessages) {
    fake.registry.AddKey(GetParam().root, kSalesKey);
    fake.registry.FailWritesWith("access denied");
    // The exception must reach the caller, and unwinding must still destroy the accessor, which
    // the last check counts.
    EXPECT_THROW(Register("Sales", "C:\\secure.mdw"), platform::ERegistryException);
    EXPECT_EQ(fake.application.processMessagesCalls, 0);
    EXPECT_EQ(fake.registry.AccessorsAlive(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothRoots, WorkgroupRegistration,
    ::testing::Values(
        RegisterCase{"RegisterMDW", &RegisterMDW, RootKey::CurrentUser, RootKey::LocalMachine},
        RegisterCase{"RegisterSystemMDW", &RegisterSystemMDW, RootKey::LocalMachine,
                     RootKey::CurrentUser}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
