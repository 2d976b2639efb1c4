// The built dunmere.exe under Wine: Wine's ODBC installer (odbccp32) with the test setup
// library as the Access driver's setup, read back from the registry afterwards.

#include "AccessDriverRegistration.h"
#include "FormSamples.h"
#include "ProcessRunner.h"
#include "RawRegistry.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace clitest {
namespace {

namespace fs = std::filesystem;
using win32test::DsnKey;
using win32test::RootKey;
using win32test::StringValue;
using ::testing::HasSubstr;

constexpr const char* kAccessDriver = "Microsoft Access Driver (*.mdb)";
constexpr const char* kDataSources = "Software\\ODBC\\ODBC.INI\\ODBC Data Sources";
constexpr const char* kDsn = "Dunmere CLI";
constexpr const char* kOtherDsn = "Dunmere CLI Stock";

// The program's text output ends its lines in CR LF.
std::string Crlf(const std::string& text) {
    std::string converted;
    for (char c : text) {
        if (c == '\n') converted += '\r';
        converted += c;
    }
    return converted;
}

std::string SetupLibrary() { return WindowsPath(DUNMERE_TEST_SETUP); }

class DunmereOnWine : public ::testing::Test {
protected:
    DunmereOnWine() { Forget(); }
    ~DunmereOnWine() override { Forget(); }

    static void Forget() {
        for (RootKey root : {RootKey::CurrentUser, RootKey::LocalMachine})
            for (const char* dsn : {kDsn, kOtherDsn}) {
                win32test::DeleteTree(root, DsnKey(dsn));
                win32test::DeleteValue(root, kDataSources, dsn);
            }
    }

    ProcessResult Dunmere(const std::vector<std::string>& arguments, const std::string& input = "") {
        return RunProcess(DUNMERE_PROGRAM, arguments, input);
    }

    static std::optional<std::string> Value(RootKey root, const std::string& name,
                                            const char* dsn = kDsn) {
        return StringValue(root, DsnKey(dsn), name);
    }

    static std::pair<win32test::Snapshot, win32test::Snapshot> OdbcKeys() {
        return {win32test::TakeSnapshot(RootKey::CurrentUser, win32test::kOdbcIni),
                win32test::TakeSnapshot(RootKey::LocalMachine, win32test::kOdbcIni)};
    }

    win32test::DriverRegistration driver_{kAccessDriver,
                                          {{"Driver", SetupLibrary()},
                                           {"Setup", SetupLibrary()},
                                           {"DriverODBCVer", "02.50"},
                                           {"FileExtns", "*.mdb"}}};
};

TEST_F(DunmereOnWine, AddWritesTheUserDsnAndItsWorkgroupFile) {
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
    EXPECT_FALSE(win32test::KeyExists(RootKey::LocalMachine, DsnKey(kDsn)));
}

TEST_F(DunmereOnWine, ConfigChangesAKeyAndRemoveRemovesTheDsn) {
    ASSERT_EQ(Dunmere({"add", "--system", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb"}).status, 0);
    ASSERT_EQ(Value(RootKey::LocalMachine, "ReadOnly"), "0");

    ProcessResult configured = Dunmere({"config", "--system", "--name", kDsn, "--database",
                                        "C:\\Data\\nwind.mdb", "--read-only"});
    ASSERT_EQ(configured.status, 0) << configured.err;
    EXPECT_EQ(Value(RootKey::LocalMachine, "ReadOnly"), "1");

    ProcessResult listed = Dunmere({"list"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_THAT(Lines(listed.out), ::testing::Contains(std::string("system\t") + kDsn + "\t" + kAccessDriver));

    ProcessResult removed = Dunmere({"remove", "--system", "--name", kDsn});
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_FALSE(win32test::KeyExists(RootKey::LocalMachine, DsnKey(kDsn)));
    EXPECT_EQ(StringValue(RootKey::LocalMachine, kDataSources, kDsn), std::nullopt);
}

TEST_F(DunmereOnWine, DriversShowsTheRegistrationAsTheRegistryHoldsIt) {
    ProcessResult result = Dunmere({"drivers", "--json"});

    ASSERT_EQ(result.status, 0) << result.err;
    nlohmann::json json = nlohmann::json::parse(result.out);
    ASSERT_EQ(json.size(), 6u);
    EXPECT_EQ(json[0]["registration"]["Driver"], SetupLibrary());
    EXPECT_EQ(json[0]["registration"]["DriverODBCVer"], "02.50");
}

using clitest::FormKind;

class RunOfAFormFile : public DunmereOnWine, public ::testing::WithParamInterface<FormKind> {};

TEST_P(RunOfAFormFile, AddsItsDsns) {
    fs::path form = fs::temp_directory_path() / "dunmere-cli-setup.dfm";
    switch (GetParam()) {
        case FormKind::Binary: {
            ProcessResult saved = Dunmere({"save", form.string(), "--binary", "--name", kDsn,
                                           "--description", "Sample's data", "--database",
                                           "C:\\Data\\nwind.mdb", "--threads", "4"});
            ASSERT_EQ(saved.status, 0) << saved.err;
            break;
        }
        case FormKind::Text:
        case FormKind::Designer:
            std::ofstream(form) << clitest::HandWrittenForm(GetParam(), kDsn,
                                                            "C:\\Data\\nwind.mdb",
                                                            kOtherDsn,
                                                            "C:\\Data\\stock.mdb");
            break;
    }

    ProcessResult result = Dunmere({"run", form.string()});
    fs::remove(form);

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Value(RootKey::CurrentUser, "Description"), "Sample's data");
    EXPECT_EQ(Value(RootKey::CurrentUser, "Threads"), "4");
    EXPECT_EQ(Value(RootKey::CurrentUser, "DefaultDir"), "C:\\Data\\");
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

    ProcessResult json = Dunmere({"remove", "--name", kDsn, "--dry-run", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, Crlf("{\n"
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
                             "}\n"));
    EXPECT_EQ(OdbcKeys(), before);
}

struct RefusedCase {
    const char* label;
    std::vector<std::string> arguments;
    const char* errorHolds;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.label; }

class RefusedInput : public DunmereOnWine, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedInput, ExitsTwoAndLeavesTheRegistryUnchanged) {
    ASSERT_EQ(Dunmere({"add", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb"}).status, 0);
    const auto before = OdbcKeys();

    ProcessResult result = Dunmere(GetParam().arguments);

    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_THAT(result.err, HasSubstr(GetParam().errorHolds));
    EXPECT_EQ(OdbcKeys(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedInput,
    ::testing::Values(
        RefusedCase{"ReservedCharacter", {"add", "--name", "Dunmere?CLI", "--database", "C:\\d.mdb"},
                    "is refused"},
        RefusedCase{"BackslashInName", {"remove", "--name", "Dunmere CLI\\..\\Other"}, "is refused"},
        RefusedCase{"NoDatabase", {"add", "--name", kOtherDsn}, "needs the database file"},
        RefusedCase{"ConfigWithoutDatabase", {"config", "--name", kDsn, "--exclusive"},
                    "needs the database file"},
        RefusedCase{"BufferSize", {"config", "--name", kDsn, "--database", "C:\\d.mdb",
                                   "--max-buffer-size", "100"},
                    "Value of optMaxBufferSize MUST be a multiple of 512!"},
        RefusedCase{"MissingFormFile", {"run", "C:\\nowhere\\setup.dfm"}, "setup.dfm"},
        RefusedCase{"UnknownOption", {"add", "--name", kDsn, "--database", "C:\\d.mdb", "--quiet"},
                    "--quiet"}));

TEST_F(DunmereOnWine, InstallerRefusalExitsOneWithTheInstallersMessage) {
    const auto before = OdbcKeys();

    ProcessResult result = Dunmere({"config", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb"});

    EXPECT_EQ(result.status, 1);
    // Wine's installer reports the setup's failure in its own words.
    std::vector<std::string> lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 3u) << result.err;
    // The sample path is not on the Wine prefix's drive: the warning comes first.
    EXPECT_EQ(lines[0],
              "dunmere: warning: the database file 'C:\\Data\\nwind.mdb' does not "
              "exist: the DSN will not open until it does");
    EXPECT_EQ(lines[1].rfind("dunmere: installer error ", 0), 0u) << lines[1];
    EXPECT_GT(lines[1].size(), lines[1].find(": ", 9) + 2) << lines[1];
    EXPECT_EQ(lines[2], "dunmere: the ODBC installer refused to configure user DSN 'Dunmere CLI'");
    EXPECT_EQ(OdbcKeys(), before);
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

// odbc32 as an application meets it. Wine's odbc32 hands the connection to the host's
// unixODBC, which knows no DSN of the Wine registry: the connection is refused, and the
// driver manager's record (SQLSTATE and text) is what the user reads.
TEST_F(DunmereOnWine, CheckThatOdbc32RefusesExitsOneWithTheDriverManagersRecord) {
    ASSERT_EQ(Dunmere({"add", "--name", kDsn, "--database", "C:\\Data\\nwind.mdb"}).status, 0);

    ProcessResult result = Dunmere({"check", kDsn});

    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_EQ(result.out, "");
    std::vector<std::string> lines = Lines(result.err);
    ASSERT_GE(lines.size(), 2u) << result.err;
    const std::string& record = lines.front();
    ASSERT_EQ(record.rfind("dunmere check: [", 0), 0u) << record;
    ASSERT_GT(record.size(), 24u) << record;
    EXPECT_EQ(record.substr(21, 2), "] ") << record;  // a five-character SQLSTATE
    EXPECT_NE(record.substr(16, 5), "-----") << record;
    EXPECT_EQ(lines.back(),
              "dunmere check: the user DSN 'Dunmere CLI' does not open through the driver manager");
}

}  // namespace
}  // namespace clitest
