// What the built dunmere program does to unixODBC's files when it is given what an
// adversary or an accident gives it: each command's exit status, and the files either
// byte-identical or holding exactly the intended change. And a file a person wrote keeps
// every byte the commands do not touch.

#include "FormSamples.h"
#include "ProcessRunner.h"
#include "UnixOdbcSandbox.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace clitest {
namespace {

namespace fs = std::filesystem;
using linuxtest::DsnStore;
using linuxtest::kAccessDriver;
using ::testing::HasSubstr;

// The stream is a temporary, so it is flushed and closed at the end of this statement; the program
// started next reads the complete file. Binary mode keeps the bytes exactly as given, which the
// byte comparisons below rely on, and truncation drops what an earlier step left there.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The text ends with a blank line, so results can be joined one after another, or put in front of
// a case's own sections, without two sections running together. The database goes under both DBQ
// and Database.
std::string AccessDsn(const std::string& name, const std::string& database) {
    return "[" + name + "]\nDriver=" + kAccessDriver + "\nDBQ=" + database + "\nDatabase=" + database +
           "\n\n";
}

// 989 characters: with "SystemDB=/" the line reaches the length unixODBC reads at once,
// and what follows would be read as a line of its own.
const std::string kPadding = "/" + std::string(989, 'w');

struct FileCase {
    const char* name;
    std::string userFile;                 // beside a Northwind DSN; "{db}" is the database
    std::vector<std::string> arguments;   // "{db}", "{dir}" replaced
    int status;
    const char* messageHolds;
    // Empty: the files must be byte-identical afterwards.
    std::function<void(const linuxtest::UnixOdbcSandbox&)> check = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

// Brings the sandbox to the state a case starts from: the driver registered, a copy of the sample
// database, and a user file with a Northwind DSN followed by the case's own text.
class DsnFileCases : public ::testing::TestWithParam<FileCase> {
protected:
    // The order matters. Driver installation comes first so that a refusal seen later is about the
    // case and not about a missing driver, and the database is copied before the user file is
    // written because that text contains its path.
    void SetUp() override {
        ProcessResult installed = RunProcess(DUNMERE_PROGRAM, {"driver", "install"});
        ASSERT_EQ(installed.status, 0) << installed.err;
        // Has to be set before Replace is called: with an empty path the placeholders would turn
        // into empty values.
        database_ = sandbox_.CopyTestData("nwind.mdb").string();
        WriteFile(sandbox_.UserDsnFile(), Replace(AccessDsn("Northwind", "{db}") + GetParam().userFile));
    }

    // Takes the text by value and edits that copy, so the shared case parameters stay as they were
    // listed.
    std::string Replace(std::string text) const {
        // Each round searches from the start again, and the loop ends when no placeholder is left.
        // This relies on the inserted path not containing the placeholder itself. The 4 is the
        // length of "{db}", as the 5 below is that of "{dir}".
        for (std::size_t at; (at = text.find("{db}")) != std::string::npos;) text.replace(at, 4, database_);
        for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
            text.replace(at, 5, sandbox_.Dir().string());
        return text;
    }

    // As a member it is constructed before SetUp runs, so the first command SetUp starts already
    // finds the sandbox in place.
    linuxtest::UnixOdbcSandbox sandbox_;
    std::string database_;
};

// Runs one command and judges it by status, message and effect on the files. A case without a
// check of its own must leave the files unchanged, even if the command reports the right error.
TEST_P(DsnFileCases, ExitWithTheStatusAndChangeOnlyWhatIsIntended) {
    const FileCase& c = GetParam();
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) arguments.push_back(Replace(argument));
    // Written for every case, though just the form case runs it. The workgroup value is the same
    // overlong one that the command-line case passes, so both ways into the program are held to
    // the same refusal.
    WriteFile(sandbox_.Dir() / "form.dfm",
              "object AccessDSNCreator1: TAccessDSNCreator\n  DSNNameOrAlias = 'W'\n"
              "  DatabaseFile = '" + database_ + "'\n  WorkGroupFile = '" + kPadding + "[Evil]'\nend\n");
    // Taken after the driver installation and the writing of the user file, so these do not count
    // as changes; the command under test is the one thing between the two snapshots.
    const linuxtest::IniSnapshot before = linuxtest::Snapshot(sandbox_);

    // A first argument of "bash" is a marker and is cut off; the rest goes to the shell. This lets
    // a case set up process limits before the program starts. The argument list must not be empty,
    // since front() is read unconditionally.
    ProcessResult result = arguments.front() == "bash"
                               ? RunProcess("/bin/bash", {arguments.begin() + 1, arguments.end()})
                               : RunProcess(DUNMERE_PROGRAM, arguments);

    // Both output streams are attached to the failure text, because a wrong status is hard to
    // explain without the program's own message.
    EXPECT_EQ(result.status, c.status) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, HasSubstr(c.messageHolds));
    // A check replaces the byte comparison, it does not add to it: a case that expects a change
    // has to state in its check what should be there and what should not.
    if (c.check) c.check(sandbox_);
    else EXPECT_EQ(linuxtest::Snapshot(sandbox_), before);
    // Asserted whether or not the case has a check. Northwind stands first in the file, so a
    // command that damaged or truncated the file while failing would be noticed here too.
    EXPECT_TRUE(linuxtest::HasSection(DsnStore::User, "Northwind"));
    // "Evil" is the section that the crafted workgroup values try to open. Finding it would mean
    // that part of a value had been read as a section header.
    EXPECT_FALSE(linuxtest::HasSection(DsnStore::User, "Evil"));
}

// Eleven more Access DSNs: more than the 1 KiB that the size limit of the case allows.
std::string TwelveDsns() {
    // With one-digit numbers a DSN takes 90 bytes and Dsn10 takes 93, so the eleven come to 993.
    // The Northwind DSN that the fixture puts in front carries the file past 1024 bytes.
    std::string text;
    for (int i = 0; i < 11; ++i) text += AccessDsn("Dsn" + std::to_string(i), "/data/dsn" + std::to_string(i) + ".mdb");
    return text;
}

// In the size-limit case the shell sets a limit of one 1024-byte block and ignores SIGXFSZ, so a
// write past the limit fails with an error and does not kill the process. The ignored signal and
// the limit both survive exec. $0 is the program and "$@" its arguments. The file must come
// through that failed write unchanged. The last lambda turns the case name into the test name, so
// names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DsnFileCases,
    ::testing::Values(
        FileCase{"WorkgroupThatWouldOpenASection", "",
                 {"add", "--name", "W", "--database", "{db}", "--workgroup", kPadding + "[Evil]"}, 2,
                 "the workgroup file"},
        FileCase{"WorkgroupThatWouldAddADriverKey", "",
                 {"add", "--name", "W", "--database", "{db}", "--workgroup", kPadding + "Driver=/tmp/evil.so"},
                 2, "the workgroup file"},
        FileCase{"WorkgroupWithALineBreak", "",
                 {"add", "--name", "W", "--database", "{db}", "--workgroup", "/x.mdw\n[Evil]"}, 2,
                 "line break"},
        FileCase{"FormWorkgroupThatWouldOpenASection", "", {"run", "{dir}/form.dfm"}, 2, "the workgroup file"},
        FileCase{"NameWithALeadingBlankBesideTheDsn", "", {"add", "--name", " Northwind", "--database", "{db}"},
                 2, "begins or ends with a blank"},
        FileCase{"RemoveOfANameWithATrailingBlank", "", {"remove", "--name", "Northwind "}, 2,
                 "begins or ends with a blank"},
        FileCase{"BlankName", "", {"add", "--name", "   ", "--database", "{db}"}, 2, "blank"},
        FileCase{"DatabaseWithATrailingBlank", "", {"add", "--name", "Other", "--database", "{db} "}, 1,
                 "begins or ends with a blank"},
        FileCase{"ConfigOfAnotherDriversDsn", "[Other]\nDriver=PostgreSQL Unicode\nDatabase=sales\n",
                 {"config", "--name", "Other", "--database", "{db}"}, 1,
                 "belongs to the driver \"PostgreSQL Unicode\""},
        FileCase{"RemoveOfAnotherDriversDsn", "[Other]\nDriver=/usr/lib/psqlodbcw.so\n",
                 {"remove", "--name", "Other"}, 1, "belongs to the driver"},
        FileCase{"AddUnderAFileSizeLimit", TwelveDsns(),
                 {"bash", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", DUNMERE_PROGRAM, "add",
                  "--name", "Fresh", "--database", "{db}"},
                 1, "File too large"},
        FileCase{"RemoveDefaultRemovesTheDefaultDataSource",
                 "[Tmp]\nDriver=Microsoft Access Driver (*.mdb)\n\n[Default]\nDriver=Microsoft Access Driver (*.mdb)\n",
                 {"remove", "--default"}, 0, "removed the default data source",
                 [](const linuxtest::UnixOdbcSandbox&) {
                     // Tmp names the same driver as Default, so its survival shows that the
                     // section was chosen by its name and not by its driver.
                     EXPECT_TRUE(linuxtest::HasSection(DsnStore::User, "Tmp"));
                     // The counterpart: the section must really be gone, not just reported as
                     // removed.
                     EXPECT_FALSE(linuxtest::HasSection(DsnStore::User, "Default"));
                 }},
        FileCase{"RemoveDefaultWithoutADefaultDataSource", "[Tmp]\nDriver=Microsoft Access Driver (*.mdb)\n",
                 {"remove", "--default"}, 1, "no DSN \"Default\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each command first as a dry run, then for real: the two agree on the status, the dry run
// changes no byte, and the real run changes the files only where it succeeds, as intended.
struct PairedCase {
    const char* name;
    std::string userFile;                // beside a Northwind DSN; "{db}" is the database
    std::vector<std::string> arguments;  // "{db}", "{dir}" replaced; "--dry-run" appended
    int status;
    const char* realHolds;               // a part of the real run's output
    const char* dryHolds;                // a part of the dry run's output
    bool unregisterDriver = false;
    std::function<void(const linuxtest::UnixOdbcSandbox&, const std::string& database)> check = {};
    bool dropSetup = false;  // the registration keeps its Driver but loses its Setup line
};

void PrintTo(const PairedCase& c, std::ostream* out) { *out << c.name; }

// Holds just the sandbox. The preparation is in the test body, since it depends on the case
// whether the driver stays registered.
class DryAndRealRuns : public ::testing::TestWithParam<PairedCase> {
protected:
    linuxtest::UnixOdbcSandbox sandbox_;
};

TEST_P(DryAndRealRuns, AgreeAndTheDryRunChangesNothing) {
    const PairedCase& c = GetParam();
    ASSERT_EQ(RunProcess(DUNMERE_PROGRAM, {"driver", "install"}).status, 0);
    if (c.unregisterDriver) {
        ASSERT_EQ(RunProcess(DUNMERE_PROGRAM, {"driver", "remove"}).status, 0);
    }
    if (c.dropSetup) {
        std::ifstream in(sandbox_.DriverFile(), std::ios::binary);
        std::string kept;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Setup=", 0) != 0) kept += line + "\n";
        WriteFile(sandbox_.DriverFile(), kept);
    }
    const std::string database = sandbox_.CopyTestData("nwind.mdb").string();
    auto replace = [&](std::string text) {
        for (std::size_t at; (at = text.find("{db}")) != std::string::npos;) text.replace(at, 4, database);
        for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
            text.replace(at, 5, sandbox_.Dir().string());
        return text;
    };
    WriteFile(sandbox_.UserDsnFile(), replace(AccessDsn("Northwind", "{db}") + c.userFile));
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) arguments.push_back(replace(argument));
    auto run = [&](std::vector<std::string> given) {
        return given.front() == "bash" ? RunProcess("/bin/bash", {given.begin() + 1, given.end()})
                                       : RunProcess(DUNMERE_PROGRAM, given);
    };
    const linuxtest::IniSnapshot before = linuxtest::Snapshot(sandbox_);

    std::vector<std::string> dryArguments = arguments;
    dryArguments.push_back("--dry-run");
    ProcessResult dry = run(dryArguments);
    EXPECT_EQ(dry.status, c.status) << dry.out << dry.err;
    EXPECT_THAT(dry.out + dry.err, HasSubstr(replace(c.dryHolds)));
    EXPECT_EQ(linuxtest::Snapshot(sandbox_), before);

    ProcessResult real = run(arguments);
    EXPECT_EQ(real.status, dry.status) << real.out << real.err;
    EXPECT_THAT(real.out + real.err, HasSubstr(replace(c.realHolds)));
    if (c.status != 0) {
        EXPECT_EQ(linuxtest::Snapshot(sandbox_), before);
    }
    if (c.check) c.check(sandbox_, database);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DryAndRealRuns,
    ::testing::Values(
        PairedCase{"LineBreakInDescription", "",
                   {"add", "--name", "W", "--database", "{db}", "--description", "x\nDBQ=/etc/passwd"},
                   1, "line break", "would fail: installer error"},
        PairedCase{"NameOfThirtyThreeCharacters", "", {"add", "--name", std::string(33, 'n'), "--database", "{db}"},
                   2, "at most 32", "at most 32"},
        PairedCase{"PathOfFourThousandCharacters", "", {"add", "--name", "W", "--database", "/" + std::string(4000, 'p')},
                   1, "too long", "would fail: "},
        PairedCase{"ConfigOfNoDsn", "", {"config", "--name", "Ghost", "--read-only"}, 1,
                   "there is no user DSN 'Ghost'", "would fail: there is no user DSN 'Ghost'"},
        PairedCase{"RemoveOfNoDsn", "", {"remove", "--name", "Ghost"}, 1, "no DSN \"Ghost\" to remove",
                   "would fail: there is no user DSN 'Ghost' to remove"},
        PairedCase{"RemoveDefaultWithoutOne", "", {"remove", "--default"}, 1, "no DSN \"Default\"",
                   "would fail: there is no user DSN 'Default' to remove"},
        PairedCase{"NoDriverRegistered", "", {"add", "--name", "W", "--database", "{db}"}, 1,
                   "refused to add user DSN 'W'", "would fail: the driver 'Microsoft Access Driver (*.mdb)' is not registered",
                   true},
        PairedCase{"RegistrationWithoutSetup", "", {"add", "--name", "W", "--database", "{db}"}, 1,
                   "refused to add user DSN 'W'", "has no Setup library in its registration", false, {},
                   true},
        PairedCase{"NameOfThirtyTwoCharacters", "", {"add", "--name", std::string(32, 'n'), "--database", "{db}"},
                   0, "added user DSN 'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn'", "\nDSN=nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\n"},
        PairedCase{"DescriptionWithATrailingBlank", "",
                   {"add", "--name", "W", "--database", "{db}", "--description", "x "}, 1,
                   "begins or ends with a blank", "would fail: installer error"},
        PairedCase{"ConfigOfAnotherDriversDsn", "[Other]\nDriver=PostgreSQL Unicode\n",
                   {"config", "--name", "Other", "--read-only"}, 1, "belongs to the driver",
                   "would fail: the DSN 'Other' belongs to the driver \"PostgreSQL Unicode\""},
        PairedCase{"AddOverAnotherDriversDsn", "[Other]\nDriver=PostgreSQL Unicode\nServername=db1\n",
                   {"add", "--name", "Other", "--database", "{db}"}, 1,
                   "belongs to the driver \"PostgreSQL Unicode\"",
                   "would fail: the DSN 'Other' belongs to the driver \"PostgreSQL Unicode\""},
        PairedCase{"ConfigChangesOnlyWhatIsAsked",
                   "[Sales]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ={db}\nDescription=Kept\nUID=clerk\n"
                   "Threads=7\nReadOnly=0\nSystemDB=/srv/team.mdw\n",
                   {"config", "--name", "Sales", "--read-only"}, 0, "configured user DSN 'Sales'", "ReadOnly=1",
                   false,
                   [](const linuxtest::UnixOdbcSandbox&, const std::string& database) {
                       EXPECT_EQ(linuxtest::Value(DsnStore::User, "Sales", "ReadOnly"), "1");
                       EXPECT_EQ(linuxtest::Value(DsnStore::User, "Sales", "Description"), "Kept");
                       EXPECT_EQ(linuxtest::Value(DsnStore::User, "Sales", "UID"), "clerk");
                       EXPECT_EQ(linuxtest::Value(DsnStore::User, "Sales", "Threads"), "7");
                       EXPECT_EQ(linuxtest::Value(DsnStore::User, "Sales", "DBQ"), database);
                       EXPECT_EQ(linuxtest::Value(DsnStore::User, "Sales", "SystemDB"), "/srv/team.mdw");
                   }},
        PairedCase{"ConfigWithResetSetsTheRestToDefaults",
                   "[Sales]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ={db}\nThreads=7\n",
                   {"config", "--name", "Sales", "--reset", "--database", "{db}"}, 0, "configured", "Threads=3",
                   false,
                   [](const linuxtest::UnixOdbcSandbox&, const std::string&) {
                       EXPECT_EQ(linuxtest::Value(DsnStore::User, "Sales", "Threads"), "3");
                       EXPECT_EQ(linuxtest::Value(DsnStore::User, "Sales", "Description"), "New DSN Description");
                   }},
        PairedCase{"AddOverAnExistingNameSaysReplaced", "", {"add", "--name", "Northwind", "--database", "{db}"}, 0,
                   "replaced user DSN 'Northwind'", "would replace the DSN of that name"},
        PairedCase{"RelativeDatabaseIsMadeAbsolute", "",
                   {"bash", "-c", "cd \"$1\" && shift && exec \"$0\" add --name Rel --database nwind.mdb \"$@\"",
                    DUNMERE_PROGRAM, "{dir}"},
                   0, "added user DSN 'Rel'", "DBQ={db}", false,
                   [](const linuxtest::UnixOdbcSandbox& sandbox, const std::string& database) {
                       EXPECT_EQ(linuxtest::Value(DsnStore::User, "Rel", "DBQ"), database);
                       EXPECT_EQ(linuxtest::Value(DsnStore::User, "Rel", "DefaultDir"),
                                 sandbox.Dir().string() + "/");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A dry run of a form and the real run agree component by component, when later components
// act on DSNs that earlier ones add or remove.
TEST(DryAndRealRunsOfAForm, AgreeOnEveryComponent) {
    linuxtest::UnixOdbcSandbox sandbox;
    ASSERT_EQ(RunProcess(DUNMERE_PROGRAM, {"driver", "install"}).status, 0);
    const std::string database = sandbox.CopyTestData("nwind.mdb").string();
    // Replaces the whole user file, so Old is its one DSN at the start and Fresh does not exist
    // yet.
    WriteFile(sandbox.UserDsnFile(), AccessDsn("Old", database));
    const std::string form = (sandbox.Dir() / "steps.dfm").string();
    WriteFile(form, FourStepsForm(database, database));

    // The dry run has to carry the effect of earlier components in its head: Fresh is not in the
    // file when ConfigFresh is judged, and Old is still there when ConfigOld is. Looking at the
    // file alone would give the opposite verdict on both.
    ProcessResult dry = RunProcess(DUNMERE_PROGRAM, {"run", form, "--dry-run"});
    ProcessResult real = RunProcess(DUNMERE_PROGRAM, {"run", form});

    // One failing component is enough for status 1, although three others succeed.
    EXPECT_EQ(dry.status, 1) << dry.out << dry.err;
    EXPECT_EQ(real.status, 1) << real.out << real.err;
    // The summary goes to standard error. The two texts differ in "would be done" against "done"
    // and "would fail" against "failed"; the component names, their order and the line number must
    // match.
    EXPECT_THAT(dry.err, HasSubstr(": would be done: AddFresh, ConfigFresh, RemoveOld; would fail: ConfigOld "
                                   "(line 15); not run: none"));
    EXPECT_THAT(real.err,
                HasSubstr(": done: AddFresh, ConfigFresh, RemoveOld; failed: ConfigOld (line 15); not run: none"));
    // The failure of ConfigOld does not undo the other components: Fresh stays added and Old stays
    // removed.
    EXPECT_TRUE(linuxtest::HasSection(DsnStore::User, "Fresh"));
    EXPECT_FALSE(linuxtest::HasSection(DsnStore::User, "Old"));
}

// For files with comments, odd spacing and sections the program did not write. The tests here
// compare text and not just key values, since a rewrite could keep the values and still lose a
// comment.
class DunmereOnAFilePersonWrote : public ::testing::Test {
protected:
    ProcessResult Dunmere(const std::vector<std::string>& arguments) {
        return RunProcess(DUNMERE_PROGRAM, arguments);
    }
    linuxtest::UnixOdbcSandbox sandbox_;
};

// The administrator's keys (their Driver too), comments and lines stay; the count goes one
// up in its place, and the setup library becomes dunmere's, in one write.
TEST_F(DunmereOnAFilePersonWrote, DriverInstallKeepsTheAdministratorsKeys) {
    const std::string head = "# drivers of this machine\n[PostgreSQL]\nDriver = /usr/lib/psqlodbcw.so\n\n";
    WriteFile(sandbox_.DriverFile(), head + "[" + kAccessDriver +
                                         "]\nDescription = Access files, read by MDB Tools\n"
                                         "Driver = /opt/old/libmdbodbc.so\nThreading = 0\n"
                                         "; counted up by two packages\nUsageCount = 3\n");

    ProcessResult result = Dunmere({"driver", "install"});

    ASSERT_EQ(result.status, 0) << result.err;
    std::string after = linuxtest::FileBytes(sandbox_.DriverFile()).value_or("");
    EXPECT_EQ(after, head + "[" + kAccessDriver +
                         "]\nDescription = Access files, read by MDB Tools\n"
                         "Driver = /opt/old/libmdbodbc.so\nThreading = 0\n"
                         "; counted up by two packages\nUsageCount = 4\n"
                         "Setup=" + *linuxtest::DriverValue(kAccessDriver, "Setup") +
                         "\nDunmereAdded=Setup\n");
    EXPECT_TRUE(fs::equivalent(*linuxtest::DriverValue(kAccessDriver, "Setup"), linuxtest::AccessSetupLibrary()));
}

// A hand-written file goes through an add, a configure, a remove and a workgroup
// (SystemDB) write: what they do not touch keeps its bytes.
TEST_F(DunmereOnAFilePersonWrote, KeepsEveryUntouchedByte) {
    ASSERT_EQ(Dunmere({"driver", "install"}).status, 0);
    std::string database = sandbox_.CopyTestData("nwind.mdb").string();
    const std::string intro = ";; Hand-kept DSNs. Ask Pat before changing.\n#\n\n";
    // Aligned equals signs and a comment between two keys: a writer that rebuilt the section from
    // its keys would lose both. ReadOnly is already 1, so setting it again must not alter the
    // line.
    const std::string sales = "[Sales]\nDriver   =   Microsoft Access Driver (*.mdb)\n"
                              "DBQ      =   /old/sales.mdb\n; keep read-only\nReadOnly =   1\n\n";
    const std::string archive = "[Archive]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ=/old/a.mdb\n\n";
    // The comment belongs to Reports but stands directly behind Archive, so removing Archive could
    // easily take it along. The indented key and the blanks after its value must survive as well.
    const std::string other = "; not ours\n[Reports]\nDriver = PostgreSQL Unicode\n  Servername = db1  \n";
    WriteFile(sandbox_.UserDsnFile(), intro + sales + archive + other);

    // The commands run one after another on the same file, so a byte lost by an early one is still
    // missing at the end.
    ASSERT_EQ(Dunmere({"add", "--name", "Fresh", "--database", database, "--workgroup", "/srv/team.mdw"}).status, 0);
    ProcessResult configured = Dunmere({"config", "--name", "Sales", "--database", database, "--read-only"});
    ASSERT_EQ(configured.status, 0) << configured.err;
    ASSERT_EQ(Dunmere({"remove", "--name", "Archive"}).status, 0);

    std::string after = linuxtest::FileBytes(sandbox_.UserDsnFile()).value_or("");
    // Untouched: the introduction, the other driver's DSN, and within Sales the lines and
    // spacing of the keys configure set, in their places.
    EXPECT_EQ(after.substr(0, intro.size()), intro) << after;
    // One string checks two things: the comment above Reports outlived the removal of the section
    // before it, and Fresh was appended after a single blank line.
    EXPECT_THAT(after, HasSubstr("\n" + other + "\n[Fresh]\n")) << after;
    // Just the path after "DBQ      =   " has changed; the padding, the comment and the order of
    // the keys are those of the original text.
    EXPECT_THAT(after, HasSubstr("[Sales]\nDriver   =   Microsoft Access Driver (*.mdb)\nDBQ      =   " +
                                 database + "\n; keep read-only\nReadOnly =   1\n"))
        << after;
    EXPECT_EQ(after.find("[Archive]"), std::string::npos);
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Fresh", "SystemDB"), "/srv/team.mdw");
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Sales", "ReadOnly"), "1");
    // Read as a key, the value comes without the blanks around it, although the check above shows
    // them still in the file.
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Reports", "Servername"), "db1");
}

// Lists are read whole, however many DSNs the file holds.
TEST_F(DunmereOnAFilePersonWrote, FiveThousandDsnsAreAllListedAndFound) {
    ASSERT_EQ(Dunmere({"driver", "install"}).status, 0);
    std::string text;
    // Gives Dsn0 to Dsn4999, which makes Dsn4999 the last section of the file, the first to go
    // missing if a list were cut short.
    for (int i = 0; i < 5000; ++i) text += AccessDsn("Dsn" + std::to_string(i), "/data/d.mdb");
    WriteFile(sandbox_.UserDsnFile(), text);

    // Runs the list command anew on each call and returns how many entries it shows and whether
    // the given name is among them.
    auto listed = [&](const std::string& name) {
        ProcessResult list = Dunmere({"list", "--json"});
        EXPECT_EQ(list.status, 0) << list.err;
        std::size_t count = 0;
        // Counts the "name" keys in the JSON text; the ++at steps past the start of a match so
        // that the same one is not found again.
        for (std::size_t at = 0; (at = list.out.find("\"name\"", at)) != std::string::npos; ++at) ++count;
        // The quotes around the name make it a whole-value match: a search for Dsn500 would not be
        // satisfied by Dsn5000.
        bool found = list.out.find("\"" + name + "\"") != std::string::npos;
        return std::make_pair(count, found);
    };
    EXPECT_EQ(listed("Dsn4999"), std::make_pair(std::size_t{5000}, true));

    std::string database = sandbox_.CopyTestData("nwind.mdb").string();
    ProcessResult added = Dunmere({"add", "--name", "Dsn5000", "--database", database});
    EXPECT_EQ(added.status, 0) << added.err;
    ProcessResult removed = Dunmere({"remove", "--name", "Dsn4999"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    // One added and one removed gives 5000 again, so the count alone would not show a command that
    // did nothing; the names here and in the next line do.
    EXPECT_EQ(listed("Dsn4999"), std::make_pair(std::size_t{5000}, false));
    EXPECT_EQ(listed("Dsn5000"), std::make_pair(std::size_t{5000}, true));
}

}  // namespace
}  // namespace clitest
