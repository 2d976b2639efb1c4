// --dry-run: the request that Execute would send, its registry writes and its messages,
// with the password masked; the real registry is read, nothing is written and the
// installer is never called.

#include "CliHarness.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#ifndef _WIN32
#include <platform/linux/UnixOdbcFiles.h>
#endif

namespace clitest {
namespace {

using ::testing::HasSubstr;

// Where a dry run says the workgroup step writes: on Linux the DSN's section of its file.
std::string WorkgroupPlace(bool system, const std::string& dsn) {
#ifdef _WIN32
    // The suffix kMachineView joins the path for system scope only; a user DSN gives the bare
    // path, such as HKEY_CURRENT_USER\Software\ODBC\ODBC.INI\Sales.
    return std::string(system ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER") +
           "\\Software\\ODBC\\ODBC.INI\\" + dsn + (system ? kMachineView : "");
#else
    // The file name is asked of the platform layer rather than spelled out, so the expectation
    // follows whatever path applies where the test runs.
    return "[" + dsn + "] of " +
           (system ? platform::unixodbc::SystemDsnFile() : platform::unixodbc::UserDsnFile());
#endif
}

// Tests compare this with the whole output by equality, so a changed default, a new attribute or
// another order fails them. The password argument is the text as shown after PWD=, either empty or
// the mask. systemDbLine has to bring its own line end, and is empty when no workgroup file is
// given.
std::string ExpectedText(const std::string& password, const std::string& systemDbLine) {
    return std::string("request: 1 ODBC_ADD_DSN\n") + "driver: " + kAccessDriver + "\n" +
           "DSN=Sales\n" + "Driver=" + kAccessDriverLibrary + "\n" + "DBQ=" + kDatabase + "\n" +
           "DefaultDir=" + kDatabaseDir + "\n" + "Description=New DSN Description\n" +
           "FIL=MS Access\n" + "UID=Admin\n" + "PWD=" + password + "\n" +
           "ExtendedAnsiSQL=0\nImplicitCommitSync=\nMaxBufferSize=2048\nMaxScanRows=8\n"
           "PageTimeout=5\nReadOnly=0\nExclusive=0\nSafeTransactions=0\nThreads=3\n"
           "UserCommitSync=Yes\n" +
           systemDbLine;
}

TEST_F(CliOnDoubles, DryRunShowsTheRequestAndCallsNoInstaller) {
    // No password and no workgroup file are given, hence the bare "PWD=" line and no SystemDB line
    // in the expected text.
    CliResult result = Run({"add", "--name", "Sales", "--database", kDatabase, "--dry-run"});

    EXPECT_EQ(result.status, 0) << result.err;
    // Equality also proves that the warning checked next stays off the standard output, which
    // holds the report alone.
    EXPECT_EQ(result.out, ExpectedText("", ""));
    // The sample path is nowhere on this machine: the one warning says so.
    EXPECT_EQ(result.err, std::string("dunmere: warning: the database file '") + kDatabase +
                              "' does not exist: the DSN will not open until it does\n");
    EXPECT_TRUE(fake_.installer.calls.empty());
}

TEST_F(CliOnDoubles, DryRunMasksThePasswordAndShowsTheWorkgroupStepWithoutWriting) {
    CliResult result = Run({"add", "--name", "Sales", "--database", kDatabase, "--workgroup",
                            kWorkgroup, "--password-stdin", "--dry-run"},
                           "pw\n");

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              ExpectedText("********", "would write SystemDB=" + std::string(kWorkgroup) + " in " +
                                           WorkgroupPlace(false, "Sales") + "\n"));
    EXPECT_EQ(result.out.find("pw\n"), std::string::npos);
    EXPECT_TRUE(fake_.installer.calls.empty());
    EXPECT_FALSE(AnyRegistryWrite());
    EXPECT_FALSE(fake_.registry.KeyExists(platform::RootKey::CurrentUser,
                                          "Software\\ODBC\\ODBC.INI\\Sales"));
}

TEST_F(CliOnDoubles, DryRunOfAnExistingDsnLeavesItsValueAlone) {
    StoreDsn(platform::DsnScope::System, "Sales", {{"DBQ", kDatabase}, {"SystemDB", "/d/old.mdw"}});
    fake_.registry.SetValue(platform::RootKey::LocalMachine, "Software\\ODBC\\ODBC.INI\\Sales",
                            "SystemDB", "/d/old.mdw");

    CliResult result = Run({"config", "--system", "--name", "Sales", "--database", kDatabase,
                            "--workgroup", kWorkgroup, "--dry-run"});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("request: 5 ODBC_CONFIG_SYS_DSN\n"));
    EXPECT_THAT(result.out, HasSubstr("would write SystemDB=" + std::string(kWorkgroup) + " in " +
                                      WorkgroupPlace(true, "Sales") + "\n"));
    EXPECT_EQ(fake_.registry.Value(platform::RootKey::LocalMachine,
                                   "Software\\ODBC\\ODBC.INI\\Sales", "SystemDB"),
              "/d/old.mdw");
    EXPECT_TRUE(fake_.installer.calls.empty());
}

TEST_F(CliOnDoubles, DryRunOfRemoveShowsTheOnePair) {
    // The command line below carries no name; this is the data source that --default stands for,
    // and it must exist for the removal to be accepted.
    StoreDsn(platform::DsnScope::User, "Default");

    CliResult result = Run({"remove", "--default", "--dry-run"});

    EXPECT_EQ(result.status, 0) << result.err;
    // The request names the data source it removes, not a name the command never took.
    EXPECT_EQ(result.out, std::string("request: 7 ODBC_REMOVE_DEFAULT_DSN\ndriver: ") +
                              kAccessDriver + "\nDSN=Default\n");
}

TEST_F(CliOnDoubles, DryRunAsJson) {
    CliResult result = Run({"add", "--name", "Sales", "--database", kDatabase, "--workgroup",
                            kWorkgroup, "--password-stdin", "--dry-run", "--json"},
                           "pw\n");

    ASSERT_EQ(result.status, 0) << result.err;
    nlohmann::json json = nlohmann::json::parse(result.out);
    ASSERT_EQ(json["requests"].size(), 1u);
    const nlohmann::json& request = json["requests"][0];
    EXPECT_EQ(request["request"], 1);
    EXPECT_EQ(request["name"], "ODBC_ADD_DSN");
    EXPECT_EQ(request["driver"], kAccessDriver);
    ASSERT_EQ(request["attributes"].size(), 18u);
    EXPECT_EQ(request["attributes"][0], nlohmann::json({{"key", "DSN"}, {"value", "Sales"}}));
    EXPECT_EQ(request["attributes"][1]["value"], kAccessDriverLibrary);
    EXPECT_EQ(request["attributes"][7], nlohmann::json({{"key", "PWD"}, {"value", "********"}}));
    EXPECT_EQ(request["attributes"][17], nlohmann::json({{"key", "UserCommitSync"}, {"value", "Yes"}}));
    EXPECT_EQ(json["registryWrites"],
              nlohmann::json::array({{{"root", "HKEY_CURRENT_USER"},
                                      {"key", "Software\\ODBC\\ODBC.INI\\Sales"},
                                      {"name", "SystemDB"},
                                      {"value", kWorkgroup}}}));
    EXPECT_EQ(json["messages"], nlohmann::json::array());
    EXPECT_EQ(json["result"], true);
    EXPECT_TRUE(fake_.installer.calls.empty());
}

TEST_F(CliOnDoubles, JsonOfBytesThatAreNoUtf8StillComesOutAsUtf8) {
    // The byte E9 opens a multi-byte UTF-8 sequence that the following space breaks off, and FF
    // and FE occur nowhere in valid UTF-8, so three bytes need replacing.
    CliResult result = Run({"add", "--name", "Sales", "--database", kDatabase, "--description",
                            "Caf\xE9 \xFF\xFE", "--dry-run", "--json"});

    ASSERT_EQ(result.status, 0) << result.err;
    nlohmann::json json = nlohmann::json::parse(result.out);  // throws on malformed UTF-8
    std::string description = json["requests"][0]["attributes"][4]["value"];
    // Only the ASCII start is the same on both platforms; index 4 is Description, as in
    // ExpectedText.
    EXPECT_EQ(description.rfind("Caf", 0), 0u);
#ifndef _WIN32
    // Linux takes the bytes as UTF-8 and puts U+FFFD for each that is not.
    EXPECT_EQ(description, "Caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD");
#endif
}

TEST_F(CliOnDoubles, DryRunOfAFormNamesEachComponent) {
    // Without this DSN the removal in the form would be refused, as in the RemoveOfNoDsn case.
    StoreDsn(platform::DsnScope::User, "Old");
    ScratchFolder folder;
    std::string file = folder.Write("setup.dfm",
                                    "object AccessDSNCreator1: TAccessDSNCreator\n"
                                    "  Action = REMOVE_DSN\n  DSNNameOrAlias = 'Old'\nend\n")
                           .string();

    // The two runs share one stored DSN. The second still finds "Old" because the first only
    // described its removal.
    CliResult text = Run({"run", file, "--dry-run"});
    CliResult json = Run({"run", file, "--dry-run", "--json"});

    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, std::string("component: AccessDSNCreator1\nrequest: 3 ODBC_REMOVE_DSN\n"
                                    "driver: ") + kAccessDriver + "\nDSN=Old\n");
    ASSERT_EQ(json.status, 0) << json.err;
    nlohmann::json parsed = nlohmann::json::parse(json.out);
    // For a form the requests sit one level deeper than for add: under each component, beside its
    // name.
    ASSERT_EQ(parsed["components"].size(), 1u);
    EXPECT_EQ(parsed["components"][0]["component"], "AccessDSNCreator1");
    EXPECT_EQ(parsed["components"][0]["requests"][0]["request"], 3);
    EXPECT_TRUE(fake_.installer.calls.empty());
}

// What the real run would refuse, the dry run refuses with the same status and says why; it
// still calls no installer and writes nothing.
struct RefusedDryRun {
    // It becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    std::vector<std::string> arguments;
    int status;
    // Looked for in both output streams joined, so a case need not say which one carries the
    // message.
    std::string words;
    bool linuxOnly = false;  // a rule of the Linux setup library
};

class DryRunRefusals : public CliOnDoubles, public ::testing::WithParamInterface<RefusedDryRun> {};

TEST_P(DryRunRefusals, SayWhyWithTheRealRunsStatus) {
    const RefusedDryRun& c = GetParam();
    StoreDsn(platform::DsnScope::User, "Sales", {{"DBQ", kDatabase}});
    fake_.registry.SetValue(platform::RootKey::CurrentUser, "Software\\ODBC\\ODBC.INI\\Pg",
                            "Driver", "PostgreSQL Unicode");
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--dry-run");

    CliResult result = Run(arguments);

    EXPECT_EQ(result.status, c.status) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, HasSubstr(c.words));
    if (c.status == 1) {
        EXPECT_THAT(result.out, HasSubstr("would fail: "));
    }
    EXPECT_TRUE(fake_.installer.calls.empty());
    EXPECT_FALSE(AnyRegistryWrite());
}

// The cases of this platform: a rule of the Linux setup library has no case on Windows.
std::vector<RefusedDryRun> RefusedDryRuns() {
    std::vector<RefusedDryRun> cases = {
        RefusedDryRun{"NameOverThirtyTwo", {"add", "--name", std::string(33, 'n'), "--database", "/d/s.mdb"},
                      2, "at most 32"},
        RefusedDryRun{"ConfigOfNoDsn", {"config", "--name", "Ghost", "--read-only"}, 1,
                      "there is no user DSN 'Ghost'"},
        RefusedDryRun{"RemoveOfNoDsn", {"remove", "--name", "Ghost"}, 1,
                      "there is no user DSN 'Ghost' to remove"},
        RefusedDryRun{"RemoveOfAnotherDriversDsn", {"remove", "--name", "Pg"}, 1,
                      "belongs to the driver \"PostgreSQL Unicode\""},
        RefusedDryRun{"LineBreakInDescription",
                      {"add", "--name", "Sales", "--database", "/d/s.mdb", "--description", "x\nDBQ=/etc/passwd"},
                      1, "line break", true},
        RefusedDryRun{"PathTooLong", {"add", "--name", "Sales", "--database", "/" + std::string(4000, 'p')},
                      1, "too long", true},
        RefusedDryRun{"ConfigOfAnotherDriversDsn", {"config", "--name", "Pg", "--reset", "--database", "/d/s.mdb"},
                      1, "belongs to the driver \"PostgreSQL Unicode\""}};
#ifdef _WIN32
    std::erase_if(cases, [](const RefusedDryRun& c) { return c.linuxOnly; });
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DryRunRefusals, ::testing::ValuesIn(RefusedDryRuns()),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliOnDoubles, DryRunOfADriverWithoutRegistrationWouldFail) {
    // The key remains and only its Driver value is emptied: an empty library counts as not
    // registered.
    fake_.registry.SetValue(platform::RootKey::LocalMachine, kAccessDriverKey, "Driver", "");

    CliResult result = Run({"add", "--name", "Sales", "--database", "/d/s.mdb", "--dry-run"});

    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out, HasSubstr(std::string("would fail: the driver '") + kAccessDriver +
                                      "' is not registered"));
}

// A value cannot forge a line of the report: control characters come escaped, and a long
// value is cut with its length told.
TEST_F(CliOnDoubles, DryRunTextEscapesControlCharactersAndCutsLongValues) {
    // The exit status goes unchecked because on Linux a line break ends in status 1, as
    // LineBreakInDescription shows; the request is printed all the same.
    CliResult forged = Run({"add", "--name", "Sales", "--database", "/d/s.mdb", "--description",
                            "x\nDBQ=/etc/passwd\t\x01", "--dry-run"});
    CliResult longer = Run({"add", "--name", "Sales", "--database", "/d/s.mdb", "--description",
                            std::string(300, 'd'), "--dry-run"});

    // The line ends on both sides prove that the whole value sits on one line, with newline, tab
    // and the byte 01 written as visible escapes.
    EXPECT_THAT(forged.out, HasSubstr("\nDescription=x\\nDBQ=/etc/passwd\\t\\x01\n"));
    // The true entry reads DBQ=/d/s.mdb, so a line starting with DBQ=/etc could only come from the
    // description.
    for (const std::string& line : Lines(forged.out)) EXPECT_NE(line.rfind("DBQ=/etc", 0), 0u) << line;
    // Of 300 characters the first 200 are shown, and the number in brackets is the full length,
    // not the count cut off.
    EXPECT_THAT(longer.out,
                HasSubstr("\nDescription=" + std::string(200, 'd') + "... (300 characters)\n"));
}

}  // namespace
}  // namespace clitest
