// The built dunmere.exe under Wine: Wine's ODBC installer (odbccp32) with the test setup
// library as the Access driver's setup, read back from the registry afterwards.

#include "AccessDriverRegistration.h"
#include "FormSamples.h"
#include "ProcessRunner.h"
#include "RawRegistry.h"

#include <nlohmann/json.hpp>

#include <windows.h>

#include <gmock/gmock.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace clitest {
namespace {

namespace fs = std::filesystem;
using win32test::DsnKey;
using win32test::RootKey;
using win32test::StringValue;
using ::testing::HasSubstr;

constexpr const char* kAccessDriver = "Microsoft Access Driver (*.mdb)";
constexpr const char* kDataSources = "Software\\ODBC\\ODBC.INI\\ODBC Data Sources";
// Forget deletes both of these names under both roots, so they must belong to the tests alone.
constexpr const char* kDsn = "Dunmere CLI";
constexpr const char* kOtherDsn = "Dunmere CLI Stock";

// The program's text output ends its lines in CR LF.
std::string Crlf(const std::string& text) {
    std::string converted;
    for (char c : text) {
        // Output is caught as raw bytes, so an exact comparison needs the CR. The input must have
        // bare LF ends: CR LF would become CR CR LF.
        if (c == '\n') converted += '\r';
        converted += c;
    }
    return converted;
}

// The build's path is a Unix one. The registry needs it as a Windows program would write it, and
// the tests compare the DSN's Driver with the same text.
std::string SetupLibrary() { return WindowsPath(DUNMERE_TEST_SETUP); }

// Gives each test a registered Access driver and a registry without the test DSNs. Clearing before
// the test as well as after it covers what an aborted run left behind. The driver_ member is built
// before the constructor's body runs and goes after the destructor's, so both calls of Forget
// happen while it exists.
class DunmereOnWine : public ::testing::Test {
protected:
    DunmereOnWine() { Forget(); }
    ~DunmereOnWine() override { Forget(); }

    static void Forget() {
        for (RootKey root : {RootKey::CurrentUser, RootKey::LocalMachine})
            for (const char* dsn : {kDsn, kOtherDsn}) {
                // A DSN leaves two traces, its own key and a value in the index. If one stayed, a
                // later test could find half a DSN.
                win32test::DeleteTree(root, DsnKey(dsn));
                win32test::DeleteValue(root, kDataSources, dsn);
            }
    }

    ProcessResult Dunmere(const std::vector<std::string>& arguments, const std::string& input = "") {
        return RunProcess(DUNMERE_PROGRAM, arguments, input);
    }

    static std::optional<std::string> Value(RootKey root, const std::string& name,
                                            const char* dsn = kDsn) {
        // The result is empty when there is no such value, which the tests use to see that a DSN
        // is gone.
        return StringValue(root, DsnKey(dsn), name);
    }

    // Both roots are taken together, so comparing two results also shows a write that went to the
    // wrong root or to another DSN.
    static std::pair<win32test::Snapshot, win32test::Snapshot> OdbcKeys() {
        return {win32test::TakeSnapshot(RootKey::CurrentUser, win32test::kOdbcIni),
                win32test::TakeSnapshot(RootKey::LocalMachine, win32test::kOdbcIni)};
    }

    // One library serves as driver and as setup: the installer calls it for the add, configure and
    // remove requests, and its path is what ends up in the DSN's Driver value.
    win32test::DriverRegistration driver_{kAccessDriver,
                                          {{"Driver", SetupLibrary()},
                                           {"Setup", SetupLibrary()},
                                           {"DriverODBCVer", "02.50"},
                                           {"FileExtns", "*.mdb"}}};
};

TEST_F(DunmereOnWine, AddWritesTheUserDsnAndItsWorkgroupFile) {
    // The password goes through standard input with a line end, as a user would pipe it. No option
    // sets the user or the buffer size, so the UID and MaxBufferSize checked below are defaults.
    ProcessResult result = Dunmere({"add", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb",
                                    "--workgroup", "C:\\Data\\secured.mdw", "--password-stdin"},
                                   "s3cret\n");

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Lines(result.out), std::vector<std::string>{"dunmere: added user DSN 'Dunmere CLI'"});
    EXPECT_EQ(Value(RootKey::CurrentUser, "Driver"), SetupLibrary());
    EXPECT_EQ(Value(RootKey::CurrentUser, "DBQ"), "C:\\Data\\nwind.mdb");
    EXPECT_EQ(Value(RootKey::CurrentUser, "DefaultDir"), "C:\\Data\\");
    EXPECT_EQ(Value(RootKey::CurrentUser, "UID"), "Admin");
    EXPECT_EQ(Value(RootKey::CurrentUser, "MaxBufferSize"), "2048");
    EXPECT_EQ(Value(RootKey::CurrentUser, "SystemDB"), "C:\\Data\\secured.mdw");
    EXPECT_EQ(StringValue(RootKey::CurrentUser, kDataSources, kDsn), kAccessDriver);
    // Without --system nothing may appear under the machine's root.
    EXPECT_FALSE(win32test::KeyExists(RootKey::LocalMachine, DsnKey(kDsn)));
}

TEST_F(DunmereOnWine, ConfigChangesAKeyAndRemoveRemovesTheDsn) {
    ASSERT_EQ(Dunmere({"add", "--system", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb"}).status, 0);
    // The value is checked before the change, so the 1 found later must come from config and not
    // from the add.
    ASSERT_EQ(Value(RootKey::LocalMachine, "ReadOnly"), "0");

    ProcessResult configured = Dunmere({"config", "--system", "--name", kDsn, "--database",
                                        "C:\\Data\\nwind.mdb", "--read-only"});
    ASSERT_EQ(configured.status, 0) << configured.err;
    EXPECT_EQ(Value(RootKey::LocalMachine, "ReadOnly"), "1");

    ProcessResult listed = Dunmere({"list"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // A line of the list is scope, name and driver with tabs between them. Other DSNs may be
    // listed too, hence Contains.
    EXPECT_THAT(Lines(listed.out), ::testing::Contains(std::string("system\t") + kDsn + "\t" + kAccessDriver));

    ProcessResult removed = Dunmere({"remove", "--system", "--name", kDsn});
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_FALSE(win32test::KeyExists(RootKey::LocalMachine, DsnKey(kDsn)));
    // The key and the index value are checked separately, since a remove could take one and leave
    // the other.
    EXPECT_EQ(StringValue(RootKey::LocalMachine, kDataSources, kDsn), std::nullopt);
}

// Changed or not from the registry itself: the same add twice leaves the key unchanged the
// second time (exit 3, then 0); a dry run's plan is what the real run then stores, key for
// key, and the password is in neither.
TEST_F(DunmereOnWine, TheRegistryTellsWhetherACommandChangedTheDsn) {
    const std::vector<std::string> add = {"add", "--name", kDsn, "--database",
                                          "C:\\Data\\nwind.mdb"};
    std::vector<std::string> detailed = add;
    detailed.push_back("--detailed-exitcode");
    ProcessResult first = Dunmere(detailed);
    ProcessResult second = Dunmere(detailed);
    EXPECT_EQ(first.status, 3) << first.err;
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(Lines(second.out),
              std::vector<std::string>{"dunmere: unchanged user DSN 'Dunmere CLI'"});

    struct Step {
        const char* label;
        std::vector<std::string> arguments;
        bool changes;
    };
    const std::vector<Step> steps = {
        {"add again", add, false},
        {"config one key", {"config", "--name", kDsn, "--read-only"}, true},
        {"config the same", {"config", "--name", kDsn, "--read-only"}, false},
        {"add system", {"add", "--system", "--name", kOtherDsn, "--database", "C:\\d.mdb"}, true},
        {"remove", {"remove", "--name", kDsn}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        std::vector<std::string> dry = step.arguments, real = step.arguments;
        dry.insert(dry.end(), {"--dry-run", "--diff", "--json"});
        real.insert(real.end(), {"--diff", "--json"});
        if (step.arguments.front() != "remove") {
            dry.push_back("--password-stdin");
            real.push_back("--password-stdin");
        }
        const auto before = OdbcKeys();
        ProcessResult planned = Dunmere(dry, "s3cret\n");
        EXPECT_EQ(OdbcKeys(), before);
        ProcessResult done = Dunmere(real, "s3cret\n");
        ASSERT_EQ(planned.status, 0) << planned.err;
        ASSERT_EQ(done.status, 0) << done.err;
        for (const ProcessResult* result : {&planned, &done})
            EXPECT_THAT(result->out + result->err, ::testing::Not(HasSubstr("s3cret")));
        const nlohmann::json plan = nlohmann::json::parse(planned.out);
        const nlohmann::json result = nlohmann::json::parse(done.out);
        EXPECT_EQ(plan["changed"], step.changes);
        EXPECT_EQ(result["changed"], step.changes);
        // Value names have no case in the registry (Wine's SQLWriteDSNToIni names a system
        // DSN's "driver" in lower case).
        auto folded = [](const nlohmann::json& attributes) {
            if (!attributes.is_object()) return attributes;
            nlohmann::json keys = nlohmann::json::object();
            for (const auto& [key, value] : attributes.items()) {
                std::string name = key;
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                keys[name] = value;
            }
            return keys;
        };
        const nlohmann::json& planning = plan["operations"][0];
        const nlohmann::json& doing = result["operations"][0];
        EXPECT_EQ(folded(planning["attributes"]), folded(doing["attributes"]));
        EXPECT_EQ(folded(planning["diff"]["before"]), folded(doing["diff"]["before"]));
        EXPECT_EQ(folded(planning["diff"]["after"]), folded(doing["diff"]["after"]));
    }
}

TEST_F(DunmereOnWine, DriversShowsTheRegistrationAsTheRegistryHoldsIt) {
    ProcessResult result = Dunmere({"drivers", "--json"});

    ASSERT_EQ(result.status, 0) << result.err;
    nlohmann::json json = nlohmann::json::parse(result.out);
    // The entries are indexed next, so a wrong count ends the test here. Index 0 relies on the
    // Access driver being first in the program's list.
    ASSERT_EQ(json.size(), 6u);
    EXPECT_EQ(json[0]["registration"]["Driver"], SetupLibrary());
    EXPECT_EQ(json[0]["registration"]["DriverODBCVer"], "02.50");
}

using clitest::FormKind;

// Runs the same checks for three forms of the file. The base fixture brings the driver and the
// clean registry, the second base the parameter.
class RunOfAFormFile : public DunmereOnWine, public ::testing::WithParamInterface<FormKind> {};

TEST_P(RunOfAFormFile, AddsItsDsns) {
    fs::path form = fs::temp_directory_path() / "dunmere-cli-setup.dfm";
    switch (GetParam()) {
        case FormKind::Binary: {
            // The program writes the binary form itself, and the test then reads it back with run.
            // The description and thread count must match those of the handwritten forms, as the
            // checks after the switch are shared.
            ProcessResult saved = Dunmere({"save", form.string(), "--binary", "--name", kDsn,
                                           "--description", "Sample's data", "--database",
                                           "C:\\Data\\nwind.mdb", "--threads", "4"});
            ASSERT_EQ(saved.status, 0) << saved.err;
            break;
        }
        case FormKind::Text:
        case FormKind::Designer:
            // The stream is a temporary that closes at the end of this statement, so the text is
            // on disk before the program opens the file.
            std::ofstream(form) << clitest::HandWrittenForm(GetParam(), kDsn,
                                                            "C:\\Data\\nwind.mdb",
                                                            kOtherDsn,
                                                            "C:\\Data\\stock.mdb");
            break;
    }

    ProcessResult result = Dunmere({"run", form.string()});
    // Removed before the first check, because a failing ASSERT leaves the test at once and would
    // leave the file behind.
    fs::remove(form);

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Value(RootKey::CurrentUser, "Description"), "Sample's data");
    EXPECT_EQ(Value(RootKey::CurrentUser, "Threads"), "4");
    EXPECT_EQ(Value(RootKey::CurrentUser, "DefaultDir"), "C:\\Data\\");
    // The second DSN is expected among the system DSNs for the Designer form. For the other two
    // kinds its key must be absent there.
    EXPECT_EQ(win32test::KeyExists(RootKey::LocalMachine, DsnKey(kOtherDsn)),
              GetParam() == FormKind::Designer);
}

// Through the real program into Wine's registry, in the ANSI code page (Windows-1252 here).
TEST_F(DunmereOnWine, AFormsCharactersReachTheDsnInTheCodePage) {
    fs::path form = fs::temp_directory_path() / "dunmere-cli-characters.dfm";
    std::ofstream(form) << clitest::CharactersForm(kDsn, "C:\\Data\\nwind.mdb");

    ProcessResult result = Dunmere({"run", form.string()});
    fs::remove(form);

    ASSERT_EQ(result.status, 0) << result.err;
    // One byte per character, not UTF-8: in Windows-1252 E9 is e with an acute accent, 80 is the
    // euro sign and, in the next check, FC is u with an umlaut.
    EXPECT_EQ(Value(RootKey::CurrentUser, "Description"), "Caf\xE9 \x80");
    EXPECT_EQ(Value(RootKey::CurrentUser, "UID"), "J\xFCrgen");
}

INSTANTIATE_TEST_SUITE_P(Kinds, RunOfAFormFile,
                         ::testing::Values(FormKind::Text, FormKind::Binary, FormKind::Designer),
                         clitest::FormKindName);

TEST_F(DunmereOnWine, DryRunReportByteForByteAndTheRegistryUnchanged) {
    const auto before = OdbcKeys();

    ProcessResult result = Dunmere({"add", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb",
                                    "--workgroup", "C:\\Data\\secured.mdw", "--password-stdin",
                                    "--dry-run"},
                                   "s3cret\n");

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, Crlf("request: 1 ODBC_ADD_DSN\n"
                               "driver: Microsoft Access Driver (*.mdb)\n"
                               "DSN=Dunmere CLI\n"
                               "Driver=" + SetupLibrary() + "\n"
                               "DBQ=C:\\Data\\nwind.mdb\n"
                               "DefaultDir=C:\\Data\\\n"
                               "Description=New DSN Description\n"
                               "FIL=MS Access\n"
                               "UID=Admin\n"
                               "PWD=********\n"
                               "ExtendedAnsiSQL=0\n"
                               "ImplicitCommitSync=\n"
                               "MaxBufferSize=2048\n"
                               "MaxScanRows=8\n"
                               "PageTimeout=5\n"
                               "ReadOnly=0\n"
                               "Exclusive=0\n"
                               "SafeTransactions=0\n"
                               "Threads=3\n"
                               "UserCommitSync=Yes\n"
                               "would write SystemDB=C:\\Data\\secured.mdw in "
                               "HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\Dunmere CLI\n"));
    EXPECT_EQ(OdbcKeys(), before);

    // A dry run of a remove finds the DSN, as the real run asks before it sends the request.
    ASSERT_EQ(Dunmere({"add", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb"}).status, 0);
    const auto added = OdbcKeys();
    ProcessResult json = Dunmere({"remove", "--name", kDsn, "--dry-run", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    // The dry run's own keys as they were, byte for byte, beside the operation's.
    const std::string record = Crlf("{\n"
                             "  \"requests\": [\n"
                             "    {\n"
                             "      \"request\": 3,\n"
                             "      \"name\": \"ODBC_REMOVE_DSN\",\n"
                             "      \"driver\": \"Microsoft Access Driver (*.mdb)\",\n"
                             "      \"attributes\": [\n"
                             "        {\n"
                             "          \"key\": \"DSN\",\n"
                             "          \"value\": \"Dunmere CLI\"\n"
                             "        }\n"
                             "      ]\n"
                             "    }\n"
                             "  ],\n"
                             "  \"registryWrites\": [],\n"
                             "  \"messages\": [],\n"
                             "  \"result\": true\n"
                             "}\n");
    const nlohmann::ordered_json report = nlohmann::ordered_json::parse(json.out);
    nlohmann::ordered_json legacy = nlohmann::ordered_json::object();
    for (const char* key : {"requests", "registryWrites", "messages", "result"})
        legacy[key] = report[key];
    EXPECT_EQ(Crlf(legacy.dump(2) + "\n"), record);
    EXPECT_EQ(report["operations"][0]["outcome"], "removed");
    EXPECT_EQ(report["operations"][0]["attributes"], nullptr);
    EXPECT_EQ(OdbcKeys(), added);
}

// One command line the program must turn down, with a piece of text its error message has to
// contain.
struct RefusedCase {
    const char* label;
    std::vector<std::string> arguments;
    const char* errorHolds;
};

// The suite is instantiated without a name function, so its tests are just numbered. This label in
// gtest's output tells which case failed.
std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.label; }

class RefusedInput : public DunmereOnWine, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedInput, ExitsTwoAndLeavesTheRegistryUnchanged) {
    // The DSN exists before the refused command, so a config case cannot fail merely because its
    // target is missing, and there is something a wrong write could damage.
    ASSERT_EQ(Dunmere({"add", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb"}).status, 0);
    const auto before = OdbcKeys();

    ProcessResult result = Dunmere(GetParam().arguments);

    // Status 2 means the input itself was refused. A request that was understood but failed gives
    // 1, as the tests further down expect.
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_THAT(result.err, HasSubstr(GetParam().errorHolds));
    EXPECT_EQ(OdbcKeys(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedInput,
    ::testing::Values(
        RefusedCase{"ReservedCharacter",
                    {"add", "--name", "Dunmere?CLI", "--database", "C:\\d.mdb"},
                    "is refused"},
        RefusedCase{
            "BackslashInName", {"remove", "--name", "Dunmere CLI\\..\\Other"}, "is refused"},
        RefusedCase{"NoDatabase", {"add", "--name", kOtherDsn}, "needs the database file"},
        RefusedCase{"ConfigWithoutDatabase",
                    {"config", "--name", kDsn, "--reset", "--exclusive"},
                    "needs the database file"},
        RefusedCase{
            "BufferSize",
            {"config", "--name", kDsn, "--database", "C:\\d.mdb", "--max-buffer-size", "100"},
            "--max-buffer-size 100: the value must be a multiple of 512"},
        RefusedCase{"MissingFormFile", {"run", "C:\\nowhere\\setup.dfm"}, "setup.dfm"},
        RefusedCase{"UnknownOption",
                    {"add", "--name", kDsn, "--database", "C:\\d.mdb", "--quiet"},
                    "--quiet"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DunmereOnWine, InstallerRefusalExitsOneWithTheInstallersMessage) {
    const auto before = OdbcKeys();

    // The same add without this description succeeds in other tests, so the refusal comes from the
    // description reaching the setup library.
    ProcessResult result = Dunmere({"add", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb",
                                    "--description", "refused by the setup"});

    EXPECT_EQ(result.status, 1);
    std::vector<std::string> lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 3u) << result.err;
    // The sample path is not on the Wine prefix's drive: the warning comes first.
    EXPECT_EQ(lines[0],
              "dunmere: warning: the database file 'C:\\Data\\nwind.mdb' does not "
              "exist: the DSN will not open until it does");
    // Wine's installer reports the setup's failure in its own words.
    EXPECT_EQ(lines[1].rfind("dunmere: installer error ", 0), 0u) << lines[1];
    // Index 9 is just past the prefix "dunmere: ", whose own colon and space would otherwise be
    // found first.
    EXPECT_GT(lines[1].size(), lines[1].find(": ", 9) + 2) << lines[1];
    EXPECT_EQ(lines[2], "dunmere: the ODBC installer refused to add user DSN 'Dunmere CLI'");
    EXPECT_EQ(OdbcKeys(), before);
}

// A configure or remove request for a DSN that is not there, or is another driver's, is not
// sent: the dry run says so as the real run does, and nothing changes.
TEST_F(DunmereOnWine, AMissingOrForeignDsnIsRefusedBeforeTheRequestAlikeInTheDryRun) {
    // Written straight into the registry, because the program itself makes DSNs for the Access
    // driver. The name is one that Forget clears, so the fixture removes it afterwards.
    win32test::SetString(RootKey::CurrentUser, DsnKey(kOtherDsn), "Driver", "C:\\odbc\\psqlodbc35w.dll");
    win32test::SetString(RootKey::CurrentUser, kDataSources, kOtherDsn, "PostgreSQL Unicode");
    const auto before = OdbcKeys();
    struct Case {
        std::vector<std::string> arguments;
        std::string reason;
    };
    // The first three cases look for a DSN that was not added in the scope asked for. The last
    // finds one, but its Driver value is another library's path, and the message has to name both
    // sides.
    const std::vector<Case> cases{
        {{"remove", "--name", kDsn}, std::string("there is no user DSN '") + kDsn + "' to remove"},
        {{"remove", "--system", "--name", kDsn}, std::string("there is no system DSN '") + kDsn + "' to remove"},
        {{"config", "--name", kDsn, "--reset", "--database", "C:\\Data\\nwind.mdb"},
         std::string("there is no user DSN '") + kDsn + "' to configure"},
        {{"remove", "--name", kOtherDsn},
         "belongs to the driver \"C:\\odbc\\psqlodbc35w.dll\", not to \"" + std::string(kAccessDriver) + "\""},
    };
    for (const Case& c : cases) {
        ProcessResult real = Dunmere(c.arguments);
        std::vector<std::string> dryArguments = c.arguments;
        dryArguments.push_back("--dry-run");
        ProcessResult dry = Dunmere(dryArguments);

        // Both runs exit with 1, but they report in different places: the real run complains on
        // standard error with "could not", the dry run puts "would fail: " into its report on
        // standard output.
        EXPECT_EQ(real.status, 1) << c.arguments[0] << real.err;
        EXPECT_THAT(real.err, HasSubstr(c.reason));
        EXPECT_THAT(real.err, HasSubstr("could not "));
        EXPECT_EQ(dry.status, 1) << dry.out << dry.err;
        EXPECT_THAT(dry.out, HasSubstr("would fail: "));
        EXPECT_THAT(dry.out, HasSubstr(c.reason));
        // One snapshot serves all the cases, since none of them may change anything. A write by an
        // earlier case would fail here at once.
        EXPECT_EQ(OdbcKeys(), before);
    }
}

// export, remove and run bring back the DSN's registry values as they were; show lists them.
TEST_F(DunmereOnWine, ExportRemoveRunGivesTheSameRegistryValues) {
    for (RootKey root : {RootKey::CurrentUser, RootKey::LocalMachine}) {
        const bool system = root == RootKey::LocalMachine;
        std::vector<std::string> add = {"add",
                                        "--name",
                                        kDsn,
                                        "--database",
                                        "C:\\Data\\nwind.mdb",
                                        "--description",
                                        "Sales, tuned",
                                        "--user",
                                        "clerk",
                                        "--workgroup",
                                        "C:\\Data\\secured.mdw",
                                        "--threads",
                                        "7",
                                        "--read-only",
                                        "--max-buffer-size",
                                        "4096",
                                        "--user-commit-sync",
                                        "no"};
        if (system) add.push_back("--system");
        ASSERT_EQ(Dunmere(add).status, 0);
        const auto before = win32test::TakeSnapshot(root, DsnKey(kDsn));
        ASSERT_EQ(Value(root, "Threads"), "7");
        std::vector<std::string> show = {"show", kDsn};
        if (system) show.push_back("--system");
        const ProcessResult shownBefore = Dunmere(show);
        ASSERT_EQ(shownBefore.status, 0) << shownBefore.err;
        EXPECT_THAT(shownBefore.out, HasSubstr(Crlf("Threads=7\n")));

        const fs::path form = fs::temp_directory_path() / "dunmere-export-wine.dfm";
        fs::remove(form);  // export replaces no file it finds without --force
        std::vector<std::string> exportArguments = {"export", kDsn, form.string()};
        if (system) exportArguments.push_back("--system");
        ProcessResult exported = Dunmere(exportArguments);
        ASSERT_EQ(exported.status, 0) << exported.err;
        std::vector<std::string> remove = {"remove", "--name", kDsn};
        if (system) remove.push_back("--system");
        ASSERT_EQ(Dunmere(remove).status, 0);
        ASSERT_FALSE(Value(root, "Threads"));

        ProcessResult ran = Dunmere({"run", form.string()});
        fs::remove(form);

        ASSERT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(win32test::TakeSnapshot(root, DsnKey(kDsn)), before)
            << (system ? "system" : "user");
        EXPECT_EQ(Dunmere(show).out, shownBefore.out);
        Forget();
    }
}

// remove --if-exists on the registry: a DSN that is not there (in that scope) is success and
// nothing changes; another driver's DSN of that name is refused as without it.
TEST_F(DunmereOnWine, RemoveIfExistsLeavesWhatIsNotThereAndRefusesAnotherDriversDsn) {
    ASSERT_EQ(Dunmere({"add", "--system", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb"}).status, 0);
    win32test::SetString(RootKey::CurrentUser, DsnKey(kOtherDsn), "Driver", "C:\\odbc\\psqlodbc35w.dll");
    win32test::SetString(RootKey::CurrentUser, kDataSources, kOtherDsn, "PostgreSQL Unicode");
    const auto before = OdbcKeys();

    ProcessResult absent = Dunmere({"remove", "--name", kDsn, "--if-exists"});
    ProcessResult dry = Dunmere({"remove", "--name", kDsn, "--if-exists", "--dry-run"});
    ProcessResult foreign = Dunmere({"remove", "--name", kOtherDsn, "--if-exists"});

    EXPECT_EQ(absent.status, 0) << absent.err;
    EXPECT_EQ(Lines(absent.out),
              std::vector<std::string>{std::string("dunmere: unchanged user DSN '") + kDsn +
                                       "' (there is none; there is a system DSN of that name, "
                                       "which --system removes)"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_THAT(dry.out, HasSubstr("would leave user DSN"));
    EXPECT_EQ(foreign.status, 1);
    EXPECT_THAT(foreign.err, HasSubstr("belongs to the driver"));
    EXPECT_EQ(OdbcKeys(), before);

    ProcessResult removed = Dunmere({"remove", "--system", "--name", kDsn, "--if-exists"});

    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_FALSE(win32test::KeyExists(RootKey::LocalMachine, DsnKey(kDsn)));
}

// export to standard output (a pipe): the very bytes of the file, LF and binary alike, not
// the C runtime's text mode with CR LF; an existing file is replaced only with --force.
TEST_F(DunmereOnWine, ExportToAPipeGivesTheFilesBytesAndAFileIsReplacedOnlyWithForce) {
    ASSERT_EQ(Dunmere({"add", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb"}).status, 0);
    const fs::path form = fs::temp_directory_path() / "dunmere-export-pipe.dfm";
    fs::remove(form);
    for (const bool binary : {false, true}) {
        std::vector<std::string> toFile = {"export", kDsn, form.string(), "--force"};
        std::vector<std::string> toPipe = {"export", kDsn, "-"};
        if (binary) {
            toFile.push_back("--binary");
            toPipe.push_back("--binary");
        }
        ASSERT_EQ(Dunmere(toFile).status, 0);
        std::ifstream in(form, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};

        ProcessResult piped = Dunmere(toPipe);

        EXPECT_EQ(piped.status, 0) << piped.err;
        EXPECT_EQ(piped.out, bytes) << (binary ? "binary" : "text");
    }
    ProcessResult refused = Dunmere({"export", kDsn, form.string()});
    fs::remove(form);

    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("exists: give --force to replace it"));
}

// odbc32 as an application meets it. Wine's odbc32 hands the connection to the host's
// unixODBC, which knows no DSN of the Wine registry: the connection is refused, and the
// driver manager's record (SQLSTATE and text) is what the user reads.
TEST_F(DunmereOnWine, CheckThatOdbc32RefusesExitsOneWithTheDriverManagersRecord) {
    ASSERT_EQ(Dunmere({"add", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb"}).status, 0);

    ProcessResult result = Dunmere({"check", kDsn});

    EXPECT_EQ(result.status, 1) << result.out;
    // The failure is reported on standard error alone, so a script that reads standard output gets
    // nothing.
    EXPECT_EQ(result.out, "");
    std::vector<std::string> lines = Lines(result.err);
    ASSERT_GE(lines.size(), 2u) << result.err;
    const std::string& record = lines.front();
    // rfind with position 0 looks at the start alone, so a result of 0 means "begins with". The
    // prefix is 16 characters long, which puts the SQLSTATE at 16 to 20 and the closing bracket at
    // 21, as in "dunmere check: [IM002] ".
    ASSERT_EQ(record.rfind("dunmere check: [", 0), 0u) << record;
    // The text after the bracket starts at index 23, so this asks for some text there and keeps
    // the substr calls below within the string.
    ASSERT_GT(record.size(), 24u) << record;
    EXPECT_EQ(record.substr(21, 2), "] ") << record;  // a five-character SQLSTATE
    EXPECT_NE(record.substr(16, 5), "-----") << record;
    EXPECT_EQ(lines.back(),
              "dunmere check: the user DSN 'Dunmere CLI' does not open through the driver manager");
}

// The Windows conventions: "/?" for the help, a password example that cmd sends as typed,
// and an application manifest that keeps Windows from virtualizing the registry writes.
TEST_F(DunmereOnWine, SlashQuestionMarkShowsTheHelp) {
    ProcessResult top = Dunmere({"/?"});
    ASSERT_EQ(top.status, 0) << top.err;
    EXPECT_THAT(top.out, HasSubstr("Usage: dunmere [OPTIONS] SUBCOMMAND"));

    ProcessResult add = Dunmere({"add", "/?"});
    ASSERT_EQ(add.status, 0) << add.err;
    EXPECT_THAT(add.out, HasSubstr("--password-stdin --dry-run < pw.txt"));
    // In cmd, echo would also send the blank before the pipe, and the password would end in a
    // space. Reading from a file avoids that.
    EXPECT_THAT(add.out, ::testing::Not(HasSubstr("echo secret |")));
    // Both spellings must give the same text for a subcommand, not just for the program.
    EXPECT_EQ(add.out, Dunmere({"add", "--help"}).out);
}

TEST(DunmereProgram, CarriesAnAsInvokerManifestWithTheSupportedSystems) {
    const std::string program = WindowsPath(DUNMERE_PROGRAM);
    // Opened as a data file, the program is mapped for its resources and none of its code runs.
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << program;
    std::string manifest;
    // Type 24 is RT_MANIFEST, and 1 is the number under which an executable carries its own
    // manifest. When a step finds nothing, the string stays empty and the checks below fail.
    if (HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)))
        if (HGLOBAL loaded = LoadResource(module, resource))
            manifest.assign(static_cast<const char*>(LockResource(loaded)),
                            SizeofResource(module, resource));
    // The resource's memory belongs to the module, so the text is copied into the string before
    // the module is released.
    FreeLibrary(module);

    EXPECT_THAT(manifest,
                HasSubstr("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"));
    // Windows 10 and 11, and 7 as the oldest the toolchain's runtime serves.
    EXPECT_THAT(manifest, HasSubstr("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"));
    EXPECT_THAT(manifest, HasSubstr("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"));
}

struct PathCase {
    const char* label;
    const char* database;
    const char* folder;
};

std::ostream& operator<<(std::ostream& out, const PathCase& c) { return out << c.database; }

class WorkingFolder : public DunmereOnWine, public ::testing::WithParamInterface<PathCase> {};

TEST_P(WorkingFolder, TakesEverySeparatorWindowsTakes) {
    ProcessResult result = Dunmere({"add", "--name", kDsn, "--database", GetParam().database});

    ASSERT_EQ(result.status, 0) << result.err;
    if (GetParam().folder == nullptr) {
        // A path without a root folder is made absolute against the current folder (of its
        // drive): the DSN is used from anywhere.
        const std::string database = Value(RootKey::CurrentUser, "DBQ").value_or("");
        EXPECT_EQ(database.substr(1, 2), ":\\") << database;
        // "\nwind.mdb" is 10 characters and the name alone 9. Cutting 9 leaves the separator on
        // the folder: Z:\work\nwind.mdb has 17 characters, and its first 8 are Z:\work\.
        ASSERT_GE(database.size(), 10u) << database;
        EXPECT_EQ(database.substr(database.size() - 10), "\\nwind.mdb") << database;
        EXPECT_EQ(Value(RootKey::CurrentUser, "DefaultDir"), database.substr(0, database.size() - 9));
        return;
    }
    // The path is stored as typed, with its separators unchanged, and the folder keeps the same
    // mixture, as in C:\Data/sub/.
    EXPECT_EQ(Value(RootKey::CurrentUser, "DBQ"), GetParam().database);
    EXPECT_EQ(Value(RootKey::CurrentUser, "DefaultDir"), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WorkingFolder,
    ::testing::Values(
        PathCase{"DriveWithSlashes", "C:/Data/nwind.mdb", "C:/Data/"},
        PathCase{"MixedSeparators", "C:\\Data/sub/nwind.mdb", "C:\\Data/sub/"},
        PathCase{"DriveWithBackslashes", "C:\\Data\\nwind.mdb", "C:\\Data\\"},
        PathCase{"ServerShare", "\\\\server\\share\\nwind.mdb", "\\\\server\\share\\"},
        PathCase{"ServerShareWithSlashes", "//server/share/nwind.mdb", "//server/share/"},
        PathCase{"DriveRelative", "C:nwind.mdb", nullptr},
        PathCase{"Relative", "nwind.mdb", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// The error lines, without the warning that the database file (not in the prefix) is missing.
std::vector<std::string> Complaints(const std::string& err) {
    // Just lines that begin with that warning are dropped. The rest keep their order, so the tests
    // can go by position.
    std::vector<std::string> lines;
    for (std::string& line : Lines(err))
        if (line.rfind("dunmere: warning: the database file", 0) != 0) lines.push_back(std::move(line));
    return lines;
}

// The registration key as the program's messages spell it, with the root's name in front. It is
// for comparing text, while the registry calls take driver_.Key().
constexpr const char* kDriverPlace =
    "HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\Microsoft Access Driver (*.mdb) (the 32-bit "
    "view)";

// A driver path that the DSN's field would cut names another file: nothing is sent.
TEST_F(DunmereOnWine, ADriverPathLongerThanItsFieldStopsTheRequestAndSaysWhy) {
    // 3 characters for the drive, 119 for the folder and 6 for the file make 128, one more than
    // the 127 that fit.
    const std::string path = "C:\\" + std::string(119, 'd') + "\\a.dll";  // 128 characters
    win32test::SetString(RootKey::LocalMachine, driver_.Key(), "Driver", path);
    const auto before = OdbcKeys();

    ProcessResult result =
        Dunmere({"add", "--system", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb"});

    EXPECT_EQ(result.status, 1);
    ASSERT_GE(Complaints(result.err).size(), 1u) << result.err;
    // The full sentence is checked, as it has to name the key, the length found and the limit.
    // Further lines may follow it.
    EXPECT_EQ(Complaints(result.err)[0],
              std::string("dunmere: could not add system DSN 'Dunmere CLI': the registered Driver "
                          "path of the 32-bit driver 'Microsoft Access Driver (*.mdb)' in ") +
                  kDriverPlace +
                  " is 128 characters long, more than the 127 a DSN's Driver can hold; no request "
                  "was sent");
    EXPECT_EQ(OdbcKeys(), before);
}

// Whether this process runs elevated, as dunmere.exe asks it of its own token.
bool Elevated() {
    HANDLE token = nullptr;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    bool elevated =
        OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) &&
        GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
        elevation.TokenIsElevated;
    // The token may have been opened even though the query failed, so closing it depends on the
    // handle and not on the result.
    if (token) CloseHandle(token);
    return elevated;
}

TEST_F(DunmereOnWine, AMissingDriverIsNamedWithWhereItWasLookedFor) {
    // Takes away the registration that the fixture made, so the installer meets a driver name it
    // does not know.
    win32test::DeleteTree(RootKey::LocalMachine, driver_.Key());
    const auto before = OdbcKeys();

    ProcessResult result =
        Dunmere({"add", "--system", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb"});

    EXPECT_EQ(result.status, 1);
    std::vector<std::string> expected{
        "dunmere: the 32-bit driver 'Microsoft Access Driver (*.mdb)' is not registered (there is "
        "no key " +
            std::string(kDriverPlace) + "): install the Microsoft Access ODBC driver",
        "dunmere: the ODBC installer refused to add system DSN 'Dunmere CLI'"};
    // The hint about administrator rights would mislead a user who already has them, so the
    // expected lines depend on how the test itself runs.
    if (!Elevated())
        expected.push_back(
            "dunmere: system DSNs are changed only from an elevated prompt (Run as administrator)");
    std::vector<std::string> lines = Complaints(result.err);
    // Wine's installer reports the missing component in its own words first.
    ASSERT_GE(lines.size(), expected.size()) << result.err;
    EXPECT_EQ(lines[0].rfind("dunmere: installer error ", 0), 0u) << result.err;
    // Compares the last lines, as many as are expected, because the number of installer lines
    // before them is not fixed. With 4 lines and 3 expected, the comparison starts at index 1.
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - static_cast<long>(expected.size()), lines.end()),
        expected);
    EXPECT_EQ(OdbcKeys(), before);
}

TEST_F(DunmereOnWine, AValueOfTheWrongTypeSaysNothingWasSent) {
    // What matters is the type: four bytes make a valid REG_DWORD, and the program must refuse it
    // instead of reading the bytes as a path.
    win32test::SetRaw(RootKey::LocalMachine, driver_.Key(), "Driver", REG_DWORD,
                      std::string(4, '\1'));
    const auto before = OdbcKeys();

    ProcessResult result = Dunmere({"add", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb"});

    EXPECT_EQ(result.status, 1);
    // The list must hold this one line. A message from the installer would be a second one and
    // show that a request was sent after all.
    EXPECT_EQ(Complaints(result.err),
              std::vector<std::string>{
                  "dunmere: could not add user DSN 'Dunmere CLI': no request was sent to the ODBC "
                  "installer: Invalid data type for 'Driver' in " +
                  std::string(kDriverPlace) + ": REG_DWORD where a string value was expected"});
    EXPECT_EQ(OdbcKeys(), before);
}

TEST_F(DunmereOnWine, ADryRunNamesTheMachinesKeysAsThe32BitView) {
    ProcessResult result =
        Dunmere({"add", "--system", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb",
                 "--workgroup", "C:\\Data\\s.mdw", "--dry-run"});

    ASSERT_EQ(result.status, 0) << result.err;
    // The suffix belongs to the machine's root: the user's line in the report test above ends at
    // the DSN's name without it.
    EXPECT_THAT(
        Lines(result.out),
        ::testing::Contains("would write SystemDB=C:\\Data\\s.mdw in HKEY_LOCAL_MACHINE\\Software"
                            "\\ODBC\\ODBC.INI\\Dunmere CLI (the 32-bit view)"));
}

// dunmere.exe declares the Windows it needs in its headers and carries a version block, as
// the package modules do.
TEST(DunmereFile, DeclaresVistaAndCarriesAVersionBlock) {
    const std::string program = WindowsPath(DUNMERE_PROGRAM);
    std::ifstream in(program, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(image.size(), sizeof(IMAGE_DOS_HEADER));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    ASSERT_LT(static_cast<std::size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32), image.size());
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(image.data() + dos->e_lfanew);
    EXPECT_EQ(nt->OptionalHeader.MajorOperatingSystemVersion, 6);
    EXPECT_EQ(nt->OptionalHeader.MajorSubsystemVersion, 6);

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(program.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version block";
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(program.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    void* value = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\OriginalFilename", &value,
                               &length));
    EXPECT_STREQ(static_cast<const char*>(value), "dunmere.exe");
    ASSERT_TRUE(
        VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\FileVersion", &value, &length));
    EXPECT_STRNE(static_cast<const char*>(value), "");
}

}  // namespace
}  // namespace clitest
