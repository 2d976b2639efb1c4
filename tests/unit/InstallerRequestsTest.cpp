#include <dsn/AccessDSNCodeUnit.h>

#include <platform/testing/FakePlatform.h>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using namespace AccessDSNCodeUnit;
using platform::RootKey;
using platform::testing::FakePlatform;
using platform::testing::RegistryOpKind;

const std::string kAccess = "Microsoft Access Driver (*.mdb)";
const std::string kAccessKey = "Software\\ODBC\\ODBCINST.INI\\" + kAccess;

class InstallerRequests : public ::testing::Test {
protected:
    // The DSN's key appears when the installer succeeds, as a real driver's setup makes it.
    void InstallerCreatesKeys() {
        // The lambda captures this and fake is a member, so the response must not be used beyond
        // the fixture's life.
        fake.installer.respond = [this](const platform::testing::InstallerCall& call) {
            // The list begins with "DSN=", so the name runs from index 4 to the first NUL: in
            // "DSN=Sales\0" the NUL is at 9, which gives 5 characters.
            std::string name = call.attributes.substr(4, call.attributes.find('\0') - 4);
            // Codes 4 to 6 are the system DSN requests and belong to LocalMachine; the others go
            // to the user's own root.
            RootKey root = call.request >= 4 && call.request <= 6 ? RootKey::LocalMachine
                                                                 : RootKey::CurrentUser;
            fake.registry.AddKey(root, "Software\\ODBC\\ODBC.INI\\" + name);
            return true;
        };
    }

    FakePlatform fake;
};

// Empty texts keep their pairs, and the order is fixed. Driver= is empty here because nothing is
// registered; FIL= is empty because driver 3 has no file type.
TEST_F(InstallerRequests, ATextDriverWithEmptyTextsSendsEightPairsAndTheFinalNul) {
    ASSERT_TRUE(CreateDSN(1, 3, "Notes", "", "", "", "", "", "", ""));

    ASSERT_EQ(fake.installer.calls.size(), 1u);
    const auto& call = fake.installer.calls[0];
    EXPECT_EQ(call.request, 1);
    EXPECT_EQ(call.driver, "Microsoft Text Driver (*.txt, *.csv)");
    EXPECT_EQ(call.attributes,
              "DSN=Notes\0Driver=\0DBQ=\0DefaultDir=\0Description=\0FIL=\0UID=\0PWD=\0\0"s);
}

TEST_F(InstallerRequests, TheListCarriesEveryValueAsGivenAndTheRegisteredDriver) {
    fake.registry.SetValue(RootKey::LocalMachine, kAccessKey, "Driver", "C:\\odbcjt32.dll");

    // The values must arrive unquoted and unchanged, blanks and backslashes included. The extra
    // attributes already end in a NUL, so only the one that closes the whole list is added.
    ASSERT_TRUE(CreateDSN(4, 1, "Sales", "Sales data", "C:\\db\\sales.mdb", "C:\\db\\", "",
                          "Admin", "s e c r e t", "MaxBufferSize=2048\0Threads=3\0"s));

    const auto& call = fake.installer.calls.at(0);
    EXPECT_EQ(call.request, 4);
    EXPECT_EQ(call.driver, kAccess);
    EXPECT_EQ(call.attributes,
              "DSN=Sales\0Driver=C:\\odbcjt32.dll\0DBQ=C:\\db\\sales.mdb\0DefaultDir=C:\\db\\\0"
              "Description=Sales data\0FIL=MS Access\0UID=Admin\0PWD=s e c r e t\0"
              "MaxBufferSize=2048\0Threads=3\0\0"s);
}

TEST_F(InstallerRequests, ExtraAttributesWithoutTheirFinalNulAreClosedWithOne) {
    ASSERT_TRUE(ConfigureDSN(2, 1, "Sales", "", "", "", "", "", "", "Threads=3"));
    const std::string& list = fake.installer.calls.at(0).attributes;
    // One NUL closes the last pair and one the list, the same ending as when the caller supplies
    // the first of them.
    EXPECT_EQ(list.substr(list.find("PWD=")), "PWD=\0Threads=3\0\0"s);
}

TEST_F(InstallerRequests, ARegisteredDriverPathThatFillsItsFieldIsSentWhole) {
    // 3 + 118 + 6 characters, exactly the 127 that the Driver field can hold.
    const std::string path = "C:\\" + std::string(118, 'p') + "\\a.dll";  // 127 characters
    fake.registry.SetValue(RootKey::LocalMachine, kAccessKey, "Driver", path);
    ASSERT_TRUE(CreateDSN(1, 1, "Sales", "", "", "", "", "", "", ""));
    EXPECT_NE(fake.installer.calls.at(0).attributes.find("Driver=" + path + '\0'),
              std::string::npos);
}

// A cut path names another file (here the folder above the driver): the DSN could never open.
TEST_F(InstallerRequests, ARegisteredDriverPathLongerThanItsFieldStopsAddAndConfigure) {
    const std::string path = "C:\\" + std::string(119, 'p') + "\\a.dll";  // 128 characters
    fake.registry.SetValue(RootKey::LocalMachine, kAccessKey, "Driver", path);
    // Lets the installer and the workgroup step succeed, so a false result can only come from the
    // path check.
    InstallerCreatesKeys();
    for (int32_t request : {1, 2, 4, 5}) {
        EXPECT_FALSE(CreateDSN(request, 1, "Sales", "", "C:\\a.mdb", "", "C:\\a.mdw", "", "", ""))
            << request;
        EXPECT_FALSE(
            ConfigureDSN(request, 1, "Sales", "", "C:\\a.mdb", "", "C:\\a.mdw", "", "", ""))
            << request;
    }
    EXPECT_TRUE(fake.installer.calls.empty());
    EXPECT_TRUE(fake.registry.OperationsOf(RegistryOpKind::WriteString).empty());
    // Removing needs no driver path and still works.
    EXPECT_TRUE(RemoveDSN(3, 1, "Sales"));
    // The record itself still holds the cut value for callers that only read it.
    EXPECT_EQ(GetODBCInfo(kAccess).Driver.View(), path.substr(0, 127));
}

TEST_F(InstallerRequests, ADriverNumberWithoutEntryStillReachesTheInstaller) {
    // The answer is false, so the result shows that the installer's refusal is handed back.
    fake.installer.answer = false;
    EXPECT_FALSE(CreateDSN(1, 9, "Sales", "", "", "", "", "", "", ""));
    const auto& call = fake.installer.calls.at(0);
    EXPECT_EQ(call.driver, "");
    // The NUL in front and the one behind pin a whole pair with an empty value, not just a part of
    // a longer one.
    EXPECT_NE(call.attributes.find("\0Driver=\0"s), std::string::npos);
    EXPECT_NE(call.attributes.find("\0FIL=\0"s), std::string::npos);
}

// Which request codes bring in the workgroup step, and under which root.
struct WorkgroupCase {
    const char* function;
    int32_t request;
    // When false, the test returns before it reads root, so those rows leave root as {}.
    bool step;
    RootKey root;
};

class WorkgroupStep : public InstallerRequests, public ::testing::WithParamInterface<WorkgroupCase> {
protected:
    bool Call(int32_t request, const std::string& workgroup) {
        // Both functions have the same signature, so one pointer serves either; any name but
        // "CreateDSN" selects ConfigureDSN.
        auto fn = std::string(GetParam().function) == "CreateDSN" ? &CreateDSN : &ConfigureDSN;
        return fn(request, 1, "Sales", "", "C:\\sales.mdb", "", workgroup, "", "", "");
    }
};

TEST_P(WorkgroupStep, FollowsOnlyItsOwnRequestCodes) {
    const WorkgroupCase& c = GetParam();
    // The step needs the DSN's key to exist once the installer has answered; without this the rows
    // with a step would return false.
    InstallerCreatesKeys();

    ASSERT_TRUE(Call(c.request, "C:\\secure.mdw"));

    ASSERT_EQ(fake.installer.calls.size(), 1u);
    EXPECT_EQ(fake.installer.calls[0].request, c.request);
    auto writes = fake.registry.OperationsOf(RegistryOpKind::WriteString);
    if (!c.step) {
        EXPECT_TRUE(writes.empty());
        // Messages are processed only as part of the workgroup step, so there is no call without
        // it.
        EXPECT_EQ(fake.application.processMessagesCalls, 0);
        return;
    }
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].root, c.root);
    EXPECT_EQ(writes[0].name, "SystemDB");
    EXPECT_EQ(writes[0].value, "C:\\secure.mdw");
    // The driver lookup opens LocalMachine read-only and is logged as another kind of operation,
    // so it does not disturb this check for the user's root.
    for (const auto& open : fake.registry.OperationsOf(RegistryOpKind::OpenKey))
        EXPECT_EQ(open.root, c.root);
    EXPECT_EQ(fake.application.processMessagesCalls, 1);
}

// No DSN key exists here, so a step that ran in spite of the empty file name would turn the answer
// into false.
TEST_P(WorkgroupStep, AnEmptyWorkgroupFileLeavesTheInstallersAnswer) {
    fake.installer.answer = true;
    EXPECT_TRUE(Call(GetParam().request, ""));
    EXPECT_TRUE(fake.registry.OperationsOf(RegistryOpKind::OpenKey).empty());
}

TEST_P(WorkgroupStep, AFailingInstallerGivesFalseAndLeavesTheRegistryAlone) {
    fake.installer.answer = false;
    EXPECT_FALSE(Call(GetParam().request, "C:\\secure.mdw"));
    EXPECT_TRUE(fake.registry.OperationsOf(RegistryOpKind::OpenKey).empty());
    EXPECT_TRUE(fake.registry.OperationsOf(RegistryOpKind::WriteString).empty());
}

TEST_P(WorkgroupStep, AMissingDsnKeyAfterASucceedingInstallerGivesFalseOnlyWhereTheStepRuns) {
    fake.installer.answer = true;  // and no key appears
    // CreateDSN with 1 must find the key and returns false; CreateDSN with 2 never looks for it
    // and returns the installer's true.
    EXPECT_EQ(Call(GetParam().request, "C:\\secure.mdw"), !GetParam().step);
    EXPECT_TRUE(fake.registry.OperationsOf(RegistryOpKind::WriteString).empty());
}

// CreateDSN runs the step for the two add codes, 1 and 4, and ConfigureDSN for the two configure
// codes, 2 and 5. Each is also given the other's codes, which must reach the installer without the
// step.
INSTANTIATE_TEST_SUITE_P(
    AddAndConfigure, WorkgroupStep,
    ::testing::Values(WorkgroupCase{"CreateDSN", 1, true, RootKey::CurrentUser},
                      WorkgroupCase{"CreateDSN", 4, true, RootKey::LocalMachine},
                      WorkgroupCase{"CreateDSN", 2, false, {}},
                      WorkgroupCase{"CreateDSN", 5, false, {}},
                      WorkgroupCase{"CreateDSN", 3, false, {}},
                      WorkgroupCase{"ConfigureDSN", 2, true, RootKey::CurrentUser},
                      WorkgroupCase{"ConfigureDSN", 5, true, RootKey::LocalMachine},
                      WorkgroupCase{"ConfigureDSN", 1, false, {}},
                      WorkgroupCase{"ConfigureDSN", 4, false, {}}),
    [](const auto& info) {
        // Gives names such as CreateDSN_1; the function's name keeps rows with the same code
        // apart.
        return std::string(info.param.function) + "_" + std::to_string(info.param.request);
    });

struct RemoveCase {
    int32_t request;
    // The code the installer must receive, which can differ from the one passed in.
    int32_t sent;
};

class RemoveRequests : public InstallerRequests, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveRequests, SendTheirCodeWithTheDriverAndTheSinglePair) {
    ASSERT_TRUE(RemoveDSN(GetParam().request, 1, "Sales"));
    ASSERT_EQ(fake.installer.calls.size(), 1u);
    EXPECT_EQ(fake.installer.calls[0].request, GetParam().sent);
    EXPECT_EQ(fake.installer.calls[0].driver, kAccess);
    EXPECT_EQ(fake.installer.calls[0].attributes, "DSN=Sales\0\0"s);
    // Removing still works when the registration is missing or its path is too long, because it is
    // never looked at.
    EXPECT_EQ(fake.registry.AccessorsCreated(), 0);  // the driver's registration is not read
}

INSTANTIATE_TEST_SUITE_P(EveryCode, RemoveRequests,
                         ::testing::Values(RemoveCase{1, 3}, RemoveCase{2, 3}, RemoveCase{3, 3},
                                           RemoveCase{4, 3}, RemoveCase{5, 3}, RemoveCase{6, 6},
                                           RemoveCase{7, 7}, RemoveCase{0, 3}, RemoveCase{-6, 3}),
                         [](const auto& info) {
                             const int32_t request = info.param.request;
                             return std::string(request < 0 ? "CodeMinus" : "Code") +
                                    std::to_string(request < 0 ? -request : request);
                         });

// Number 0 has no catalogue entry, so the driver's name is empty, yet the request is still sent
// and its answer returned.
TEST_F(InstallerRequests, RemoveWithDriverNumberZeroSendsAnEmptyDriver) {
    fake.installer.answer = false;
    EXPECT_FALSE(RemoveDSN(3, 0, "Sales"));
    EXPECT_EQ(fake.installer.calls.at(0).driver, "");
}

// Names that would step into another registry key or INI section, or break ODBC's rule.
struct RefusedName {
    const char* label;
    std::string name;
};

class RefusedDsnName : public InstallerRequests,
                       public ::testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedDsnName, IsRefusedByEveryFunctionWithNothingCalled) {
    const std::string& name = GetParam().name;
    EXPECT_FALSE(CreateDSN(1, 1, name, "", "C:\\a.mdb", "", "C:\\a.mdw", "", "", ""));
    EXPECT_FALSE(ConfigureDSN(5, 1, name, "", "C:\\a.mdb", "", "C:\\a.mdw", "", "", ""));
    EXPECT_FALSE(RemoveDSN(3, 1, name));
    EXPECT_FALSE(RegisterMDW(name, "C:\\a.mdw"));
    EXPECT_FALSE(RegisterSystemMDW(name, "C:\\a.mdw"));
    EXPECT_TRUE(fake.installer.calls.empty());
    EXPECT_EQ(fake.registry.AccessorsCreated(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    ReservedAndControlCharacters, RefusedDsnName,
    ::testing::Values(RefusedName{"OpeningBracket", "a[b"}, RefusedName{"ClosingBracket", "a]b"},
                      RefusedName{"OpeningBrace", "a{b"}, RefusedName{"ClosingBrace", "a}b"},
                      RefusedName{"OpeningParenthesis", "a(b"},
                      RefusedName{"ClosingParenthesis", "a)b"}, RefusedName{"Comma", "a,b"},
                      RefusedName{"Semicolon", "a;b"}, RefusedName{"QuestionMark", "a?b"},
                      RefusedName{"Asterisk", "a*b"}, RefusedName{"EqualsSign", "a=b"},
                      RefusedName{"ExclamationMark", "a!b"}, RefusedName{"AtSign", "a@b"},
                      RefusedName{"BackslashesUpTheTree", "..\\..\\Other"},
                      RefusedName{"LineFeed", "a\nb"}, RefusedName{"CarriageReturn", "a\rb"},
                      RefusedName{"Tab", "a\tb"}, RefusedName{"Nul", std::string("a\0b", 3)},
                      RefusedName{"Delete",
                                  "a\x7f"
                                  "b"},
                      RefusedName{"ControlAtTheEnd", "a\x01"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(InstallerRequests, NamesWithBlanksDotsAndOtherPunctuationPass) {
    // Even a name made of two blanks is accepted; only reserved and control characters lead to a
    // refusal.
    for (const std::string name : {"My Sales DSN", "sales.2024", "A-B_C", "NewDSN", "  "}) {
        EXPECT_TRUE(CreateDSN(1, 1, name, "", "", "", "", "", "", "")) << name;
    }
    EXPECT_EQ(fake.installer.calls.size(), 5u);
}

// A NUL would close its pair early and let the rest pose as further pairs.
class SmuggledPair : public InstallerRequests, public ::testing::WithParamInterface<int> {};

TEST_P(SmuggledPair, ANulInAnyTextButTheExtraAttributesIsRefused) {
    std::vector<std::string> texts(6, "x");
    // One text at a time carries the NUL, and the s suffix keeps what follows it. The extra
    // attributes stay empty because NULs are their normal separators.
    texts[static_cast<std::size_t>(GetParam())] = "x\0Driver=C:\\evil.dll"s;
    // The workgroup file has no pair in the list, yet a NUL in it is refused as well, also for
    // codes that would not run the workgroup step.
    for (int32_t request : {1, 2, 4, 5}) {
        EXPECT_FALSE(CreateDSN(request, 1, "Sales", texts[0], texts[1], texts[2], texts[3], texts[4],
                               texts[5], ""));
        EXPECT_FALSE(ConfigureDSN(request, 1, "Sales", texts[0], texts[1], texts[2], texts[3],
                                  texts[4], texts[5], ""));
    }
    EXPECT_TRUE(fake.installer.calls.empty());
    EXPECT_EQ(fake.registry.AccessorsCreated(), 0);
}

// The texts by their place in the calls.
const char* const kTextNames[] = {"Description",   "DatabaseFile", "DefaultDir",
                                  "WorkGroupFile", "UserID",       "Password"};

INSTANTIATE_TEST_SUITE_P(EachText, SmuggledPair, ::testing::Range(0, 6),
                         [](const auto& info) { return std::string(kTextNames[info.param]); });

// The registration is read before the request is sent, so a failing read must leave nothing
// installed.
TEST_F(InstallerRequests, ARegistryErrorBeforeTheInstallerPassesOnWithTheInstallerUncalled) {
    fake.registry.FailReadsWith("access denied");
    EXPECT_THROW(CreateDSN(1, 1, "Sales", "", "", "", "", "", "", ""), platform::ERegistryException);
    EXPECT_TRUE(fake.installer.calls.empty());
    EXPECT_EQ(fake.registry.AccessorsAlive(), 0);
}

TEST_F(InstallerRequests, ARegistryErrorInTheWorkgroupStepPassesOnAfterTheInstaller) {
    // The key must exist, or the step would return false before it reached the failing write.
    InstallerCreatesKeys();
    fake.registry.FailWritesWith("disk full");
    EXPECT_THROW(CreateDSN(1, 1, "Sales", "", "", "", "C:\\a.mdw", "", "", ""),
                 platform::ERegistryException);
    // The installer has already done its part by now; the exception reports the failed write and
    // the request is not followed by a second one.
    EXPECT_EQ(fake.installer.calls.size(), 1u);
    EXPECT_EQ(fake.registry.AccessorsAlive(), 0);
    // Messages are processed after the write, so a failed write never gets that far.
    EXPECT_EQ(fake.application.processMessagesCalls, 0);
}

}  // namespace
