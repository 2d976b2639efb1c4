// Each option reaches the installer as the property it stands for; options not given keep
// the component's values after construction; the commands and their flags pick the request.

#include "CliHarness.h"

#include <gmock/gmock.h>

namespace clitest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Runs the command line against the fixture's doubles and checks what the fake installer recorded:
// the request number, the driver and the attribute list, which Pairs splits into name=value
// strings. State that a command reads back, such as a stored DSN, is set up before Run. Tests that
// index the recorded calls first assert the exit status, or the number of calls, so a failed run
// stops there instead of reading past the end of the list. Parameterized suites take one option,
// command or password input per case; the plain tests cover defaults, registry effects, help and
// stored values.
TEST_F(CliOnDoubles, OptionsNotGivenKeepTheValuesAfterConstruction) {
    CliResult result = Run({"add", "--name", "Sales", "--database", kDatabase});

    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(fake_.installer.calls.size(), 1u);
    EXPECT_EQ(fake_.installer.calls[0].driver, kAccessDriver);
    // ElementsAre fixes the order and the count of the 18 pairs as well as their values, so an
    // added, dropped or moved attribute fails here. The option cases below use Contains and would
    // not notice.
    EXPECT_THAT(Pairs(fake_.installer.calls[0].attributes),
                ElementsAre("DSN=Sales", std::string("Driver=") + kAccessDriverLibrary,
                            std::string("DBQ=") + kDatabase, std::string("DefaultDir=") + kDatabaseDir,
                            "Description=New DSN Description", "FIL=MS Access", "UID=Admin", "PWD=",
                            "ExtendedAnsiSQL=0", "ImplicitCommitSync=", "MaxBufferSize=2048",
                            "MaxScanRows=8", "PageTimeout=5", "ReadOnly=0", "Exclusive=0",
                            "SafeTransactions=0", "Threads=3", "UserCommitSync=Yes"));
}

struct OptionCase {
    const char* label;
    // Must not be empty, because the test looks at front() to decide whether to supply a name.
    std::vector<std::string> options;
    std::vector<std::string> expectedPairs;  // each among the attributes
};

class OptionMapping : public CliOnDoubles, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionMapping, ReachesTheInstallerAsItsProperty) {
    std::vector<std::string> arguments{"add", "--database", kDatabase};
    // add is run with a name in each case; the --name case brings its own, so the default is left
    // out there rather than given twice. Only the first option is looked at, so a case that gives
    // --name later would pass it twice.
    if (GetParam().options.front() != "--name") arguments.insert(arguments.end(), {"--name", "Sales"});
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());

    CliResult result = Run(arguments);

    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(fake_.installer.calls.size(), 1u);
    std::vector<std::string> pairs = Pairs(fake_.installer.calls[0].attributes);
    for (const std::string& expected : GetParam().expectedPairs)
        EXPECT_THAT(pairs, Contains(expected));
}

INSTANTIATE_TEST_SUITE_P(
    EveryOption, OptionMapping,
    ::testing::Values(
        OptionCase{"Name", {"--name", "Sales 2024"}, {"DSN=Sales 2024"}},
        OptionCase{
            "Description", {"--description", "Sales, by region"}, {"Description=Sales, by region"}},
        OptionCase{"Dir",
                   {"--dir", kDatabaseDir},
                   {std::string("DefaultDir=") + kDatabaseDir, std::string("DBQ=") + kDatabase}},
        OptionCase{"User", {"--user", "clerk"}, {"UID=clerk"}},
        OptionCase{"EmptyUser", {"--user", ""}, {"UID="}},
        OptionCase{"ExtendedAnsiSql", {"--extended-ansi-sql", "-1"}, {"ExtendedAnsiSQL=-1"}},
        OptionCase{
            "ImplicitCommitSync", {"--implicit-commit-sync", "Yes"}, {"ImplicitCommitSync=Yes"}},
        OptionCase{"MaxBufferSize", {"--max-buffer-size", "4096"}, {"MaxBufferSize=4096"}},
        OptionCase{"ZeroMaxBufferSize", {"--max-buffer-size", "0"}, {"MaxBufferSize=0"}},
        OptionCase{
            "NegativeMaxBufferSize", {"--max-buffer-size", "-1024"}, {"MaxBufferSize=-1024"}},
        OptionCase{"MaxScanRows", {"--max-scan-rows", "16"}, {"MaxScanRows=16"}},
        OptionCase{"PageTimeout", {"--page-timeout", "600"}, {"PageTimeout=600"}},
        OptionCase{"ReadOnly", {"--read-only"}, {"ReadOnly=1", "Exclusive=0"}},
        OptionCase{"Exclusive", {"--exclusive"}, {"Exclusive=1", "ReadOnly=0"}},
        OptionCase{"SafeTransactions", {"--safe-transactions", "1"}, {"SafeTransactions=1"}},
        OptionCase{"Threads", {"--threads", "8"}, {"Threads=8"}},
        OptionCase{"UserCommitSyncNo", {"--user-commit-sync", "no"}, {"UserCommitSync=No"}},
        OptionCase{
            "UserCommitSyncInCapitals", {"--user-commit-sync", "YES"}, {"UserCommitSync=Yes"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CliOnDoubles, TheWorkgroupFileBecomesTheUserDsnsSystemDB) {
    InstallerCreatesKeys();
    CliResult result =
        Run({"add", "--name", "Sales", "--database", kDatabase, "--workgroup", kWorkgroup});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(fake_.registry.Value(platform::RootKey::CurrentUser,
                                   "Software\\ODBC\\ODBC.INI\\Sales", "SystemDB"),
              kWorkgroup);
    EXPECT_FALSE(fake_.registry.KeyExists(platform::RootKey::LocalMachine,
                                          "Software\\ODBC\\ODBC.INI\\Sales"));
}

TEST_F(CliOnDoubles, TheWorkgroupFileOfASystemDsnGoesUnderTheMachine) {
    InstallerCreatesKeys();
    CliResult result = Run(
        {"add", "--system", "--name", "Sales", "--database", kDatabase, "--workgroup", kWorkgroup});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(fake_.registry.Value(platform::RootKey::LocalMachine,
                                   "Software\\ODBC\\ODBC.INI\\Sales", "SystemDB"),
              kWorkgroup);
}

struct ActionCase {
    const char* label;
    std::vector<std::string> arguments;
    // Compared with the number the installer double recorded: 1 to 3 for add, config and remove of
    // a user DSN, 3 more with --system, and 7 for removing the default.
    int32_t request;
};

class ActionMapping : public CliOnDoubles, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionMapping, CommandAndFlagsPickTheRequest) {
    // One set of stored DSNs serves every case, so config and remove find their target in either
    // scope. The add cases run over an existing name, which still sends an add request.
    StoreDsn(platform::DsnScope::User, "Sales");
    StoreDsn(platform::DsnScope::System, "Sales");
    StoreDsn(platform::DsnScope::User, "Default");

    CliResult result = Run(GetParam().arguments);

    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(fake_.installer.calls.size(), 1u);
    EXPECT_EQ(fake_.installer.calls[0].request, GetParam().request);
    EXPECT_EQ(fake_.installer.calls[0].driver, kAccessDriver);
    // The name has to be the first pair. Request 7 comes from the one case without --name, yet it
    // still sends a name, "Default".
    EXPECT_EQ(Pairs(fake_.installer.calls[0].attributes).front(),
              GetParam().request == 7 ? "DSN=Default" : "DSN=Sales");
}

INSTANTIATE_TEST_SUITE_P(
    EveryAction, ActionMapping,
    ::testing::Values(
        ActionCase{"Add", {"add", "--name", "Sales", "--database", "/d/s.mdb"}, 1},
        ActionCase{"Config", {"config", "--name", "Sales", "--database", "/d/s.mdb"}, 2},
        ActionCase{"Remove", {"remove", "--name", "Sales"}, 3},
        ActionCase{
            "SystemAdd", {"add", "--system", "--name", "Sales", "--database", "/d/s.mdb"}, 4},
        ActionCase{
            "SystemConfig", {"config", "--system", "--name", "Sales", "--database", "/d/s.mdb"}, 5},
        ActionCase{"SystemRemove", {"remove", "--system", "--name", "Sales"}, 6},
        ActionCase{"RemoveDefault", {"remove", "--default"}, 7}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CliOnDoubles, RemoveSendsOnlyTheName) {
    StoreDsn(platform::DsnScope::User, "Sales");
    CliResult result = Run({"remove", "--name", "Sales"});

    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(fake_.installer.calls.size(), 1u);
    // "DSN=Sales" is 9 characters, and two NULs end the pair and then the list, which makes 11.
    // The explicit length is needed because a string built from the bare literal would stop at the
    // first NUL.
    EXPECT_EQ(fake_.installer.calls[0].attributes, std::string("DSN=Sales\0\0", 11));
}

struct PasswordCase {
    const char* label;
    const char* input;
    const char* expectedPair;
};

class PasswordFromStdin : public CliOnDoubles, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(PasswordFromStdin, ReadsOneLine) {
    // The second argument to Run is the text the command finds on standard input.
    CliResult result = Run({"add", "--name", "Sales", "--database", "/d/s.mdb", "--password-stdin"},
                           GetParam().input);

    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(fake_.installer.calls.size(), 1u);
    EXPECT_THAT(Pairs(fake_.installer.calls[0].attributes), Contains(GetParam().expectedPair));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PasswordFromStdin,
    ::testing::Values(
        PasswordCase{"LineFeed", "s3cret\n", "PWD=s3cret"},
        PasswordCase{"CarriageReturnLineFeed", "s3cret\r\n", "PWD=s3cret"},
        PasswordCase{"NoLineEnd", "s3cret", "PWD=s3cret"},
        PasswordCase{"FirstOfTwoLines", "first line\nsecond line\n", "PWD=first line"},
        PasswordCase{"EmptyLine", "\n", "PWD="},
        // Blanks belong to the password ("echo secret |" under cmd sends one);
        // only the line end goes, and a CR only as part of CR LF.
        PasswordCase{"BlankBeforeTheLineEnd", "secret \r\n", "PWD=secret "},
        PasswordCase{"BlanksAroundIt", " s3cret\t\n", "PWD= s3cret\t"},
        PasswordCase{"CarriageReturnBeforeTheLineEnd", "s3cret\r\r\n", "PWD=s3cret\r"},
        PasswordCase{"CarriageReturnAtTheEnd", "s3cret\r", "PWD=s3cret\r"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CliOnDoubles, WithoutPasswordStdinThePasswordIsEmptyWhateverTheInputHolds) {
    CliResult result = Run({"add", "--name", "Sales", "--database", "/d/s.mdb"}, "s3cret\n");

    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(fake_.installer.calls.size(), 1u);
    // Contains compares whole elements, so "PWD=s3cret" would not satisfy this.
    EXPECT_THAT(Pairs(fake_.installer.calls[0].attributes), Contains("PWD="));
}

TEST_F(CliOnDoubles, HelpAndVersionSucceedOnStandardOutput) {
    // The first element is spelled out as a vector so that the braced list has a type to deduce;
    // the others convert to it.
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"--help"}, {"add", "--help"}, {"config", "--help"},
          {"remove", "--help"}, {"run", "--help"}, {"save", "--help"}, {"drivers", "--help"},
          {"list", "--help"}}) {
        CliResult result = Run(arguments);
        EXPECT_EQ(result.status, 0) << arguments[0];
        EXPECT_NE(result.out.find("Example:"), std::string::npos) << arguments[0];
        EXPECT_EQ(result.err, "") << arguments[0];
    }
    CliResult version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // version text open.
    EXPECT_EQ(version.out.rfind("dunmere ", 0), 0u) << version.out;
    // Checked once at the end, it covers all nine runs above.
    EXPECT_TRUE(fake_.installer.calls.empty());
}

}  // namespace
}  // namespace clitest

namespace clitest {
namespace {

using ::testing::Contains;

// config sends only the keys of the options it is given, so that the rest stays as stored
// (the password too, never shown) and a concurrent config of other keys keeps its change;
// a working directory that followed the old database follows a new one, and goes out too.
TEST_F(CliOnDoubles, ConfigStartsFromTheStoredDsn) {
#ifdef _WIN32
    const std::string oldDir = "C:\\Old\\", newDatabase = "C:\\New\\n.mdb", newDir = "C:\\New\\";
#else
    const std::string oldDir = "/old/", newDatabase = "/new/n.mdb", newDir = "/new/";
#endif
    StoreDsn(platform::DsnScope::User, "Sales",
             {{"DBQ", oldDir + "s.mdb"}, {"DefaultDir", oldDir}, {"Description", "Kept"},
              {"UID", "clerk"}, {"PWD", "s3cret"}, {"Threads", "7"}, {"ReadOnly", "0"},
              {"SystemDB", oldDir + "team.mdw"}});

    CliResult kept = Run({"config", "--name", "Sales", "--read-only"});
    CliResult moved = Run({"config", "--name", "Sales", "--database", newDatabase});
    CliResult reset = Run({"config", "--name", "Sales", "--reset", "--database", newDatabase});

    ASSERT_EQ(kept.status, 0) << kept.err;
    ASSERT_EQ(fake_.installer.calls.size(), 3u);
    EXPECT_THAT(Pairs(fake_.installer.calls[0].attributes), ::testing::ElementsAre("DSN=Sales", "ReadOnly=1"));
    EXPECT_EQ(kept.out, "dunmere: configured user DSN 'Sales'\n");
    EXPECT_THAT(kept.out + kept.err, ::testing::Not(::testing::HasSubstr("s3cret")));
    // The stored workgroup file is not written again: only --workgroup writes SystemDB.
    EXPECT_EQ(fake_.registry.Value(platform::RootKey::CurrentUser, "Software\\ODBC\\ODBC.INI\\Sales",
                                   "SystemDB"),
              std::nullopt);

    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_THAT(Pairs(fake_.installer.calls[1].attributes),
                ::testing::ElementsAre("DSN=Sales", "DBQ=" + newDatabase, "DefaultDir=" + newDir));

    std::vector<std::string> pairs;
    ASSERT_EQ(reset.status, 0) << reset.err;
    pairs = Pairs(fake_.installer.calls[2].attributes);
    EXPECT_THAT(pairs, Contains("Description=New DSN Description"));
    EXPECT_THAT(pairs, Contains("Threads=3"));
    EXPECT_THAT(pairs, Contains("PWD="));
}

TEST_F(CliOnDoubles, AddOverAnExistingNameSaysReplaced) {
    StoreDsn(platform::DsnScope::User, "Sales", {{"DBQ", kDatabase}});

    CliResult result = Run({"add", "--name", "Sales", "--database", kDatabase});
    // Only the user scope holds "Sales", so the same name under --system counts as added, not
    // replaced.
    CliResult other = Run({"add", "--system", "--name", "Sales", "--database", kDatabase});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "dunmere: replaced user DSN 'Sales'\n");
    EXPECT_EQ(other.out, "dunmere: added system DSN 'Sales'\n");
}

}  // namespace
}  // namespace clitest
