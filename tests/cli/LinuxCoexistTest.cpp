// The built dunmere program on DSNs that others wrote: by hand the MDB Tools way
// (Database=), by unixODBC's own odbcinst, by another driver's installer, and unixODBC's
// index of DSN names. Each case is run against real unixODBC, and the DSN is opened with
// isql afterwards where it opened before.

#include "ProcessRunner.h"
#include "UnixOdbcSandbox.h"

#include <platform/linux/IniDocument.h>

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace clitest {
namespace {

namespace fs = std::filesystem;
using linuxtest::DsnStore;
using linuxtest::kAccessDriver;
using ::testing::HasSubstr;
using ::testing::Not;

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// Whether real isql opens the DSN and counts Northwind's 91 customers.
bool IsqlCountsCustomers(const std::string& dsn) {
    ProcessResult result =
        RunProcess("/usr/bin/isql", {"-b", "-v", dsn}, "SELECT COUNT(*) FROM Customers\n");
    return result.status == 0 && result.out.find("91") != std::string::npos;
}

struct OthersCase {
    const char* name;
    std::string userFile;                // "{db}" is the sample database
    std::vector<std::string> arguments;  // "{db}" replaced
    int status;
    const char* messageHolds;
    // What the user file reads afterwards, "{db}" replaced; empty: byte-identical.
    std::string after;
    const char* opens;  // the DSN isql opens before and after; nullptr: none to open
};

void PrintTo(const OthersCase& c, std::ostream* out) { *out << c.name; }

class DsnsOthersWrote : public ::testing::TestWithParam<OthersCase> {
protected:
    linuxtest::UnixOdbcSandbox sandbox_;
};

TEST_P(DsnsOthersWrote, ChangeOnlyWhatIsAskedAndStillOpen) {
    const OthersCase& c = GetParam();
    ASSERT_EQ(RunProcess(DUNMERE_PROGRAM, {"driver", "install"}).status, 0);
    const std::string database = sandbox_.CopyTestData("nwind.mdb").string();
    WriteFile(sandbox_.UserDsnFile(), Replaced(c.userFile, "{db}", database));
    if (c.opens) {
        ASSERT_TRUE(IsqlCountsCustomers(c.opens)) << "the DSN did not open before";
    }
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
        arguments.push_back(Replaced(argument, "{db}", database));
    const linuxtest::IniSnapshot before = linuxtest::Snapshot(sandbox_);

    ProcessResult result = RunProcess(DUNMERE_PROGRAM, arguments);

    EXPECT_EQ(result.status, c.status) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, HasSubstr(c.messageHolds));
    EXPECT_THAT(result.err, Not(HasSubstr("does not exist")));
    if (c.after.empty()) {
        EXPECT_EQ(linuxtest::Snapshot(sandbox_), before);
    } else {
        EXPECT_EQ(linuxtest::FileBytes(sandbox_.UserDsnFile()),
                  Replaced(c.after, "{db}", database));
        EXPECT_EQ(linuxtest::FileBytes(sandbox_.DriverFile()), before.drivers);
    }
    if (c.opens) {
        EXPECT_TRUE(IsqlCountsCustomers(c.opens)) << "the DSN no longer opens";
    }
}

const std::string kHand = std::string("[Hand]\nDriver=") + kAccessDriver + "\nDatabase={db}\n";
const std::string kTwo =
    std::string("[Two]\nDriver=") + kAccessDriver + "\nDBQ=/elsewhere/old.mdb\nDatabase={db}\n";
const std::string kPostgres =
    "[Pg]\nDriver=PostgreSQL Unicode\nServername=db1\nDatabase=sales\nSSLmode=require\n";
const std::string kIndex =
    std::string("[ODBC Data Sources]\nHand=") + kAccessDriver + "\n\n" + kHand;

INSTANTIATE_TEST_SUITE_P(
    Cases, DsnsOthersWrote,
    ::testing::Values(OthersCase{"ReadOnlyOfAnMdbToolsDsnAddsItsLineAlone",
                                 kHand,
                                 {"config", "--name", "Hand", "--read-only"},
                                 0,
                                 "configured user DSN 'Hand'",
                                 kHand + "ReadOnly=1\n",
                                 "Hand"},
                      OthersCase{"ThreadsOfAnMdbToolsDsnAddsItsLineAlone",
                                 kHand,
                                 {"config", "--name", "Hand", "--threads", "2"},
                                 0,
                                 "configured",
                                 kHand + "Threads=2\n",
                                 "Hand"},
                      OthersCase{"DatabaseOfAnMdbToolsDsnSetsBothKeys",
                                 kHand,
                                 {"config", "--name", "Hand", "--database", "{db}"},
                                 0,
                                 "configured",
                                 kHand + "DBQ={db}\n",
                                 "Hand"},
                      OthersCase{"DisagreeingKeysAreToldAndLeft",
                                 kTwo,
                                 {"config", "--name", "Two", "--read-only"},
                                 0,
                                 "the DSN's DBQ names '/elsewhere/old.mdb' and its Database '",
                                 kTwo + "ReadOnly=1\n",
                                 "Two"},
                      OthersCase{"DisagreeingKeysAreSetByDatabase",
                                 kTwo,
                                 {"config", "--name", "Two", "--database", "{db}"},
                                 0,
                                 "--database sets both",
                                 Replaced(kTwo, "/elsewhere/old.mdb", "{db}"),
                                 "Two"},
                      OthersCase{"ShowTellsOfDisagreeingKeys",
                                 kTwo,
                                 {"show", "Two"},
                                 0,
                                 "dunmere takes DBQ's",
                                 "",
                                 "Two"},
                      OthersCase{"AddOverAnotherDriversDsnIsRefused",
                                 kPostgres,
                                 {"add", "--name", "Pg", "--database", "{db}"},
                                 1,
                                 "belongs to the driver \"PostgreSQL Unicode\"",
                                 "",
                                 nullptr},
                      OthersCase{"AddOverAnotherDriversDsnInAnotherCaseIsRefused",
                                 kPostgres,
                                 {"add", "--name", "PG", "--database", "{db}"},
                                 1,
                                 "belongs to the driver",
                                 "",
                                 nullptr},
                      OthersCase{"RemoveOfTheIndexIsRefused",
                                 kIndex,
                                 {"remove", "--name", "ODBC Data Sources"},
                                 2,
                                 "lists the DSN names",
                                 "",
                                 "Hand"},
                      OthersCase{"AddOverTheIndexIsRefused",
                                 kIndex,
                                 {"add", "--name", "odbc data sources", "--database", "{db}"},
                                 2,
                                 "lists the DSN names",
                                 "",
                                 "Hand"},
                      OthersCase{"ConfigOfTheIndexIsRefused",
                                 kIndex,
                                 {"config", "--name", "ODBC DATA SOURCES", "--read-only"},
                                 2,
                                 "lists the DSN names",
                                 "",
                                 "Hand"},
                      OthersCase{"ShowOfTheIndexIsRefused",
                                 kIndex,
                                 {"show", "ODBC Data Sources"},
                                 2,
                                 "lists the DSN names",
                                 "",
                                 "Hand"},
                      OthersCase{
                          "DryRunOfAnAddOverTheIndexIsRefused",
                          kIndex,
                          {"add", "--name", "ODBC Data Sources", "--database", "{db}", "--dry-run"},
                          2,
                          "lists the DSN names",
                          "",
                          "Hand"}),
    [](const auto& info) { return std::string(info.param.name); });

// A DSN made by unixODBC's own odbcinst, from a template as its manual shows.
TEST(DsnsOdbcinstMade, ConfigKeepsItsDatabaseAndItStillOpens) {
    linuxtest::UnixOdbcSandbox sandbox;
    ASSERT_EQ(RunProcess(DUNMERE_PROGRAM, {"driver", "install"}).status, 0);
    const std::string database = sandbox.CopyTestData("nwind.mdb").string();
    const fs::path made = sandbox.Dir() / "made.ini";
    WriteFile(made,
              std::string("[Made]\nDriver = ") + kAccessDriver + "\nDatabase = " + database + "\n");
    ProcessResult installed =
        RunProcess("/usr/bin/odbcinst", {"-i", "-s", "-h", "-f", made.string()});
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    ASSERT_TRUE(IsqlCountsCustomers("Made"));
    const std::string before = linuxtest::FileBytes(sandbox.UserDsnFile()).value_or("");

    ProcessResult result = RunProcess(DUNMERE_PROGRAM, {"config", "--name", "Made", "--read-only"});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, Not(HasSubstr("does not exist")));
    std::string after = linuxtest::FileBytes(sandbox.UserDsnFile()).value_or("");
    ASSERT_GT(after.size(), before.size());
    // odbcinst leaves a blank line after the section: the new key follows its last key.
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Made", "ReadOnly"), "1");
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Made", "Database"), database);
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Made", "DBQ"), std::nullopt);
    EXPECT_EQ(linuxtest::Keys(DsnStore::User, "Made").size(), 3u);
    EXPECT_TRUE(IsqlCountsCustomers("Made"));
}

// Two configs of different options at the same moment, again and again: both changes land
// every time, as each sends only its own key and the setup library writes it under the lock.
TEST(ConcurrentConfigs, OfDifferentOptionsBothLand) {
    linuxtest::UnixOdbcSandbox sandbox;
    ASSERT_EQ(RunProcess(DUNMERE_PROGRAM, {"driver", "install"}).status, 0);
    const std::string database = sandbox.CopyTestData("nwind.mdb").string();
    const std::string dsn = Replaced(kHand, "{db}", database);
    int lost = 0;
    constexpr int kTrials = 20;
    for (int trial = 0; trial < kTrials; ++trial) {
        WriteFile(sandbox.UserDsnFile(), dsn);
        ProcessResult both =
            RunProcess("/bin/bash", {"-c",
                                     "\"$0\" config --name Hand --read-only & a=$!; "
                                     "\"$0\" config --name Hand --threads 5 & b=$!; "
                                     "wait $a && wait $b",
                                     DUNMERE_PROGRAM});
        ASSERT_EQ(both.status, 0) << both.out << both.err;
        if (linuxtest::Value(DsnStore::User, "Hand", "ReadOnly") != "1" ||
            linuxtest::Value(DsnStore::User, "Hand", "Threads") != "5")
            ++lost;
    }
    EXPECT_EQ(lost, 0) << "of " << kTrials << " trials";
    EXPECT_TRUE(IsqlCountsCustomers("Hand"));
}

// driver install then driver remove, as the package's scripts run them, on a driver file an
// administrator or another package wrote: the setup library unixODBC loads is dunmere's in
// between (a DSN is added and opens), installing again counts nothing, and the file is
// byte for byte as it was afterwards.
struct DriverFileCase {
    const char* name;
    std::string drivers;       // "{mdb}" is MDB Tools' driver
    const char* countBetween;  // UsageCount while installed
};

void PrintTo(const DriverFileCase& c, std::ostream* out) { *out << c.name; }

class DriverFilesOthersWrote : public ::testing::TestWithParam<DriverFileCase> {
protected:
    linuxtest::UnixOdbcSandbox sandbox_;
};

TEST_P(DriverFilesOthersWrote, InstallThenRemoveLeavesThemAsTheyWere) {
    const DriverFileCase& c = GetParam();
    const std::string original = Replaced(c.drivers, "{mdb}", linuxtest::MdbToolsDriver());
    WriteFile(sandbox_.DriverFile(), original);
    const std::string database = sandbox_.CopyTestData("nwind.mdb").string();

    for (int i = 0; i < 2; ++i) {  // the second as an upgrade's postinst runs it
        ProcessResult installed = RunProcess(DUNMERE_PROGRAM, {"driver", "install"});
        ASSERT_EQ(installed.status, 0) << installed.err;
    }
    EXPECT_EQ(linuxtest::DriverValue(kAccessDriver, "UsageCount"), c.countBetween);
    const bool setup64 =
        sizeof(long) == 8 && linuxtest::DriverValue(kAccessDriver, "Setup64").has_value();
    std::optional<std::string> loaded =
        linuxtest::DriverValue(kAccessDriver, setup64 ? "Setup64" : "Setup");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(fs::equivalent(*loaded, linuxtest::AccessSetupLibrary())) << *loaded;
    ProcessResult drivers = RunProcess(DUNMERE_PROGRAM, {"drivers"});
    EXPECT_THAT(drivers.out, HasSubstr(std::string("the installer loads the setup library of ") +
                                       (setup64 ? "Setup64: " : "Setup: ") + *loaded))
        << drivers.out;
    ProcessResult added =
        RunProcess(DUNMERE_PROGRAM, {"add", "--name", "Northwind", "--database", database});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_TRUE(IsqlCountsCustomers("Northwind"));

    ProcessResult removed = RunProcess(DUNMERE_PROGRAM, {"driver", "remove"});

    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(linuxtest::FileBytes(sandbox_.DriverFile()), original);
    EXPECT_TRUE(linuxtest::HasSection(DsnStore::User, "Northwind"));
}

// The driver's section as the file holds it, key by key; null where there is none.
nlohmann::json DriverSection(const fs::path& file) {
    platform::unixodbc::IniDocument document(linuxtest::FileBytes(file).value_or(""));
    if (!document.HasSection(kAccessDriver)) return nullptr;
    nlohmann::json keys = nlohmann::json::object();
    for (const platform::unixodbc::IniEntry& entry : document.Entries(kAccessDriver))
        keys[entry.key] = entry.value;
    return keys;
}

// Each step of install, install again and remove, dry first: the dry run writes nothing, and
// it tells whether the step changes the file, the section as the step leaves it and the count.
TEST_P(DriverFilesOthersWrote, EachStepsDryRunForetellsItAndWritesNothing) {
    const DriverFileCase& c = GetParam();
    WriteFile(sandbox_.DriverFile(), Replaced(c.drivers, "{mdb}", linuxtest::MdbToolsDriver()));

    for (const char* step : {"install", "install", "remove"}) {
        SCOPED_TRACE(step);
        const std::optional<std::string> before = linuxtest::FileBytes(sandbox_.DriverFile());
        ProcessResult dry = RunProcess(DUNMERE_PROGRAM, {"driver", step, "--dry-run", "--json"});
        ASSERT_EQ(dry.status, 0) << dry.err;
        ASSERT_EQ(linuxtest::FileBytes(sandbox_.DriverFile()), before);
        const nlohmann::json report = nlohmann::json::parse(dry.out);
        const nlohmann::json& operation = report["operations"][0];
        EXPECT_EQ(operation["command"], std::string("driver ") + step);

        ProcessResult real = RunProcess(DUNMERE_PROGRAM, {"driver", step});
        ASSERT_EQ(real.status, 0) << real.err;

        const bool changed = linuxtest::FileBytes(sandbox_.DriverFile()) != before;
        EXPECT_EQ(operation["changed"], changed);
        EXPECT_EQ(report["changed"], changed);
        EXPECT_EQ(operation["registration"]["after"], DriverSection(sandbox_.DriverFile()));
        const std::optional<std::string> count =
            linuxtest::DriverValue(kAccessDriver, "UsageCount");
        const bool gone = operation["registration"]["after"].is_null();
        if (std::string_view(step) == "install") {
            EXPECT_EQ(operation["outcome"], changed ? "registered" : "unchanged");
        } else {
            EXPECT_EQ(operation["outcome"], gone ? "unregistered" : "countedDown");
        }
        if (std::string_view(step) == "install") {
            EXPECT_EQ(std::to_string(operation["usageCount"]["after"].get<long>()), c.countBetween);
        } else if (!gone) {
            EXPECT_EQ(operation["usageCount"]["after"].get<long>(), count ? std::stol(*count) : 1);
        }
    }
}

// The text of the dry runs on a driver file without the driver, and after it is installed.
TEST(DriverDryRun, NamesTheKeysAndTheCountsInText) {
    linuxtest::UnixOdbcSandbox sandbox;
    const std::string keys = "  Driver=" + linuxtest::MdbToolsDriver() +
                             "\n  Setup=" + linuxtest::AccessSetupLibrary() +
                             "\n  DriverODBCVer=02.50\n  FileExtns=*.mdb\n  UsageCount=1\n";
    const std::string driver = std::string("\"") + kAccessDriver + "\"";
    const std::string file = sandbox.DriverFile().string();

    ProcessResult install = RunProcess(DUNMERE_PROGRAM, {"driver", "install", "--dry-run"});
    ProcessResult remove = RunProcess(DUNMERE_PROGRAM, {"driver", "remove", "--dry-run"});

    EXPECT_EQ(install.status, 0) << install.err;
    EXPECT_EQ(install.out, "dunmere: would register " + driver + " in " + file +
                               " (usage count 0 before, 1 after), its keys as they would be "
                               "stored:\n" +
                               keys);
    EXPECT_EQ(remove.out, "dunmere: would leave " + driver +
                              " unchanged: it is not registered in " + file + "\n");
    EXPECT_FALSE(fs::exists(sandbox.DriverFile()));

    ASSERT_EQ(RunProcess(DUNMERE_PROGRAM, {"driver", "install"}).status, 0);
    install = RunProcess(DUNMERE_PROGRAM, {"driver", "install", "--dry-run"});
    remove = RunProcess(DUNMERE_PROGRAM, {"driver", "remove", "--dry-run"});

    EXPECT_EQ(install.out, "dunmere: would leave " + driver +
                               " unchanged: it is registered as it would be in " + file +
                               " (usage count 1):\n" + keys);
    EXPECT_EQ(remove.out, "dunmere: would remove " + driver + " from " + file +
                              " (usage count 1 before, 0 after), with its keys:\n" + keys);
}

// What the real run refuses, the dry run refuses with the same status: a bad library path
// (2), a driver file this user may not write (1, said as the real run says it); --json is
// taken on the real run too, whose report tells that nothing changed.
TEST(DriverDryRun, RefusesWhatTheRealRunRefuses) {
    linuxtest::UnixOdbcSandbox sandbox;
    ProcessResult badPath =
        RunProcess(DUNMERE_PROGRAM, {"driver", "install", "--dry-run", "--setup", "relative.so"});
    ProcessResult jsonAlone = RunProcess(DUNMERE_PROGRAM, {"driver", "remove", "--json"});

    EXPECT_EQ(badPath.status, 2);
    EXPECT_THAT(badPath.err, HasSubstr("is not an absolute path to an existing file"));
    EXPECT_EQ(jsonAlone.status, 0) << jsonAlone.err;
    EXPECT_THAT(jsonAlone.out, HasSubstr("\"outcome\": \"unchanged\""));
    EXPECT_THAT(jsonAlone.out, HasSubstr("\"dryRun\": false"));
    EXPECT_FALSE(fs::exists(sandbox.DriverFile()));

    const char* setpriv = "/usr/bin/setpriv";
    if (geteuid() != 0 || !fs::exists(setpriv)) GTEST_SKIP() << "needs root and setpriv";
    ASSERT_EQ(RunProcess(DUNMERE_PROGRAM, {"driver", "install"}).status, 0);
    const std::optional<std::string> before = linuxtest::FileBytes(sandbox.DriverFile());
    fs::permissions(sandbox.DriverFile(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(sandbox.Dir(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    // Another driver library, so that the registration would change.
    auto asNobody = [&](std::vector<std::string> more) {
        std::vector<std::string> arguments = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                              DUNMERE_PROGRAM, "driver",        "install",
                                              "--driver",      "/bin/sh"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return RunProcess(setpriv, arguments);
    };
    ProcessResult dry = asNobody({"--dry-run"});
    ProcessResult real = asNobody({});

    EXPECT_EQ(dry.status, 1) << dry.out << dry.err;
    EXPECT_EQ(real.status, 1) << real.out << real.err;
    EXPECT_THAT(real.err, HasSubstr("dunmere driver install: could not register the driver"));
    EXPECT_THAT(dry.out, HasSubstr("would fail: could not register the driver"));
    EXPECT_THAT(dry.out, HasSubstr("run 'sudo dunmere driver install'"));
    EXPECT_EQ(linuxtest::FileBytes(sandbox.DriverFile()), before);
}

const std::string kAdministrators =
    std::string("# drivers of this machine, kept by hand\n[") + kAccessDriver +
    "]\nDescription = Access files, read by MDB Tools\nDriver = {mdb}\n"
    "; two packages counted it up\nUsageCount=2\nCPTimeout   = 60\n\n"
    "[PostgreSQL]\nDriver=/usr/lib/psqlodbcw.so\n";

INSTANTIATE_TEST_SUITE_P(
    Files, DriverFilesOthersWrote,
    ::testing::Values(
        DriverFileCase{"Empty", "", "1"},
        DriverFileCase{"AnotherDriver", "[PostgreSQL]\nDriver=/usr/lib/psqlodbcw.so\n", "1"},
        DriverFileCase{"AnotherDriverAndABlankLine",
                       "[PostgreSQL]\nDriver=/usr/lib/psqlodbcw.so\n\n", "1"},
        DriverFileCase{
            "MdbToolsOwnRegistration",
            "[MDBTools]\nDescription=MDBTools Driver\nDriver={mdb}\nSetup={mdb}\nUsageCount=1\n",
            "1"},
        DriverFileCase{"AnAdministratorsRegistration", kAdministrators, "3"},
        DriverFileCase{"AnAdministratorsRegistrationWithoutCount",
                       std::string("[") + kAccessDriver +
                           "]\nDriver={mdb}\nSetup = /usr/lib/libothersetupS.so\n",
                       "2"},
        DriverFileCase{"AStaleSetup64",
                       std::string("[") + kAccessDriver +
                           "]\nDriver={mdb}\nSetup=/usr/lib/libgoneS.so\nSetup64=/usr/lib/"
                           "libgoneS.so\nUsageCount=1\n",
                       "2"},
        DriverFileCase{"ARegistrationWithoutDriver",
                       std::string("; half made\n[") + kAccessDriver + "]\nUsageCount = 07\n",
                       "8"}),
    [](const auto& info) { return std::string(info.param.name); });

// A registration whose setup library is not dunmere's is not dunmere's to count down.
TEST(DriverRemoveOfAnotherRegistration, LeavesItAsItIs) {
    linuxtest::UnixOdbcSandbox sandbox;
    const std::string drivers = Replaced(kAdministrators, "{mdb}", linuxtest::MdbToolsDriver());
    WriteFile(sandbox.DriverFile(), drivers);

    ProcessResult removed = RunProcess(DUNMERE_PROGRAM, {"driver", "remove"});

    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_THAT(removed.out, HasSubstr("left as it is"));
    EXPECT_EQ(linuxtest::FileBytes(sandbox.DriverFile()), drivers);
}

// A system DSN whose lines are indented, as a person may write it: iniOpen reads it whole, but
// when a DSN is opened the driver manager appends the system file to the user's, and then reads
// neither an indented header nor an indented key. show and check say so; a config of the
// system DSN writes its line, and the header, at column 0, and then isql opens it.
TEST(SystemDsnReadTwoWays, ShowAndCheckTellAndConfigMendsTheLine) {
    linuxtest::UnixOdbcSandbox sandbox;
    ASSERT_EQ(RunProcess(DUNMERE_PROGRAM, {"driver", "install"}).status, 0);
    const std::string database = sandbox.CopyTestData("nwind.mdb").string();
    const std::string system =
        std::string(
            "; shared DSNs\n[Other]\nDriver=PostgreSQL Unicode\n\n  [Shared]\n  Driver = ") +
        kAccessDriver + "\n  Database = " + database + "\n";
    WriteFile(sandbox.SystemDsnFile(), system);
    WriteFile(sandbox.UserDsnFile(), "");
    ASSERT_FALSE(IsqlCountsCustomers("Shared"));

    ProcessResult shown = RunProcess(DUNMERE_PROGRAM, {"show", "--system", "Shared"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_THAT(shown.out, HasSubstr("Database=" + database));
    EXPECT_THAT(shown.err, HasSubstr("it finds no section [Shared]"));
    ProcessResult checked = RunProcess(DUNMERE_PROGRAM, {"check", "--system", "Shared"});
    EXPECT_EQ(checked.status, 1) << checked.out << checked.err;
    EXPECT_THAT(checked.err, HasSubstr("it finds no section [Shared]"));
    EXPECT_EQ(linuxtest::FileBytes(sandbox.SystemDsnFile()), system);

    ProcessResult configured = RunProcess(
        DUNMERE_PROGRAM, {"config", "--system", "--name", "Shared", "--database", database});

    ASSERT_EQ(configured.status, 0) << configured.err;
    EXPECT_EQ(
        linuxtest::FileBytes(sandbox.SystemDsnFile()),
        std::string("; shared DSNs\n[Other]\nDriver=PostgreSQL Unicode\n\n[Shared]\n  Driver = ") +
            kAccessDriver + "\nDatabase = " + database + "\nDBQ=" + database + "\n");
    ProcessResult again = RunProcess(DUNMERE_PROGRAM, {"show", "--system", "Shared"});
    EXPECT_THAT(again.err, HasSubstr("it reads no Driver"));
    EXPECT_THAT(again.err, Not(HasSubstr("Database")));
}

// The indented Driver too, mended by a config that names it: the DSN opens.
TEST(SystemDsnReadTwoWays, AMendedDsnOpens) {
    linuxtest::UnixOdbcSandbox sandbox;
    ASSERT_EQ(RunProcess(DUNMERE_PROGRAM, {"driver", "install"}).status, 0);
    const std::string database = sandbox.CopyTestData("nwind.mdb").string();
    WriteFile(sandbox.SystemDsnFile(), std::string("[Shared]\nDriver = ") + kAccessDriver +
                                           "\n    Database = " + database + "\n");
    WriteFile(sandbox.UserDsnFile(), "");
    ASSERT_FALSE(IsqlCountsCustomers("Shared"));
    ProcessResult checked = RunProcess(DUNMERE_PROGRAM, {"check", "--system", "Shared"});
    EXPECT_EQ(checked.status, 1);
    EXPECT_THAT(checked.err, HasSubstr("it reads no Database"));

    ProcessResult configured = RunProcess(
        DUNMERE_PROGRAM, {"config", "--system", "--name", "Shared", "--database", database});

    ASSERT_EQ(configured.status, 0) << configured.err;
    EXPECT_TRUE(IsqlCountsCustomers("Shared"));
    ProcessResult opened = RunProcess(DUNMERE_PROGRAM, {"check", "--system", "Shared"});
    EXPECT_EQ(opened.status, 0) << opened.err;
    EXPECT_THAT(opened.err, Not(HasSubstr("warning")));
}

}  // namespace
}  // namespace clitest
