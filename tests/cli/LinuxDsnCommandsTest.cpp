// show, export and check of the built program on real unixODBC with MDB Tools' driver, each
// test in a sandbox of its own.

#include "ProcessRunner.h"
#include "UnixOdbcSandbox.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace clitest {
namespace {

namespace fs = std::filesystem;
using linuxtest::DsnStore;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the built program as a separate process and checks its status, its two output streams and
// the DSN files it leaves behind. Before a test, SetUp registers the driver in the sandbox and
// puts a database there; the test then chains commands through Dunmere(), each a new process, so
// what one command passes to the next lies in files alone. Results are mostly read from those
// files as bytes, through Section() for a single DSN. Tests that need a DSN the program would not
// write append it to the user's file by hand.
class DsnCommandsOnUnixOdbc : public ::testing::Test {
protected:
    // The driver must be registered first, since add refuses to work without it. If this fails,
    // the fatal assertion keeps the test's body from running at all.
    void SetUp() override {
        ProcessResult installed = Dunmere({"driver", "install"});
        ASSERT_EQ(installed.status, 0) << installed.err;
        database_ = sandbox_.CopyTestData("nwind.mdb").string();
    }

    // The input is what the program reads on its standard input, used for --password-stdin; it is
    // empty unless a test gives one.
    ProcessResult Dunmere(const std::vector<std::string>& arguments,
                          const std::string& input = "") {
        return RunProcess(DUNMERE_PROGRAM, arguments, input);
    }

    // One section of a DSN file, from its header to the next one, byte for byte.
    static std::string Section(const fs::path& file, const std::string& name) {
        // A file that cannot be read counts as empty, so a missing file and a missing section both
        // give an empty string. Callers that compare two sections must first make sure that one
        // was found.
        std::string bytes = linuxtest::FileBytes(file).value_or("");
        std::size_t start = bytes.find("[" + name + "]\n");
        if (start == std::string::npos) return "";
        // Looks for a bracket at the start of a line. The section's own header is not matched,
        // because the search begins at its bracket and not at the newline before it.
        std::size_t end = bytes.find("\n[", start);
        // The newline before the next header still belongs to this section, hence end + 1: in
        // "[A]\nx=1\n[B]\n" the end is 7 and 8 bytes are taken. The last section has no end, and
        // npos + 1 would wrap to 0, so that case asks for the rest of the file instead.
        std::string section =
            bytes.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
        // The blank lines between sections are the file's layout, not the DSN's.
        while (section.size() >= 2 && section.compare(section.size() - 2, 2, "\n\n") == 0)
            section.pop_back();
        return section;
    }

    // Made anew for each test along with the fixture, and already there when SetUp runs.
    linuxtest::UnixOdbcSandbox sandbox_;
    // The path of the sandbox's own copy of the sample database, as text for the command line.
    std::string database_;
};

// Options away from their defaults, and a workgroup file: each must survive the trip.
const std::vector<std::string> kTuned = {"--description",
                                         "Sales, tuned",
                                         "--user",
                                         "clerk",
                                         "--workgroup",
                                         "/srv/data/secured.mdw",
                                         "--extended-ansi-sql",
                                         "-1",
                                         "--implicit-commit-sync",
                                         "Yes",
                                         "--max-buffer-size",
                                         "4096",
                                         "--max-scan-rows",
                                         "16",
                                         "--page-timeout",
                                         "9",
                                         "--read-only",
                                         "--exclusive",
                                         "--safe-transactions",
                                         "2",
                                         "--threads",
                                         "7",
                                         "--user-commit-sync",
                                         "no"};

// The first value chooses the system store over the user's, the second the binary form over the
// text form.
class ExportRoundTrip : public DsnCommandsOnUnixOdbc,
                        public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

// Adds a DSN, keeps its section, exports it, removes it and runs the exported form; the section
// must then be the same again. The steps depend on this order, as each works on what the one
// before left.
TEST_P(ExportRoundTrip, ExportRemoveRunGivesTheSameSectionByteForByte) {
    const auto [system, binary] = GetParam();
    const DsnStore store = system ? DsnStore::System : DsnStore::User;
    std::vector<std::string> add = {"add", "--name", "Sales", "--database", database_};
    add.insert(add.end(), kTuned.begin(), kTuned.end());
    if (system) add.push_back("--system");
    ASSERT_EQ(Dunmere(add).status, 0);
    // Added without --system, so in the user cases it shares the file with Sales, and Section()
    // has to tell the two apart.
    ASSERT_EQ(Dunmere({"add", "--name", "Other", "--database", database_}).status, 0);
    const std::string before = Section(sandbox_.DsnFile(store), "Sales");
    // Guards the comparison at the end: an empty section before and after would be equal too.
    // Threads=7 also shows that the tuned options were stored.
    ASSERT_THAT(before, HasSubstr("Threads=7\n"));
    // A system DSN needs --system to be found; for a user DSN --json takes that place. The system
    // cases therefore compare the plain listing and the user cases the JSON one.
    const ProcessResult shownBefore = Dunmere({"show", "Sales", system ? "--system" : "--json"});

    const fs::path form = sandbox_.Dir() / "sales.dfm";
    std::vector<std::string> exportArguments = {"export", "Sales", form.string()};
    if (system) exportArguments.push_back("--system");
    if (binary) exportArguments.push_back("--binary");
    ProcessResult exported = Dunmere(exportArguments);
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");  // every attribute has its property
    std::vector<std::string> remove = {"remove", "--name", "Sales"};
    if (system) remove.push_back("--system");
    ASSERT_EQ(Dunmere(remove).status, 0);
    // Without this, a removal that did nothing would leave the old section in place and the
    // comparison below would pass without the form having restored anything.
    ASSERT_FALSE(linuxtest::HasSection(store, "Sales"));

    ProcessResult ran = Dunmere({"run", form.string()});

    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(Section(sandbox_.DsnFile(store), "Sales"), before);
    EXPECT_EQ(Dunmere({"show", "Sales", system ? "--system" : "--json"}).out, shownBefore.out);
}

// Two values for each flag give four cases: UserText, UserBinary, SystemText and SystemBinary.
INSTANTIATE_TEST_SUITE_P(Forms, ExportRoundTrip,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             // The first part is made a std::string because two plain C strings
                             // cannot be joined with +.
                             return std::string(std::get<0>(info.param) ? "System" : "User") +
                                    (std::get<1>(info.param) ? "Binary" : "Text");
                         });

TEST_F(DsnCommandsOnUnixOdbc, ExportKeepsTheNameAsStoredWhateverTheCaseAskedFor) {
    ASSERT_EQ(Dunmere({"add", "--name", "Northwind", "--database", database_}).status, 0);
    const fs::path form = sandbox_.Dir() / "n.dfm";

    // Asks in capitals for a DSN stored as Northwind. Had the name been taken from the command
    // line, running the form would bring the DSN back under a different spelling.
    ProcessResult result = Dunmere({"export", "NORTHWIND", form.string()});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(linuxtest::FileBytes(form).value_or(""),
                HasSubstr("DSNNameOrAlias = 'Northwind'\n"));
}

TEST_F(DsnCommandsOnUnixOdbc, ShowMasksAPasswordWrittenByHand) {
    // Appended so that what the file already holds stays. The stream is a temporary, closed at the
    // end of the statement, so the text is on disk before the program starts.
    std::ofstream(sandbox_.UserDsnFile(), std::ios::app)
        << "[Handmade]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ=" << database_
        << "\nPWD=s3cret\n";

    ProcessResult shown = Dunmere({"show", "Handmade"});
    ProcessResult exported = Dunmere({"export", "Handmade", (sandbox_.Dir() / "h.dfm").string()});

    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out,
              "Driver=Microsoft Access Driver (*.mdb)\nDBQ=" + database_ + "\nPWD=********\n");
    // A password does not make the export fail: the form is written without it, the status is 0,
    // and a note on standard error says what was left out.
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_THAT(exported.err, HasSubstr("password (PWD) is never written"));
    EXPECT_THAT(linuxtest::FileBytes(sandbox_.Dir() / "h.dfm").value_or(""),
                Not(HasSubstr("s3cret")));
}

TEST_F(DsnCommandsOnUnixOdbc, ExportRefusesADsnOfAnotherDriver) {
    std::ofstream(sandbox_.UserDsnFile(), std::ios::app)
        << "[Pg]\nDriver=PostgreSQL Unicode\nDatabase=sales\n";
    const fs::path form = sandbox_.Dir() / "pg.dfm";

    ProcessResult result = Dunmere({"export", "Pg", form.string()});

    // Status 2, where the failures of the driver or the driver manager in the other tests give 1.
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr("uses the driver \"PostgreSQL Unicode\""));
    // The driver is checked before the form is opened for writing, so a refusal leaves no empty or
    // partial file.
    EXPECT_FALSE(fs::exists(form));
}

TEST_F(DsnCommandsOnUnixOdbc, CheckOpensNorthwindAndCountsItsTables) {
    ASSERT_EQ(Dunmere({"add", "--name", "Northwind", "--database", database_}).status, 0);

    ProcessResult text = Dunmere({"check", "Northwind"});
    ProcessResult json = Dunmere({"check", "Northwind", "--json"});

    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("dunmere: the user DSN 'Northwind' opens\n"));
    EXPECT_THAT(text.out, HasSubstr("dbms: MDBTOOLS\n"));
    EXPECT_THAT(text.out, HasSubstr("driver library: " + linuxtest::MdbToolsDriver() + "\n"));
    ASSERT_EQ(json.status, 0) << json.err;
    nlohmann::json report = nlohmann::json::parse(json.out);
    EXPECT_TRUE(report["opened"].get<bool>());
    // Northwind's own tables, Customers among them, and the catalogue's system tables.
    EXPECT_GE(report["tables"].get<int>(), 8) << json.out;
    // The expected count is taken from the JSON report and not fixed here, so this checks that
    // both ways of reporting agree on the number.
    EXPECT_THAT(text.out,
                HasSubstr("tables: " + std::to_string(report["tables"].get<int>()) + "\n"));
}

TEST_F(DsnCommandsOnUnixOdbc, CheckOfADsnWhoseDatabaseIsMissingExitsOneWithTheDriversWords) {
    const std::string missing = (sandbox_.Dir() / "gone.mdb").string();

    ProcessResult added = Dunmere({"add", "--name", "Gone", "--database", missing, "--check"});
    ProcessResult checked = Dunmere({"check", "Gone"});

    // Written, so neither "refused" (1) nor "nothing written" (2).
    EXPECT_EQ(added.status, 3);
    EXPECT_THAT(added.out, HasSubstr("added user DSN 'Gone'"));
    EXPECT_THAT(added.err, HasSubstr("the user DSN 'Gone' was added and stays as it is, but it "
                                     "does not open"));
    EXPECT_THAT(added.err,
                HasSubstr("warning: the database file '" + missing + "' does not exist"));
    EXPECT_TRUE(linuxtest::HasSection(DsnStore::User, "Gone"));
    EXPECT_EQ(checked.status, 1);
    // MDB Tools posts no diagnostic record; it writes its reason to standard error itself.
    EXPECT_THAT(checked.err, HasSubstr("Unable to locate database " + missing));
    EXPECT_THAT(checked.err,
                HasSubstr("the user DSN 'Gone' does not open through the driver manager"));
}

TEST_F(DsnCommandsOnUnixOdbc, APasswordTooLongForTheDriverManagerIsRefusedNotCut) {
    ASSERT_EQ(Dunmere({"add", "--name", "Northwind", "--database", database_}).status, 0);

    // ODBC takes the length of a connection string as a signed 16-bit number, at most 32767, so
    // 40000 characters of password alone are beyond it. The newline ends the line that the program
    // reads.
    ProcessResult result =
        Dunmere({"check", "Northwind", "--password-stdin"}, std::string(40000, 'p') + "\n");

    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("the connection string is longer than ODBC allows"));
    // The message must not quote the string that was too long; three of these letters in a row
    // would be a piece of the password.
    EXPECT_THAT(result.err, Not(HasSubstr("ppp")));
}

// On a terminal --password-stdin asks, and what is typed does not show. util-linux's script
// gives the program a terminal; the password comes once the prompt has had time to turn the
// echo off.
TEST_F(DsnCommandsOnUnixOdbc, PasswordStdinOnATerminalPromptsWithoutEcho) {
    if (!fs::exists("/usr/bin/script")) GTEST_SKIP() << "needs util-linux's script";
    // A dry run, so the password is asked for and the request is shown without a DSN being stored.
    const std::string command = std::string(DUNMERE_PROGRAM) + " add --name Northwind --database " +
                                database_ + " --password-stdin --dry-run";
    // The command is handed to the shell as $0, which passes it on to script as one argument
    // without a second round of quoting. With -e script ends with the program's own status, -q
    // drops its start and end messages, and the transcript goes to /dev/null.
    ProcessResult result = RunProcess(
        "/bin/sh", {"-c", "(sleep 2; printf 's3cret\\n') | /usr/bin/script -qfec \"$0\" /dev/null", command});

    EXPECT_EQ(result.status, 0) << result.out << result.err;
    // On the terminal that script provides, both of the program's streams arrive as script's
    // standard output, so the prompt, the request and the note about connecting are all looked for
    // in out.
    EXPECT_EQ(result.out.rfind("Password: ", 0), 0u) << result.out;
    EXPECT_THAT(result.out, HasSubstr("PWD=********"));
    EXPECT_THAT(result.out, Not(HasSubstr("s3cret")));
    EXPECT_THAT(result.out, HasSubstr("the password must be given when connecting"));
}

TEST_F(DsnCommandsOnUnixOdbc, DriverRemoveSaysHowManyDsnsStay) {
    // Two DSNs in the user's file and one in the system's, for the 3, 2 and 1 of the message
    // below; different counts would show the two stores being mixed up.
    ASSERT_EQ(Dunmere({"add", "--name", "Northwind", "--database", database_}).status, 0);
    ASSERT_EQ(Dunmere({"add", "--name", "Sales", "--database", database_}).status, 0);
    ASSERT_EQ(Dunmere({"add", "--system", "--name", "Stock", "--database", database_}).status, 0);

    ProcessResult result = Dunmere({"driver", "remove"});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "dunmere: \"Microsoft Access Driver (*.mdb)\" is no longer registered\n"
              "dunmere: 3 DSNs name the driver (2 user, 1 system): they stay, and open again "
              "once the driver is registered again\n");
    // Read as bytes: what the files hold, whatever this process's unixODBC reads remember.
    EXPECT_THAT(linuxtest::FileBytes(sandbox_.UserDsnFile()).value_or(""), HasSubstr("[Sales]\n"));
    EXPECT_THAT(linuxtest::FileBytes(sandbox_.SystemDsnFile()).value_or(""), HasSubstr("[Stock]\n"));
}

TEST_F(DsnCommandsOnUnixOdbc, AnAddWithoutTheDriverNamesItAndHowToRegisterIt) {
    // Undoes what SetUp registered, to reach the state this test is about.
    ASSERT_EQ(Dunmere({"driver", "remove"}).status, 0);

    ProcessResult result = Dunmere({"add", "--name", "Northwind", "--database", database_});

    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("the driver 'Microsoft Access Driver (*.mdb)' is not registered"));
    EXPECT_THAT(result.err, HasSubstr("register it with 'dunmere driver install'"));
    // The refusal comes before the store is touched: a DSN that names an unregistered driver is
    // not left behind.
    EXPECT_FALSE(linuxtest::HasSection(DsnStore::User, "Northwind"));
}

// The driver file as a user who may not write it sees it: run as nobody, which only root
// can arrange.
TEST_F(DsnCommandsOnUnixOdbc, ADriverFileThatMayNotBeWrittenIsNamedWithTheSystemsReason) {
    const char* setpriv = "/usr/bin/setpriv";
    if (geteuid() != 0 || !fs::exists(setpriv)) GTEST_SKIP() << "needs root and setpriv";
    // The sandbox's directories must be open to others, or the program would already fail on the
    // way to the driver file. The bits are added to those already set, and writing stays closed.
    for (const fs::path& dir : {sandbox_.Dir(), sandbox_.Dir() / "home"})
        fs::permissions(dir, fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
    // Taken after the permissions are set and before the first command, so it holds the state that
    // both refusals must leave.
    const linuxtest::IniSnapshot before = linuxtest::Snapshot(sandbox_);

    for (const char* command : {"install", "remove"}) {
        // Changes both ids to 65534 and clears the supplementary groups, so that no right of
        // root's is left to make the file writable.
        ProcessResult result =
            RunProcess(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups",
                                 DUNMERE_PROGRAM, "driver", command});
        EXPECT_EQ(result.status, 1) << command << ": " << result.err;
        EXPECT_THAT(result.err, HasSubstr(sandbox_.DriverFile().string() + ": Permission denied"));
        EXPECT_THAT(result.err,
                    HasSubstr(std::string("run 'sudo dunmere driver ") + command + "'"));
    }
    // Compared once after both commands: neither install nor remove may have changed anything
    // before it was refused.
    EXPECT_EQ(linuxtest::Snapshot(sandbox_), before);
}

// A user who may not write the system DSN file: each dry run says the real run would fail,
// and why; the real runs fail so, and both say how system DSNs are changed.
TEST_F(DsnCommandsOnUnixOdbc, SystemRequestsOfAUserWhoMayNotWriteTheSystemFileArePredicted) {
    const char* setpriv = "/usr/bin/setpriv";
    if (geteuid() != 0 || !fs::exists(setpriv)) GTEST_SKIP() << "needs root and setpriv";
    ProcessResult added = Dunmere({"add", "--system", "--name", "Shared", "--database", database_});
    ASSERT_EQ(added.status, 0) << added.err;
    for (const fs::path& dir : {sandbox_.Dir(), sandbox_.Dir() / "home"})
        fs::permissions(dir, fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
    fs::permissions(sandbox_.SystemDsnFile(), fs::perms::others_read, fs::perm_options::add);
    fs::permissions(sandbox_.DriverFile(), fs::perms::others_read, fs::perm_options::add);
    const linuxtest::IniSnapshot before = linuxtest::Snapshot(sandbox_);
    const std::string cannot =
        "cannot write " + sandbox_.SystemDsnFile().string() + " (Permission denied)";

    const std::vector<std::vector<std::string>> requests = {
        {"add", "--system", "--name", "Other", "--database", database_},
        {"config", "--system", "--name", "Shared", "--read-only"},
        {"remove", "--system", "--name", "Shared"}};
    for (const std::vector<std::string>& request : requests) {
        std::vector<std::string> asNobody = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                             DUNMERE_PROGRAM};
        asNobody.insert(asNobody.end(), request.begin(), request.end());
        const std::string hint = "run 'sudo dunmere " + request[0] + " --system ...'";

        std::vector<std::string> dry = asNobody;
        dry.push_back("--dry-run");
        ProcessResult predicted = RunProcess(setpriv, dry);
        EXPECT_EQ(predicted.status, 1) << request[0] << ": " << predicted.out << predicted.err;
        EXPECT_THAT(predicted.out, HasSubstr("would fail: " + cannot)) << request[0];
        EXPECT_THAT(predicted.out, HasSubstr(hint)) << request[0];

        ProcessResult real = RunProcess(setpriv, asNobody);
        EXPECT_EQ(real.status, 1) << request[0] << ": " << real.err;
        EXPECT_THAT(real.err, HasSubstr(sandbox_.SystemDsnFile().string() + ": Permission denied"))
            << request[0];
        EXPECT_THAT(real.err, HasSubstr(hint)) << request[0];
    }
    EXPECT_EQ(linuxtest::Snapshot(sandbox_), before);
}

// A user DSN file that the user may write in a folder the user may not (root's, say): the dry
// run says it would be rewritten in place, and the real run does so, keeping its owner.
TEST_F(DsnCommandsOnUnixOdbc, AFileInAFolderTheUserMayNotWriteIsForeseenAndWrittenInPlace) {
    const char* setpriv = "/usr/bin/setpriv";
    if (geteuid() != 0 || !fs::exists(setpriv)) GTEST_SKIP() << "needs root and setpriv";
    ProcessResult added = Dunmere({"add", "--name", "Mine", "--database", database_});
    ASSERT_EQ(added.status, 0) << added.err;
    for (const fs::path& dir : {sandbox_.Dir(), sandbox_.Dir() / "home"})
        fs::permissions(dir, fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
    const fs::path file = sandbox_.UserDsnFile();
    fs::permissions(file, fs::perms::others_read | fs::perms::others_write, fs::perm_options::add);
    fs::permissions(sandbox_.DriverFile(), fs::perms::others_read, fs::perm_options::add);
    const std::vector<std::string> request = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                              DUNMERE_PROGRAM, "add", "--name", "Theirs",
                                              "--database", database_};
    std::vector<std::string> dry = request;
    dry.push_back("--dry-run");
    ProcessResult predicted = RunProcess(setpriv, dry);
    EXPECT_EQ(predicted.status, 0) << predicted.out << predicted.err;
    EXPECT_THAT(predicted.out, HasSubstr("would rewrite " + file.string() +
                                         " in place: its folder may not be written"));

    ProcessResult real = RunProcess(setpriv, request);
    EXPECT_EQ(real.status, 0) << real.err;
    EXPECT_TRUE(linuxtest::HasSection(DsnStore::User, "Theirs"));
    EXPECT_TRUE(linuxtest::HasSection(DsnStore::User, "Mine"));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read | fs::perms::others_write);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_FALSE(fs::exists(file.string() + ".lock"));
}

}  // namespace
}  // namespace clitest
