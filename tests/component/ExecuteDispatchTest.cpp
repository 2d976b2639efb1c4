/*
 * Follows Execute from the chosen action to the recorded installer call. The action decides the
 * request code, which attribute list is sent and whether the name is checked first. For add and
 * configure, a workgroup file is then recorded in the registry once the installer has answered.
 * Other tests cover the ways out: a refusal returns false, an unknown action does nothing, and
 * registry errors reach the caller. Properties and fake answers must be set before Execute, since
 * the call is made inside it.
 */
#include "ComponentTestSupport.h"

namespace {

using namespace AccessDSNCreateUnit;
using namespace std::string_literals;
using component_tests::ComponentTest;
using component_tests::ComponentTestWithParam;
using component_tests::DefaultFragment;
using component_tests::kAccessDriver;
using component_tests::kAccessDriverLibrary;
using component_tests::kSalesDatabase;
using component_tests::kSalesFolder;
using component_tests::Pairs;
using platform::RootKey;

class Execute : public component_tests::ComponentTest {};

// Which attribute list the action should produce: the full one for add and configure, or just the
// DSN name for the remove actions.
enum class Sent { AddOrConfigureList, RemoveList };

struct DispatchCase {
    const char* label;
    TDSNExecuteAction action;
    int32_t request;
    Sent sent;

    friend void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.label; }
};

class ExecuteDispatch : public ComponentTestWithParam<DispatchCase> {};

TEST_P(ExecuteDispatch, SendsOneRequestWithTheActionsCodeAndList) {
    const DispatchCase& c = GetParam();
    creator.SetAction(c.action);
    creator.SetDSNNameOrAlias("Orders");
    creator.SetDSNUserDescription("Order book");
    creator.SetDatabaseFile(kSalesDatabase);
    creator.SetUserID("clerk");
    creator.Password = "pw";

    EXPECT_TRUE(creator.Execute());

    // Stops the test here if no call was recorded, since calls[0] is read next.
    ASSERT_EQ(fake.installer.calls.size(), 1u);
    const auto& call = fake.installer.calls[0];
    EXPECT_EQ(call.request, c.request);
    EXPECT_EQ(call.driver, kAccessDriver);
    if (c.sent == Sent::AddOrConfigureList) {
        // Driver is the library that the fixture registered for the driver. DefaultDir was not set
        // by the test: it is the folder of the database file, closing separator included. The last
        // NUL comes on top of the one that closes the final pair, so the list ends in two.
        EXPECT_EQ(call.attributes,
                  Pairs({{"DSN=", "Orders"}, {"Driver=", kAccessDriverLibrary},
                         {"DBQ=", kSalesDatabase}, {"DefaultDir=", kSalesFolder},
                         {"Description=", "Order book"}, {"FIL=", "MS Access"},
                         {"UID=", "clerk"}, {"PWD=", "pw"}}) +
                      DefaultFragment() + '\0');
    } else {
        // None of the description, user or password set above may appear in a removal.
        EXPECT_EQ(call.attributes, "DSN=Orders\0\0"s);
    }
    EXPECT_TRUE(fake.messages.shown.empty());
}

TEST_P(ExecuteDispatch, PassesTheInstallersRefusalBackSilently) {
    creator.SetAction(GetParam().action);
    // The fake installer refuses the request. Execute must hand back false without trying again or
    // showing a message.
    fake.installer.answer = false;

    EXPECT_FALSE(creator.Execute());
    EXPECT_EQ(fake.installer.calls.size(), 1u);
    EXPECT_TRUE(fake.messages.shown.empty());
}

// Configure and remove do not check the name: the installer gets to judge it.
TEST_P(ExecuteDispatch, AnEmptyNameIsCheckedOnlyByTheAddActions) {
    const DispatchCase& c = GetParam();
    // 1 and 4 are the codes of ADD_DSN and ADD_SYS_DSN.
    const bool adds = c.request == 1 || c.request == 4;
    creator.SetAction(c.action);
    creator.SetDSNNameOrAlias("");

    // With an empty name the add actions fail with one message and no installer call, while the
    // other five send their request and succeed.
    EXPECT_EQ(creator.Execute(), !adds);

    EXPECT_EQ(fake.installer.calls.size(), adds ? 0u : 1u);
    EXPECT_EQ(fake.messages.shown.size(), adds ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryAction, ExecuteDispatch,
    ::testing::Values(DispatchCase{"ADD_DSN", ADD_DSN, 1, Sent::AddOrConfigureList},
                      DispatchCase{"CONFIG_DSN", CONFIG_DSN, 2, Sent::AddOrConfigureList},
                      DispatchCase{"REMOVE_DSN", REMOVE_DSN, 3, Sent::RemoveList},
                      DispatchCase{"ADD_SYS_DSN", ADD_SYS_DSN, 4, Sent::AddOrConfigureList},
                      DispatchCase{"CONFIG_SYS_DSN", CONFIG_SYS_DSN, 5, Sent::AddOrConfigureList},
                      DispatchCase{"REMOVE_SYS_DSN", REMOVE_SYS_DSN, 6, Sent::RemoveList},
                      DispatchCase{"REMOVE_DEFAULT_DSN", REMOVE_DEFAULT_DSN, 7, Sent::RemoveList}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Execute, ANewComponentAddsNewDSNWithItsDefaults) {
    creator.SetDatabaseFile(kSalesDatabase);

    EXPECT_TRUE(creator.Execute());

    ASSERT_EQ(fake.installer.calls.size(), 1u);
    EXPECT_EQ(fake.installer.calls[0].request, 1);
    // The empty password is still sent, as a PWD= pair without a value.
    EXPECT_EQ(fake.installer.calls[0].attributes,
              Pairs({{"DSN=", "NewDSN"}, {"Driver=", kAccessDriverLibrary},
                     {"DBQ=", kSalesDatabase}, {"DefaultDir=", kSalesFolder},
                     {"Description=", "New DSN Description"}, {"FIL=", "MS Access"},
                     {"UID=", "Admin"}, {"PWD=", ""}}) +
                  DefaultFragment() + '\0');
    // A side effect of Execute: the working directory was empty on the new component and now holds
    // the database's folder.
    EXPECT_EQ(creator.GetWorkingDir(), kSalesFolder);
}

// The workgroup file reaches the installer functions: it is recorded as the new or
// changed DSN's SystemDB value, under the root that the action's scope gives.
struct WorkgroupCase {
    const char* label;
    TDSNExecuteAction action;
    RootKey root;

    friend void PrintTo(const WorkgroupCase& c, std::ostream* os) { *os << c.label; }
};

class ExecuteWorkgroup : public ComponentTestWithParam<WorkgroupCase> {};

TEST_P(ExecuteWorkgroup, RecordsTheWorkgroupFileForTheDSN) {
    const WorkgroupCase& c = GetParam();
    const std::string dsnKey = "Software\\ODBC\\ODBC.INI\\Orders";
    // Acts like a real installer by creating the DSN's key during the call, so the key is not
    // there beforehand. The lambda captures c and dsnKey by reference, which is fine because both
    // outlive Execute.
    fake.installer.respond = [&](const platform::testing::InstallerCall&) {
        fake.registry.AddKey(c.root, dsnKey);
        return true;
    };
    creator.SetAction(c.action);
    creator.SetDSNNameOrAlias("Orders");
    creator.SetWorkGroupFile(kSalesFolder + "system.mdw");

    EXPECT_TRUE(creator.Execute());

    EXPECT_EQ(fake.registry.Value(c.root, dsnKey, "SystemDB"), kSalesFolder + "system.mdw");
    // Pending messages are processed exactly once in a run that records a workgroup file.
    EXPECT_EQ(fake.application.processMessagesCalls, 1);
}

// User DSNs belong under CurrentUser and system DSNs under LocalMachine. Remove actions are left
// out, as they leave no DSN to hold the value.
INSTANTIATE_TEST_SUITE_P(
    AddAndConfigure, ExecuteWorkgroup,
    ::testing::Values(WorkgroupCase{"ADD_DSN", ADD_DSN, RootKey::CurrentUser},
                      WorkgroupCase{"CONFIG_DSN", CONFIG_DSN, RootKey::CurrentUser},
                      WorkgroupCase{"ADD_SYS_DSN", ADD_SYS_DSN, RootKey::LocalMachine},
                      WorkgroupCase{"CONFIG_SYS_DSN", CONFIG_SYS_DSN, RootKey::LocalMachine}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Execute, AnActionOutsideTheEnumerationFailsAndCallsNothing) {
    creator.SetAction(static_cast<TDSNExecuteAction>(7));
    // An empty name would make an add action show a message; the silence checked below proves that
    // an unknown action ends before the name check.
    creator.SetDSNNameOrAlias("");

    EXPECT_FALSE(creator.Execute());

    EXPECT_TRUE(fake.installer.calls.empty());
    EXPECT_TRUE(fake.messages.shown.empty());
    EXPECT_EQ(fake.registry.AccessorsCreated(), 0);
}

TEST_F(Execute, ARegistryErrorPassesThroughExecute) {
    // Reading the driver's library from the registry comes before the installer call, so a failed
    // read must leave the installer uncalled.
    fake.registry.FailReadsWith("registry unavailable");

    EXPECT_THROW(creator.Execute(), platform::ERegistryException);

    EXPECT_TRUE(fake.installer.calls.empty());
    // Registry accessors must be released even when an exception leaves Execute.
    EXPECT_EQ(fake.registry.AccessorsAlive(), 0);
}

TEST_F(Execute, ARegistryErrorAfterTheInstallerPassesThroughExecute) {
    // Writes start to fail only inside the installer call, after the key has been added. Switching
    // the failure on earlier would make AddKey's outcome uncertain and blur which step threw.
    // NewDSN and CurrentUser match the defaults of a new component, whose action is ADD_DSN.
    fake.installer.respond = [this](const platform::testing::InstallerCall&) {
        fake.registry.AddKey(RootKey::CurrentUser, "Software\\ODBC\\ODBC.INI\\NewDSN");
        fake.registry.FailWritesWith("access denied");
        return true;
    };
    creator.SetWorkGroupFile(kSalesFolder + "system.mdw");

    EXPECT_THROW(creator.Execute(), platform::ERegistryException);

    // The exception comes after the request was sent, so a caller that catches it cannot assume
    // that the DSN was not created.
    EXPECT_EQ(fake.installer.calls.size(), 1u);
    EXPECT_EQ(fake.registry.AccessorsAlive(), 0);
}

}  // namespace
