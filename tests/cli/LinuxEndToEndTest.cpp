// The built dunmere program on real unixODBC: each test in a sandbox of its own (ODBCSYSINI
// and ODBCINI in a fresh folder), the Access driver registered there by `dunmere driver
// install` itself, DSNs opened through the driver manager with MDB Tools' driver.

#include "OdbcHandles.h"
#include "FormSamples.h"
#include "ProcessRunner.h"
#include "UnixOdbcSandbox.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace clitest {
namespace {

namespace fs = std::filesystem;
using linuxtest::DsnStore;
using linuxtest::kAccessDriver;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Gives the tests one way to run the program and one way to ask unixODBC whether a DSN really
// opens. Other fixtures below build on it and add their own preparation.
class DunmereOnUnixOdbc : public ::testing::Test {
protected:
    // The input is what the program reads on standard input; it matters for --password-stdin, and
    // an empty one stands for no password line at all.
    ProcessResult Dunmere(const std::vector<std::string>& arguments, const std::string& input = "") {
        return RunProcess(DUNMERE_PROGRAM, arguments, input);
    }

    // Returns void because ASSERT_EQ needs that: it leaves the function with a plain return when
    // the check fails.
    void InstallDriver() {
        ProcessResult result = Dunmere({"driver", "install"});
        ASSERT_EQ(result.status, 0) << result.err;
    }

    // The Customers of Northwind, counted through the driver manager.
    std::string CountCustomers(const std::string& dsn) {
        // Failures are returned as text and not asserted here, so a test that expects "91" shows
        // the driver manager's diagnostic in place of the count. The three handles are locals made
        // from the outside in, and C++ destroys them in reverse: statement, connection,
        // environment, the order in which ODBC wants them released.
        linuxtest::OdbcHandle environment(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
        // The ODBC version must be set on the environment before a connection is allocated from
        // it; the driver manager refuses the allocation otherwise.
        if (!environment || !linuxtest::MakeOdbc3(environment)) return "no environment";
        linuxtest::OdbcConnection connection(environment);
        // Connects by DSN name alone, so the driver and the database have to come from what the
        // program wrote to the files.
        if (!connection.Connect("DSN=" + dsn + ";")) return connection.Handle().Diagnostic();
        linuxtest::OdbcHandle statement(SQL_HANDLE_STMT, connection.Handle().Get());
        // The cast drops const because SQLExecDirect takes a non-const pointer for a statement it
        // just reads. SQL_NTS says the text ends at its null character. The fetch is needed before
        // any column can be read.
        if (!SQL_SUCCEEDED(SQLExecDirect(
                statement.Get(),
                reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT COUNT(*) FROM Customers")),
                SQL_NTS)) ||
            !SQL_SUCCEEDED(SQLFetch(statement.Get())))
            return statement.Diagnostic();
        // Zeroed and far larger than a count needs, so the result is null-terminated when it is
        // turned into a string.
        SQLCHAR count[32] = {};
        // COUNT(*) does not yield null, so the indicator is passed along but not looked at
        // afterwards.
        SQLLEN indicator = 0;
        // As text: MDB Tools' driver converts its count to SQL_C_SLONG as 0.
        if (!SQL_SUCCEEDED(SQLGetData(statement.Get(), 1, SQL_C_CHAR, count, sizeof count, &indicator)))
            return statement.Diagnostic();
        return reinterpret_cast<const char*>(count);
    }

    // A new one for each test, since GoogleTest builds a fresh fixture object each time; no test
    // sees the DSNs of another.
    linuxtest::UnixOdbcSandbox sandbox_;
};

// Covers the whole life of a registration: installed twice, inspected, removed twice.
TEST_F(DunmereOnUnixOdbc, DriverInstallIsIdempotentAndRemoveTakesItAway) {
    InstallDriver();
    // The second call must find its own registration and leave it as it is, which the usage count
    // below confirms.
    InstallDriver();

    EXPECT_THAT(linuxtest::DriverSections(), ElementsAre(kAccessDriver));
    EXPECT_EQ(linuxtest::DriverValue(kAccessDriver, "Driver"), linuxtest::MdbToolsDriver());
    // Kept as an optional and asserted first, because dereferencing it is only valid when the key
    // exists.
    std::optional<std::string> setup = linuxtest::DriverValue(kAccessDriver, "Setup");
    ASSERT_TRUE(setup);
    // Compares the files behind the two paths and not their spelling, which may differ between the
    // program and the test.
    EXPECT_TRUE(fs::equivalent(*setup, linuxtest::AccessSetupLibrary())) << *setup;
    // Stays at 1 after two installs, so that a single remove is enough to take the section away.
    EXPECT_EQ(linuxtest::DriverValue(kAccessDriver, "UsageCount"), "1");

    ProcessResult removed = Dunmere({"driver", "remove"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, "dunmere: \"Microsoft Access Driver (*.mdb)\" is no longer registered\n");
    EXPECT_TRUE(linuxtest::DriverSections().empty());
    // Removing what is not registered counts as success with a different message, so a script may
    // repeat the command without handling an error.
    ProcessResult again = Dunmere({"driver", "remove"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "dunmere: \"Microsoft Access Driver (*.mdb)\" was not registered\n");
}

// The one that ties it together: the keys are checked as stored, and then the DSN is opened and
// queried, which would fail if a key the driver needs were missing.
TEST_F(DunmereOnUnixOdbc, AddedDsnAnswersAQueryThroughTheDriverManager) {
    InstallDriver();
    std::string database = sandbox_.CopyTestData("nwind.mdb").string();

    ProcessResult result = Dunmere({"add", "--name", "Northwind", "--database", database});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "dunmere: added user DSN 'Northwind'\n");
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Northwind", "DBQ"), database);
    // The folder part of the database path, including the slash at its end.
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Northwind", "DefaultDir"),
              sandbox_.Dir().string() + "/");
    // Without --system the DSN must go to the user file alone.
    EXPECT_FALSE(linuxtest::HasSection(DsnStore::System, "Northwind"));
    EXPECT_EQ(CountCustomers("Northwind"), "91");
}

TEST_F(DunmereOnUnixOdbc, ConfigChangesTheKeysItIsGiven) {
    InstallDriver();
    std::string database = sandbox_.CopyTestData("nwind.mdb").string();
    ASSERT_EQ(Dunmere({"add", "--name", "Northwind", "--database", database}).status, 0);
    // Fixes the starting point: without it, the 1 found later might have been there since the add.
    ASSERT_EQ(linuxtest::Value(DsnStore::User, "Northwind", "ReadOnly"), "0");

    ProcessResult result = Dunmere({"config", "--name", "Northwind", "--database", database,
                                    "--read-only", "--description", "Read-only sample"});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Northwind", "ReadOnly"), "1");
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Northwind", "Description"), "Read-only sample");
    // Opens the DSN once more after the change, to show that configuring it did not break what the
    // driver reads.
    EXPECT_EQ(CountCustomers("Northwind"), "91");
}

TEST_F(DunmereOnUnixOdbc, WorkgroupFileIsRecordedAsSystemDB) {
    InstallDriver();
    std::string database = sandbox_.CopyTestData("nwind.mdb").string();

    // Uses --system, so the check covers the workgroup entry landing in the same file as the DSN
    // it belongs to. The path need not exist for the command to succeed.
    ProcessResult result = Dunmere({"add", "--system", "--name", "Secured", "--database", database,
                                    "--workgroup", "/srv/data/secured.mdw"});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(linuxtest::Value(DsnStore::System, "Secured", "SystemDB"), "/srv/data/secured.mdw");
    // Guards against the SystemDB value creating a section of that name in the user file.
    EXPECT_FALSE(linuxtest::HasSection(DsnStore::User, "Secured"));
}

TEST_F(DunmereOnUnixOdbc, RemoveRemovesTheDsn) {
    InstallDriver();
    std::string database = sandbox_.CopyTestData("nwind.mdb").string();
    ASSERT_EQ(Dunmere({"add", "--name", "Northwind", "--database", database}).status, 0);
    // A second DSN on the same driver and database, so the removal has something it could wrongly
    // take along.
    ASSERT_EQ(Dunmere({"add", "--name", "Keep", "--database", database}).status, 0);

    ProcessResult result = Dunmere({"remove", "--name", "Northwind"});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "dunmere: removed user DSN 'Northwind'\n");
    EXPECT_FALSE(linuxtest::HasSection(DsnStore::User, "Northwind"));
    EXPECT_TRUE(linuxtest::HasSection(DsnStore::User, "Keep"));
}

TEST_F(DunmereOnUnixOdbc, ListShowsUserAndSystemDsnsWithTheirDrivers) {
    InstallDriver();
    std::string database = sandbox_.CopyTestData("nwind.mdb").string();
    ASSERT_EQ(Dunmere({"add", "--name", "Northwind", "--database", database}).status, 0);
    ASSERT_EQ(Dunmere({"add", "--system", "--name", "Stock", "--database", database}).status, 0);

    ProcessResult text = Dunmere({"list"});
    ProcessResult json = Dunmere({"list", "--json"});

    ASSERT_EQ(text.status, 0) << text.err;
    // Tab-separated columns, one DSN per line, user DSNs before system ones. The text is compared
    // whole, so an extra heading or column would fail here.
    EXPECT_EQ(text.out, std::string("user\tNorthwind\t") + kAccessDriver + "\nsystem\tStock\t" +
                            kAccessDriver + "\n");
    ASSERT_EQ(json.status, 0) << json.err;
    // Compared as parsed values, so layout and key order do not matter. The innermost pairs make
    // an object, and the additional braces around it make the array with that single entry.
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json({{"user", {{{"name", "Northwind"}, {"driver", kAccessDriver}}}},
                              {"system", {{{"name", "Stock"}, {"driver", kAccessDriver}}}}}));
}

TEST_F(DunmereOnUnixOdbc, DriversShowsTheRegistrationAsInstalled) {
    InstallDriver();

    ProcessResult result = Dunmere({"drivers", "--json"});

    ASSERT_EQ(result.status, 0) << result.err;
    nlohmann::json json = nlohmann::json::parse(result.out);
    ASSERT_EQ(json.size(), 6u);
    EXPECT_EQ(json[0]["registration"]["Driver"], linuxtest::MdbToolsDriver());
    EXPECT_EQ(json[0]["registration"]["FileExtns"], "*.mdb");
    // The keys the section holds, and no others.
    EXPECT_EQ(json[0]["registration"]["UsageCount"], "1");
    EXPECT_FALSE(json[0]["registration"].contains("DSN")) << json[0].dump();
    EXPECT_EQ(json[1]["registration"], nlohmann::json::object());
}

using clitest::FormKind;

// The base already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RunOfAFormFile : public DunmereOnUnixOdbc, public ::testing::WithParamInterface<FormKind> {};

// Whatever the kind of form, the same Northwind DSN must come out, so the checks after the run are
// shared and just the making of the file differs.
TEST_P(RunOfAFormFile, AddsItsDsnsThatThenOpen) {
    InstallDriver();
    std::string database = sandbox_.CopyTestData("nwind.mdb").string();
    fs::path form = sandbox_.Dir() / "setup.dfm";
    switch (GetParam()) {
        case FormKind::Binary: {
            // The binary form is written by the program itself, so this case also shows that what
            // save writes, run can read back. Its options repeat the values that the checks below
            // expect.
            ProcessResult saved = Dunmere({"save", form.string(), "--binary", "--name", "Northwind",
                                           "--description", "Sample's data", "--database", database,
                                           "--threads", "4"});
            ASSERT_EQ(saved.status, 0) << saved.err;
            break;
        }
        case FormKind::Text:
        case FormKind::Designer:
            // The temporary stream is closed at the end of the statement, before the program opens
            // the file.
            std::ofstream(form) << clitest::HandWrittenForm(GetParam(), "Northwind", database,
                                                            "Stock", database);
            break;
    }

    ProcessResult result = Dunmere({"run", form.string()});

    ASSERT_EQ(result.status, 0) << result.err;
    // The apostrophe is the interesting part: a form's text encloses strings in apostrophes, so
    // the one inside has to be written and read as a character of the value.
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Northwind", "Description"), "Sample's data");
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Northwind", "Threads"), "4");
    EXPECT_EQ(CountCustomers("Northwind"), "91");
    // Compares two truth values: Stock must exist for the designer form and must be absent for the
    // other two, and one line states both.
    EXPECT_EQ(linuxtest::HasSection(DsnStore::System, "Stock"), GetParam() == FormKind::Designer);
}

// Through the real program into unixODBC's files, which hold UTF-8.
TEST_F(DunmereOnUnixOdbc, AFormsCharactersReachTheDsnAsUtf8) {
    InstallDriver();
    std::string database = sandbox_.CopyTestData("nwind.mdb").string();
    fs::path form = sandbox_.Dir() / "characters.dfm";
    std::ofstream(form) << clitest::CharactersForm("Northwind", database);

    ProcessResult result = Dunmere({"run", form.string()});

    ASSERT_EQ(result.status, 0) << result.err;
    // C3 A9 is the UTF-8 form of é and E2 82 AC that of the euro sign. They are spelled as bytes
    // so that the expectation does not depend on the encoding the compiler assumes for this
    // source.
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Northwind", "Description"),
              "Caf\xC3\xA9 \xE2\x82\xAC");
    // The escape for the second byte of ü ends at the r, which is not a hexadecimal digit, so the
    // literal needs no split.
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Northwind", "UID"), "J\xC3\xBCrgen");
}

INSTANTIATE_TEST_SUITE_P(Kinds, RunOfAFormFile,
                         ::testing::Values(FormKind::Text, FormKind::Binary, FormKind::Designer),
                         clitest::FormKindName);

// A driver registered by hand with a fixed library path, so that the report is fixed too.
class DryRunOnUnixOdbc : public DunmereOnUnixOdbc {
protected:
    // The paths under /opt are quoted in the expected reports; a path found by the installation
    // would vary with the machine.
    void SetUp() override {
        std::ofstream(sandbox_.DriverFile()) << "[" << kAccessDriver << "]\n"
                                             << "Driver=/opt/dunmere-test/libmdbodbc.so\n"
                                             << "Setup=/opt/dunmere-test/libdunmereaccessS.so\n"
                                             << "FileExtns=*.mdb\n";
        // Creates an empty system file, so both DSN files exist before the run and a dry run that
        // wrote to either would change the snapshot.
        std::ofstream(sandbox_.SystemDsnFile()).close();
        // Secured holds just a driver and an old workgroup path. The report on configuring it
        // therefore shows what comes from the options, what is stored and what is filled in.
        std::ofstream(sandbox_.UserDsnFile()) << "[Secured]\nDriver=" << kAccessDriver
                                              << "\nSystemDB=/srv/data/old.mdw\n";
        before_ = linuxtest::Snapshot(sandbox_);
    }

    // The state to compare with after the dry run. A test that prepares further files takes it
    // again.
    linuxtest::IniSnapshot before_;
};

// config starts from the stored DSN and sends the keys of the options given, and the working
// directory that follows the new database.
TEST_F(DryRunOnUnixOdbc, TextReportByteForByteAndNothingChanges) {
    ProcessResult result =
        Dunmere({"config", "--name", "Secured", "--database", "/srv/data/nwind.mdb", "--workgroup",
                 "/srv/data/secured.mdw", "--user", "clerk", "--password-stdin", "--read-only",
                 "--dry-run"},
                "s3cret\n");

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "request: 2 ODBC_CONFIG_DSN\n"
              "driver: Microsoft Access Driver (*.mdb)\n"
              "DSN=Secured\n"
              "DBQ=/srv/data/nwind.mdb\n"
              "DefaultDir=/srv/data/\n"
              "UID=clerk\n"
              "PWD=********\n"
              "ReadOnly=1\n"
              "would write SystemDB=/srv/data/secured.mdw in [Secured] of " +
                  sandbox_.UserDsnFile().string() + "\n");
    EXPECT_EQ(result.err,
              "dunmere: warning: the database file '/srv/data/nwind.mdb' does not "
              "exist: the DSN will not open until it does\n"
              "dunmere: note: unixODBC's DSN files never store the password: the password "
              "must be given when connecting\n");
    EXPECT_EQ(linuxtest::Snapshot(sandbox_), before_);
}

TEST_F(DryRunOnUnixOdbc, JsonReportByteForByteAndNothingChanges) {
    // A DSN that does not exist yet: its key is taken as the add would have made it.
    ProcessResult result = Dunmere({"add", "--system", "--name", "Fresh", "--database",
                                    "/srv/data/nwind.mdb", "--workgroup", "/srv/data/secured.mdw",
                                    "--max-scan-rows", "16", "--dry-run", "--json"});

    ASSERT_EQ(result.status, 0) << result.err;
    auto pair = [](const char* key, const char* value) {
        return std::string("        {\n          \"key\": \"") + key + "\",\n          \"value\": \"" +
               value + "\"\n        }";
    };
    std::string attributes;
    const char* const pairs[][2] = {
        {"DSN", "Fresh"}, {"Driver", "/opt/dunmere-test/libmdbodbc.so"},
        {"DBQ", "/srv/data/nwind.mdb"}, {"DefaultDir", "/srv/data/"},
        {"Description", "New DSN Description"}, {"FIL", "MS Access"}, {"UID", "Admin"},
        {"PWD", ""}, {"ExtendedAnsiSQL", "0"}, {"ImplicitCommitSync", ""},
        {"MaxBufferSize", "2048"}, {"MaxScanRows", "16"}, {"PageTimeout", "5"},
        {"ReadOnly", "0"}, {"Exclusive", "0"}, {"SafeTransactions", "0"}, {"Threads", "3"},
        {"UserCommitSync", "Yes"}};
    for (const auto& p : pairs) attributes += (attributes.empty() ? "" : ",\n") + pair(p[0], p[1]);
    // The dry run's own keys as they were, byte for byte, after the operation's.
    const std::string record = "{\n"
              "  \"requests\": [\n"
              "    {\n"
              "      \"request\": 4,\n"
              "      \"name\": \"ODBC_ADD_SYS_DSN\",\n"
              "      \"driver\": \"Microsoft Access Driver (*.mdb)\",\n"
              "      \"attributes\": [\n" +
                  attributes +
                  "\n"
                  "      ]\n"
                  "    }\n"
                  "  ],\n"
                  "  \"registryWrites\": [\n"
                  "    {\n"
                  "      \"root\": \"HKEY_LOCAL_MACHINE\",\n"
                  "      \"key\": \"Software\\\\ODBC\\\\ODBC.INI\\\\Fresh\",\n"
                  "      \"name\": \"SystemDB\",\n"
                  "      \"value\": \"/srv/data/secured.mdw\"\n"
                  "    }\n"
                  "  ],\n"
                  "  \"messages\": [],\n"
                  "  \"result\": true\n"
                  "}\n";
    nlohmann::ordered_json report = nlohmann::ordered_json::parse(result.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << result.out;
    EXPECT_EQ(result.out, report.dump(2) + "\n");
    nlohmann::ordered_json legacy = nlohmann::ordered_json::object();
    for (const char* key : {"requests", "registryWrites", "messages", "result"})
        legacy[key] = report[key];
    EXPECT_EQ(legacy.dump(2) + "\n", record);
    // What the DSN file would hold: the store's own Database beside DBQ, the workgroup file,
    // no password, no driver library.
    ASSERT_EQ(report["operations"].size(), 1u);
    const nlohmann::ordered_json& operation = report["operations"][0];
    EXPECT_EQ(operation["changed"], true);
    EXPECT_EQ(operation["outcome"], "added");
    EXPECT_EQ(operation["scope"], "system");
    EXPECT_EQ(operation["attributes"]["Driver"], "Microsoft Access Driver (*.mdb)");
    EXPECT_EQ(operation["attributes"]["Database"], "/srv/data/nwind.mdb");
    EXPECT_EQ(operation["attributes"]["SystemDB"], "/srv/data/secured.mdw");
    EXPECT_FALSE(operation["attributes"].contains("PWD"));
    EXPECT_EQ(linuxtest::Snapshot(sandbox_), before_);
}

TEST_F(DryRunOnUnixOdbc, RunOfAFormReportsEachComponentAndChangesNothing) {
    fs::path form = sandbox_.Dir() / "setup.dfm";
    // Two removals, one of a DSN that the fixture stored and one of a system DSN that is not
    // there, so a single run shows both a success and a failure.
    std::ofstream(form) << "object Form1: TForm1\n"
                           "  object AccessDSNCreator1: TAccessDSNCreator\n"
                           "    Action = REMOVE_DSN\n    DSNNameOrAlias = 'Secured'\n  end\n"
                           "  object AccessDSNCreator2: TAccessDSNCreator\n"
                           "    Action = REMOVE_SYS_DSN\n    DSNNameOrAlias = 'Gone'\n  end\n"
                           "end\n";
    // Taken again directly before the run, so the comparison covers the run and none of the
    // preparation.
    before_ = linuxtest::Snapshot(sandbox_);

    ProcessResult result = Dunmere({"run", form.string(), "--dry-run"});

    // The second names a system DSN that is not there: the real run would fail on it.
    EXPECT_EQ(result.status, 1) << result.err;
    // A blank line separates the components. The failure is stated at the end of its own component
    // and leaves the report on the first one untouched.
    EXPECT_EQ(result.out,
              "component: AccessDSNCreator1\n"
              "request: 3 ODBC_REMOVE_DSN\n"
              "driver: Microsoft Access Driver (*.mdb)\n"
              "DSN=Secured\n"
              "\n"
              "component: AccessDSNCreator2\n"
              "request: 6 ODBC_REMOVE_SYS_DSN\n"
              "driver: Microsoft Access Driver (*.mdb)\n"
              "DSN=Gone\n"
              "would fail: there is no system DSN 'Gone' to remove\n");
    EXPECT_EQ(linuxtest::Snapshot(sandbox_), before_);
}

// Reading a file that does not exist must not create it, which a careless open for writing would
// do.
TEST_F(DunmereOnUnixOdbc, DryRunsAndListsMakeNoFileWhereThereWasNone) {
    InstallDriver();
    const linuxtest::IniSnapshot before = linuxtest::Snapshot(sandbox_);
    // Makes sure the premise holds: installing the driver has not created a user DSN file. If it
    // had, the comparison at the end would prove much less.
    ASSERT_FALSE(before.user);

    // The first list is written with its type so that the compiler can deduce the element type of
    // the whole braced list; the others then convert to it.
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"add", "--name", "Fresh", "--database", "/srv/data/nwind.mdb",
                                   "--workgroup", "/srv/data/secured.mdw", "--dry-run"},
          {"add", "--system", "--name", "Fresh", "--database", "/srv/data/nwind.mdb",
           "--workgroup", "/srv/data/secured.mdw", "--dry-run", "--json"},
          {"remove", "--name", "Fresh", "--dry-run"},
          {"list"},
          {"drivers"}}) {
        ProcessResult result = Dunmere(arguments);
        // There is no Fresh to remove: the dry run says the real run would fail.
        EXPECT_EQ(result.status, arguments[0] == "remove" ? 1 : 0) << arguments[0] << ": " << result.err;
    }
    // One comparison after all five commands is enough, since a file created by any of them would
    // still be there.
    EXPECT_EQ(linuxtest::Snapshot(sandbox_), before);
}

// Every refused input: exit status 2, one line on standard error, the INI files untouched.
struct RefusedCase {
    // One input that must be turned down before anything is written. The label appears in the
    // output when a case fails.
    const char* label;
    // An argument that is exactly "{db}" is replaced by the path of the sample database as well.
    std::vector<std::string> arguments;  // "{dir}" stands for the sandbox's folder
    // Given to the program on standard input; the password case needs it to be empty.
    const char* input;
    const char* errorHolds;
};

// GoogleTest uses this operator to print the parameter, so a failing case is shown by its label.
std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.label; }

class RefusedInput : public DunmereOnUnixOdbc, public ::testing::WithParamInterface<RefusedCase> {
protected:
    // Northwind must exist, so that the refused commands that name it have something they could
    // damage, and the database path must be known before it is written into the forms.
    void SetUp() override {
        InstallDriver();
        database_ = sandbox_.CopyTestData("nwind.mdb").string();
        ProcessResult added = Dunmere({"add", "--name", "Northwind", "--database", database_});
        ASSERT_EQ(added.status, 0) << added.err;
        // The first component is complete and would succeed by itself; the second has no end. The
        // file has to be read to its end before anything is carried out, or Good would be added.
        std::ofstream(sandbox_.Dir() / "no-end.dfm")
            << "object AccessDSNCreator1: TAccessDSNCreator\n"
               "  DSNNameOrAlias = 'Good'\n  DatabaseFile = '" << database_ << "'\nend\n"
               "object AccessDSNCreator2: TAccessDSNCreator\n";
        // The first component would remove Northwind, and the second has a name with refused
        // characters. Northwind surviving shows that every component is examined before the first
        // one acts.
        std::ofstream(sandbox_.Dir() / "second-refused.dfm")
            << "object Form1: TForm1\n"
               "  object AccessDSNCreator1: TAccessDSNCreator\n"
               "    Action = REMOVE_DSN\n    DSNNameOrAlias = 'Northwind'\n  end\n"
               "  object AccessDSNCreator2: TAccessDSNCreator\n"
               "    DSNNameOrAlias = 'Bad{name}'\n    DatabaseFile = '" << database_ << "'\n  end\n"
               "end\n";
        // 0x11 is 17, the length of the class name after it, so the start is well formed. The 0x05
        // then promises a name of five characters, but the file ends there.
        std::ofstream(sandbox_.Dir() / "corrupt.dfm", std::ios::binary) << "TPF0\x11TAccessDSNCreator\x05";
    }

    // Works on a copy, because the parameter is shared and constant. "{db}" must be the whole
    // argument, while "{dir}" may be part of one and is replaced once.
    std::vector<std::string> Arguments() const {
        std::vector<std::string> arguments = GetParam().arguments;
        for (std::string& argument : arguments) {
            if (argument == "{db}") argument = database_;
            else if (std::size_t at = argument.find("{dir}"); at != std::string::npos)
                argument.replace(at, 5, sandbox_.Dir().string());
        }
        return arguments;
    }

    std::string database_;
};

TEST_P(RefusedInput, ExitsTwoAndLeavesTheIniFilesByteIdentical) {
    // Taken after SetUp, so adding Northwind belongs to the starting state.
    const linuxtest::IniSnapshot before = linuxtest::Snapshot(sandbox_);

    ProcessResult result = Dunmere(Arguments(), GetParam().input);

    EXPECT_EQ(result.status, 2) << result.err;
    // One line means one reason: a refusal must not be followed by usage text or by further errors
    // that result from the first.
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_THAT(result.err, HasSubstr(GetParam().errorHolds));
    EXPECT_EQ(linuxtest::Snapshot(sandbox_), before);
    // Follows from the unchanged files if Northwind was there to begin with; asking for it
    // directly confirms that the setup did its work.
    EXPECT_TRUE(linuxtest::HasSection(DsnStore::User, "Northwind"));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedInput,
    ::testing::Values(
        RefusedCase{"ReservedCharacter",
                    {"add", "--name", "North,wind", "--database", "{db}"},
                    "",
                    "is refused"},
        RefusedCase{"RemoveOfAReservedName", {"remove", "--name", "Northwind]"}, "", "is refused"},
        RefusedCase{
            "EmptyName", {"add", "--name", "", "--database", "{db}"}, "", "must not be empty"},
        RefusedCase{"NoDatabase", {"add", "--name", "Other"}, "", "needs the database file"},
        RefusedCase{"ConfigWithoutDatabase",
                    {"config", "--name", "Northwind", "--reset", "--read-only"},
                    "",
                    "needs the database file"},
        RefusedCase{
            "BufferSize",
            {"config", "--name", "Northwind", "--database", "{db}", "--max-buffer-size", "3000"},
            "",
            "--max-buffer-size 3000: the value must be a multiple of 512"},
        RefusedCase{"NotANumber",
                    {"add", "--name", "Other", "--database", "{db}", "--page-timeout", "soon"},
                    "",
                    "--page-timeout"},
        RefusedCase{"UnknownOption", {"remove", "--name", "Northwind", "--force"}, "", "--force"},
        RefusedCase{"DetailedExitCodeWithCheck",
                    {"config", "--name", "Northwind", "--check", "--detailed-exitcode"},
                    "",
                    "--detailed-exitcode"},
        RefusedCase{"NoPasswordLine",
                    {"config", "--name", "Northwind", "--database", "{db}", "--password-stdin"},
                    "",
                    "--password-stdin"},
        RefusedCase{"MissingFormFile", {"run", "{dir}/none.dfm"}, "", "none.dfm"},
        RefusedCase{"ObjectWithoutEnd", {"run", "{dir}/no-end.dfm"}, "", "no-end.dfm"},
        RefusedCase{"CorruptBinaryForm", {"run", "{dir}/corrupt.dfm"}, "", "offset"},
        RefusedCase{"SecondComponentRefused",
                    {"run", "{dir}/second-refused.dfm"},
                    "",
                    "AccessDSNCreator2: the DSN name 'Bad{name}' is refused"},
        RefusedCase{"DriverInstallWithARelativeLibrary",
                    {"driver", "install", "--driver", "libmdbodbc.so"},
                    "",
                    "libmdbodbc.so"}),
    [](const auto& info) { return std::string(info.param.label); });

// The installer refuses: exit status 1, with the installer's own message.
TEST_F(DunmereOnUnixOdbc, InstallerRefusalExitsOneWithTheInstallersMessage) {
    InstallDriver();
    std::string database = sandbox_.CopyTestData("nwind.mdb").string();
    const linuxtest::IniSnapshot before = linuxtest::Snapshot(sandbox_);

    // With --reset the stored DSN is not read first, so the request gets as far as the installer
    // and the refusal comes from there. Without it, a missing DSN is reported in the program's own
    // words.
    ProcessResult result = Dunmere({"config", "--name", "Ghost", "--reset", "--database", database});

    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("no DSN \"Ghost\" to configure"));
    // The installer's message comes first and the program's summary last, so the last line alone
    // tells which operation failed on which DSN.
    EXPECT_THAT(Lines(result.err).back(),
                HasSubstr("the ODBC installer refused to configure user DSN 'Ghost'"));
    EXPECT_EQ(linuxtest::Snapshot(sandbox_), before);
}

TEST_F(DunmereOnUnixOdbc, AddWithoutTheDriverRegisteredExitsOne) {
    // InstallDriver is left out on purpose: the missing registration is what the test is about,
    // while the database exists and cannot be the cause of the failure.
    std::string database = sandbox_.CopyTestData("nwind.mdb").string();

    ProcessResult result = Dunmere({"add", "--name", "Northwind", "--database", database});

    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("installer error"));
    EXPECT_THAT(Lines(result.err).back(), HasSubstr("refused to add user DSN 'Northwind'"));
    // A failed add must not leave a section behind, not even one with part of its keys.
    EXPECT_FALSE(linuxtest::HasSection(DsnStore::User, "Northwind"));
}

}  // namespace
}  // namespace clitest
