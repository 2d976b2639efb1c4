// unixODBC's environment: ODBCSEARCH, which unixODBC lets override the scope of every request
// and every look-up (the command refuses a request that it would move to the other file, and
// lists what the driver manager can open), and ODBCINI naming the null device.

#include "ProcessRunner.h"
#include "UnixOdbcSandbox.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <cstdlib>

namespace clitest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class SearchVariableOnUnixOdbc : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Dunmere({"driver", "install"}).status, 0);
        database_ = sandbox_.CopyTestData("nwind.mdb").string();
        ASSERT_EQ(Dunmere({"add", "--name", "Sales", "--database", database_}).status, 0);
        ASSERT_EQ(Dunmere({"add", "--system", "--name", "Stock", "--database", database_}).status, 0);
    }
    void TearDown() override { ::unsetenv("ODBCSEARCH"); }

    ProcessResult Dunmere(const std::vector<std::string>& arguments) {
        return RunProcess(DUNMERE_PROGRAM, arguments, "");
    }

    linuxtest::UnixOdbcSandbox sandbox_;
    std::string database_;
};

struct MoveCase {
    const char* name;
    const char* search;
    std::vector<std::string> arguments;  // after the command's own, which --database follows
    bool refused;
};

class SearchVariableMoves : public SearchVariableOnUnixOdbc,
                            public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SearchVariableMoves, ARequestItWouldMoveIsRefusedAndNothingIsWritten) {
    const MoveCase& c = GetParam();
    ::setenv("ODBCSEARCH", c.search, 1);
    const linuxtest::IniSnapshot before = linuxtest::Snapshot(sandbox_);
    for (bool dryRun : {true, false}) {
        std::vector<std::string> arguments = c.arguments;
        if (arguments[0] != "remove") arguments.insert(arguments.end(), {"--database", database_});
        if (dryRun) arguments.push_back("--dry-run");
        ProcessResult result = Dunmere(arguments);
        if (c.refused) {
            EXPECT_EQ(result.status, 2) << result.err;
            EXPECT_THAT(result.err, HasSubstr(std::string("ODBCSEARCH=") + c.search));
            EXPECT_EQ(linuxtest::Snapshot(sandbox_), before);
        } else {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_THAT(result.err, Not(HasSubstr("ODBCSEARCH")));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SearchVariableMoves,
    ::testing::Values(
        MoveCase{"UserAddUnderSystem", "ODBC_SYSTEM_DSN", {"add", "--name", "New"}, true},
        MoveCase{"SystemAddUnderUser", "ODBC_USER_DSN", {"add", "--system", "--name", "New"}, true},
        // Writes in mode "both" go to the user file.
        MoveCase{"SystemConfigUnderBoth", "ODBC_BOTH_DSN", {"config", "--system", "--name", "Stock"}, true},
        MoveCase{"UserRemoveUnderSystem", "ODBC_SYSTEM_DSN", {"remove", "--name", "Sales"}, true},
        MoveCase{"SystemAddUnderSystem", "ODBC_SYSTEM_DSN", {"add", "--system", "--name", "New"}, false},
        MoveCase{"UserConfigUnderBoth", "ODBC_BOTH_DSN", {"config", "--name", "Sales"}, false},
        // A value that names no mode is one unixODBC ignores.
        MoveCase{"UserAddUnderNothing", "user", {"add", "--name", "New"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchVariableOnUnixOdbc, ListShowsWhatTheDriverManagerCanOpen) {
    struct {
        const char* search;
        bool user, system;
    } cases[] = {{"ODBC_USER_DSN", true, false}, {"ODBC_SYSTEM_DSN", false, true},
                 {"ODBC_BOTH_DSN", true, true}};
    for (const auto& c : cases) {
        ::setenv("ODBCSEARCH", c.search, 1);
        ProcessResult listed = Dunmere({"list"});
        ASSERT_EQ(listed.status, 0) << c.search << ": " << listed.err;
        EXPECT_EQ(listed.out.find("Sales") != std::string::npos, c.user) << c.search << listed.out;
        EXPECT_EQ(listed.out.find("Stock") != std::string::npos, c.system) << c.search << listed.out;
        // The driver manager opens a DSN that list shows, and not one that it hides.
        ProcessResult sales = Dunmere({"check", "Sales"});
        EXPECT_EQ(sales.status == 0, c.user) << c.search << ": " << sales.out << sales.err;
        ProcessResult stock = Dunmere({"check", "--system", "Stock"});
        EXPECT_EQ(stock.status == 0, c.system) << c.search << ": " << stock.out << stock.err;
    }
}

// ODBCINI=/dev/null, as unixODBC reads it: no user DSNs. What would be written there is gone
// at once, so a change is refused, and the device stays as it is.
TEST_F(SearchVariableOnUnixOdbc, TheNullDeviceAsTheUserFileHoldsNoDsnAndTakesNone) {
    struct stat before {};
    ASSERT_EQ(::stat("/dev/null", &before), 0);
    ::setenv("ODBCINI", "/dev/null", 1);

    ProcessResult listed = Dunmere({"list"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_THAT(listed.out, Not(HasSubstr("Sales")));
    EXPECT_THAT(listed.out, HasSubstr("Stock"));
    ProcessResult dryRun = Dunmere({"add", "--name", "New", "--database", database_, "--dry-run"});
    EXPECT_EQ(dryRun.status, 1);
    EXPECT_THAT(dryRun.out, HasSubstr("would fail: could not write /dev/null: it is the null device"));
    ProcessResult added = Dunmere({"add", "--name", "New", "--database", database_});
    EXPECT_EQ(added.status, 1);
    EXPECT_THAT(added.err, HasSubstr("it is the null device"));
    ProcessResult removed = Dunmere({"remove", "--name", "Sales"});
    EXPECT_EQ(removed.status, 1);
    EXPECT_THAT(removed.err, HasSubstr("no DSN \"Sales\" to remove in /dev/null"));

    struct stat after {};
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

}  // namespace
}  // namespace clitest
