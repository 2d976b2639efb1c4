// The options a configuration engine leans on, on the built program with real unixODBC and
// MDB Tools' driver: remove --if-exists on the DSN files as they are, and export to standard
// output, whose form runs as the file's does.

#include "ProcessRunner.h"
#include "UnixOdbcSandbox.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace clitest {
namespace {

namespace fs = std::filesystem;
using linuxtest::DsnStore;
using ::testing::HasSubstr;
using ::testing::Not;

class FleetOptionsOnUnixOdbc : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessResult installed = Dunmere({"driver", "install"});
        ASSERT_EQ(installed.status, 0) << installed.err;
        database_ = sandbox_.CopyTestData("nwind.mdb").string();
    }

    static ProcessResult Dunmere(const std::vector<std::string>& arguments) {
        return RunProcess(DUNMERE_PROGRAM, arguments);
    }

    // Both DSN files' bytes, to tell that nothing was written.
    std::pair<std::optional<std::string>, std::optional<std::string>> Files() const {
        return {linuxtest::FileBytes(sandbox_.UserDsnFile()),
                linuxtest::FileBytes(sandbox_.SystemDsnFile())};
    }

    linuxtest::UnixOdbcSandbox sandbox_;
    std::string database_;
};

TEST_F(FleetOptionsOnUnixOdbc, RemoveIfExistsLeavesWhatIsNotThereAndRemovesWhatIs) {
    ASSERT_EQ(Dunmere({"add", "--name", "Sales", "--database", database_}).status, 0);
    // Another driver's DSN, as its own installer writes it.
    std::ofstream(sandbox_.UserDsnFile(), std::ios::app) << "\n[Pg]\nDriver=PostgreSQL\n";
    const auto before = Files();

    struct Step {
        std::vector<std::string> arguments;
        int status;
        std::string out;
    };
    const Step absent[] = {
        {{"--name", "Ghost"}, 0, "dunmere: unchanged user DSN 'Ghost' (there is none)\n"},
        {{"--name", "Ghost", "--dry-run"},
         0,
         "dunmere: would leave user DSN 'Ghost' unchanged (there is none)\n"},
        {{"--name", "sales", "--system"},
         0,
         "dunmere: unchanged system DSN 'sales' (there is none; there is a user DSN of that "
         "name, which remove without --system removes)\n"},
        {{"--name", "Pg"}, 1, ""},
    };
    for (const Step& step : absent) {
        std::vector<std::string> arguments = {"remove", "--if-exists"};
        arguments.insert(arguments.end(), step.arguments.begin(), step.arguments.end());
        ProcessResult result = Dunmere(arguments);
        EXPECT_EQ(result.status, step.status) << step.arguments[1] << result.err;
        EXPECT_EQ(result.out, step.out);
        EXPECT_EQ(Files(), before);
    }

    // The store matches names without regard to case, as unixODBC does.
    ProcessResult removed = Dunmere({"remove", "--name", "SALES", "--if-exists"});
    ProcessResult again = Dunmere({"remove", "--name", "Sales", "--if-exists"});

    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, "dunmere: removed user DSN 'SALES'\n");
    EXPECT_FALSE(linuxtest::HasSection(DsnStore::User, "Sales"));
    EXPECT_TRUE(linuxtest::HasSection(DsnStore::User, "Pg"));
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "dunmere: unchanged user DSN 'Sales' (there is none)\n");
}

// The form on standard output is the file's, byte for byte, and runs as it does; no file
// named "-" is made.
TEST_F(FleetOptionsOnUnixOdbc, ExportToStandardOutputGivesTheFilesBytes) {
    ASSERT_EQ(Dunmere({"add", "--name", "Sales", "--database", database_, "--read-only"}).status,
              0);
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const fs::path file = sandbox_.Dir() / (binary ? "sales.bin.dfm" : "sales.dfm");
        std::vector<std::string> toFile = {"export", "Sales", file.string()};
        std::vector<std::string> toOutput = {"export", "Sales", "-"};
        if (binary) {
            toFile.push_back("--binary");
            toOutput.push_back("--binary");
        }
        ASSERT_EQ(Dunmere(toFile).status, 0);

        ProcessResult result = Dunmere(toOutput);

        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, linuxtest::FileBytes(file).value_or(""));
        EXPECT_FALSE(fs::exists("-"));
    }
    const std::string section = linuxtest::FileBytes(sandbox_.UserDsnFile()).value_or("");
    const ProcessResult form = Dunmere({"export", "Sales", "-"});
    ASSERT_EQ(Dunmere({"remove", "--name", "Sales"}).status, 0);
    const fs::path piped = sandbox_.Dir() / "piped.dfm";
    std::ofstream(piped, std::ios::binary) << form.out;

    ProcessResult ran = Dunmere({"run", piped.string()});

    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(linuxtest::FileBytes(sandbox_.UserDsnFile()).value_or(""), section);
}

TEST_F(FleetOptionsOnUnixOdbc, TheBinaryFormIsNotWrittenToATerminal) {
    if (!fs::exists("/usr/bin/script")) GTEST_SKIP() << "needs util-linux's script";
    ASSERT_EQ(Dunmere({"add", "--name", "Sales", "--database", database_}).status, 0);
    const std::string command = std::string(DUNMERE_PROGRAM) + " export Sales - --binary";

    ProcessResult result = RunProcess("/usr/bin/script", {"-qfec", command, "/dev/null"});

    EXPECT_EQ(result.status, 2) << result.out << result.err;
    EXPECT_THAT(result.out, HasSubstr("the binary form is not written to a terminal"));
    EXPECT_THAT(result.out, Not(HasSubstr("TPF0")));
}

}  // namespace
}  // namespace clitest
