// Changed or not, and the plan, on real unixODBC through the real setup library: what the
// writing commands report is read from the DSN file, and a dry run's plan is what the real run
// then stores.

#include "ProcessRunner.h"
#include "UnixOdbcSandbox.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace clitest {
namespace {

namespace fs = std::filesystem;
using linuxtest::DsnStore;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

class ChangeReportOnUnixOdbc : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessResult installed = Dunmere({"driver", "install"});
        ASSERT_EQ(installed.status, 0) << installed.err;
        database_ = sandbox_.CopyTestData("nwind.mdb").string();
    }

    static ProcessResult Dunmere(const std::vector<std::string>& arguments,
                                 const std::string& input = "") {
        return RunProcess(DUNMERE_PROGRAM, arguments, input);
    }

    static json Parsed(const ProcessResult& result) {
        json report = json::parse(result.out, nullptr, false);
        EXPECT_FALSE(report.is_discarded()) << result.out << result.err;
        return report;
    }

    std::vector<std::string> Add(const std::string& name) const {
        return {"add", "--name", name, "--database", database_, "--description", "Sales"};
    }

    // The diff's lines that take a pair away or bring one.
    static std::vector<std::string> Edits(const std::string& out) {
        std::vector<std::string> edits;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if ((line.starts_with("-") || line.starts_with("+")) && !line.starts_with("---") &&
                !line.starts_with("+++"))
                edits.push_back(line);
        return edits;
    }

    static ino_t Inode(const fs::path& file) {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    linuxtest::UnixOdbcSandbox sandbox_;
    std::string database_;
};

// The same add twice: the second finds the very section it would write, the store does not
// rewrite the file, and the command says so (exit 3, then 0, with --detailed-exitcode).
TEST_F(ChangeReportOnUnixOdbc, TheSameAddTwiceLeavesTheDsnUnchangedTheSecondTime) {
    std::vector<std::string> add = Add("Sales");
    add.push_back("--detailed-exitcode");
    ProcessResult first = Dunmere(add);
    const ino_t inode = Inode(sandbox_.UserDsnFile());
    const std::string bytes = linuxtest::FileBytes(sandbox_.UserDsnFile()).value_or("");
    ProcessResult second = Dunmere(add);

    EXPECT_EQ(first.status, 3) << first.err;
    EXPECT_EQ(first.out, "dunmere: added user DSN 'Sales'\n");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "dunmere: unchanged user DSN 'Sales'\n");
    EXPECT_EQ(Inode(sandbox_.UserDsnFile()), inode);
    EXPECT_EQ(linuxtest::FileBytes(sandbox_.UserDsnFile()), bytes);
    // Without the option a change is success as before.
    EXPECT_EQ(Dunmere({"config", "--name", "Sales", "--read-only"}).status, 0);
}

// A dry run with --diff --json plans what the real run then stores, key for key, for each
// kind of request, and changes nothing itself.
TEST_F(ChangeReportOnUnixOdbc, ADryRunsPlanIsWhatTheRealRunStores) {
    ASSERT_EQ(Dunmere(Add("Sales")).status, 0);
    struct Step {
        const char* label;
        std::vector<std::string> arguments;
        bool changes;
    };
    const std::vector<Step> steps = {
        {"add anew", Add("Orders"), true},
        {"add again", Add("Orders"), false},
        {"add over", {"add", "--name", "Sales", "--database", database_, "--threads", "5"}, true},
        {"config, a workgroup",
         {"config", "--name", "Sales", "--workgroup", "/srv/data/secured.mdw", "--read-only"},
         true},
        {"config, the same", {"config", "--name", "Sales", "--read-only"}, false},
        {"add system", {"add", "--system", "--name", "Stock", "--database", database_}, true},
        {"remove", {"remove", "--name", "Orders"}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        std::vector<std::string> dry = step.arguments, real = step.arguments;
        dry.insert(dry.end(), {"--dry-run", "--diff", "--json"});
        real.insert(real.end(), {"--diff", "--json"});
        const linuxtest::IniSnapshot before = linuxtest::Snapshot(sandbox_);
        ProcessResult planned = Dunmere(dry);
        EXPECT_EQ(linuxtest::Snapshot(sandbox_), before);
        ProcessResult done = Dunmere(real);
        ASSERT_EQ(planned.status, 0) << planned.err;
        ASSERT_EQ(done.status, 0) << done.err;
        json plan = Parsed(planned), result = Parsed(done);
        EXPECT_EQ(plan["dryRun"], true);
        EXPECT_EQ(result["dryRun"], false);
        EXPECT_EQ(plan["changed"], step.changes);
        EXPECT_EQ(result["changed"], step.changes);
        const json& planning = plan["operations"][0];
        const json& doing = result["operations"][0];
        EXPECT_EQ(planning["attributes"], doing["attributes"]);
        EXPECT_EQ(planning["diff"], doing["diff"]);
        EXPECT_EQ(doing["diff"]["after"], doing["attributes"]);
        EXPECT_EQ(planning["outcome"], doing["outcome"]);
        EXPECT_EQ(doing["outcome"], step.changes
                                        ? json(doing["command"] == "remove"        ? "removed"
                                               : doing["command"] == "config"      ? "configured"
                                               : doing["diff"]["before"].is_null() ? "added"
                                                                                   : "replaced")
                                        : json("unchanged"));
    }
}

// A form run twice: the second run changes nothing, component by component; its dry run
// after the first says it would leave each DSN unchanged.
TEST_F(ChangeReportOnUnixOdbc, AFormRunTwiceChangesNothingTheSecondTime) {
    ASSERT_EQ(Dunmere(Add("Kept")).status, 0);
    const fs::path form = sandbox_.Dir() / "setup.dfm";
    std::ofstream(form) << "object Form1: TForm1\n"
                           "  object AccessDSNCreator1: TAccessDSNCreator\n"
                           "    DSNNameOrAlias = 'Sales'\n    DatabaseFile = '"
                        << database_
                        << "'\n  end\n"
                           "  object AccessDSNCreator2: TAccessDSNCreator\n"
                           "    Action = CONFIG_DSN\n    DSNNameOrAlias = 'Kept'\n"
                           "    DatabaseFile = '"
                        << database_ << "'\n    optDSNReadOnly = True\n  end\n"
                        << "end\n";

    ProcessResult first = Dunmere({"run", form.string(), "--detailed-exitcode", "--json"});
    ProcessResult dry = Dunmere({"run", form.string(), "--dry-run"});
    ProcessResult second = Dunmere({"run", form.string(), "--detailed-exitcode", "--json"});

    EXPECT_EQ(first.status, 3) << first.err;
    EXPECT_EQ(second.status, 0) << second.err;
    json one = Parsed(first), two = Parsed(second);
    ASSERT_EQ(one["operations"].size(), 2u);
    ASSERT_EQ(two["operations"].size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(one["operations"][i]["command"], "run");
        EXPECT_EQ(one["operations"][i]["component"], "AccessDSNCreator" + std::to_string(i + 1));
        EXPECT_EQ(one["operations"][i]["changed"], true);
        EXPECT_EQ(two["operations"][i]["changed"], false);
        EXPECT_EQ(two["operations"][i]["outcome"], "unchanged");
    }
    EXPECT_EQ(one["operations"][0]["action"], "add");
    EXPECT_EQ(one["operations"][1]["action"], "config");
    EXPECT_EQ(two["operations"][1]["attributes"]["ReadOnly"], "1");
    ASSERT_EQ(dry.status, 0) << dry.err;
    std::size_t unchanged = 0;
    for (std::size_t at = dry.out.find("would leave user DSN '"); at != std::string::npos;
         at = dry.out.find("would leave user DSN '", at + 1))
        ++unchanged;
    EXPECT_EQ(unchanged, 2u) << dry.out;
    EXPECT_THAT(dry.out, Not(HasSubstr("would replace")));
}

// A DSN written by hand and one by odbcinst, each with keys and lines dunmere does not know:
// configured to the values they hold they are unchanged, byte for byte; one value changed
// gives a diff of exactly that key, and the other keys and the comments stay.
TEST_F(ChangeReportOnUnixOdbc, ADsnWrittenByOthersConfiguredToItsOwnValuesIsUnchanged) {
    // odbcinst writes the whole file anew, in its own layout: the hand's section comes after.
    const fs::path made = sandbox_.Dir() / "made.ini";
    std::ofstream(made) << "[Made]\nDriver = " << linuxtest::kAccessDriver
                        << "\nDatabase = " << database_ << "\nReadOnly = 1\n";
    ProcessResult installed =
        RunProcess("/usr/bin/odbcinst", {"-i", "-s", "-h", "-f", made.string()});
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    std::ofstream(sandbox_.UserDsnFile(), std::ios::app)
        << "; kept by the team\n[Hand]\nDriver = " << linuxtest::kAccessDriver
        << "\n  DBQ=" << database_ << "\n# ours\nTrace = No\nReadOnly = 1\n";

    for (const char* name : {"Hand", "Made"}) {
        SCOPED_TRACE(name);
        const std::string bytes = linuxtest::FileBytes(sandbox_.UserDsnFile()).value_or("");
        ProcessResult same =
            Dunmere({"config", "--name", name, "--read-only", "--detailed-exitcode", "--diff"});
        EXPECT_EQ(same.status, 0) << same.err;
        EXPECT_THAT(same.out,
                    HasSubstr(std::string("dunmere: unchanged user DSN '") + name + "'\n"));
        for (const std::string& line : Edits(same.out)) ADD_FAILURE() << line;
        EXPECT_EQ(linuxtest::FileBytes(sandbox_.UserDsnFile()), bytes);

        ProcessResult changed =
            Dunmere({"config", "--name", name, "--no-read-only", "--detailed-exitcode", "--diff"});
        EXPECT_EQ(changed.status, 3) << changed.err;
        EXPECT_THAT(Edits(changed.out), ::testing::ElementsAre("-ReadOnly=1", "+ReadOnly=0"));
    }
    const std::string after = linuxtest::FileBytes(sandbox_.UserDsnFile()).value_or("");
    EXPECT_THAT(after, HasSubstr("; kept by the team\n[Hand]\n"));
    EXPECT_THAT(after, HasSubstr("# ours\nTrace = No\n"));
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Made", "Database"), database_);
}

// The password reaches the driver's setup but neither the text nor the JSON, real or dry; a
// password written into the file by hand shows masked.
TEST_F(ChangeReportOnUnixOdbc, APasswordNeverShows) {
    std::ofstream(sandbox_.UserDsnFile()) << "[Kept]\nDriver = " << linuxtest::kAccessDriver
                                          << "\nDBQ = " << database_ << "\nPWD = s3cret\n";
    for (std::vector<std::string> arguments :
         {Add("Sales"), std::vector<std::string>{"config", "--name", "Kept", "--read-only"}}) {
        for (const char* mode : {"--json", "--dry-run"}) {
            std::vector<std::string> given = arguments;
            given.insert(given.end(), {"--password-stdin", "--diff", mode});
            ProcessResult result = Dunmere(given, "s3cret\n");
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_THAT(result.out, Not(HasSubstr("s3cret")));
            EXPECT_THAT(result.err, Not(HasSubstr("s3cret")));
        }
    }
    ProcessResult json =
        Dunmere({"config", "--name", "Kept", "--threads", "4", "--json", "--diff"});
    const nlohmann::json report = Parsed(json);
    EXPECT_EQ(report["operations"][0]["attributes"]["PWD"], "********");
    EXPECT_EQ(report["operations"][0]["diff"]["before"]["PWD"], "********");
}

// A failed operation's document: result false, the error, and the messages that say why; a
// command that stops before any request gives the document too.
TEST_F(ChangeReportOnUnixOdbc, AFailedOperationsJsonHasResultFalseAndTheError) {
    ASSERT_EQ(Dunmere(Add("Sales")).status, 0);
    const fs::path form = sandbox_.Dir() / "ghost.dfm";
    std::ofstream(form) << "object Form1: TForm1\n"
                           "  object AccessDSNCreator1: TAccessDSNCreator\n"
                           "    Action = CONFIG_DSN\n    DSNNameOrAlias = 'Sales'\n"
                           "    DatabaseFile = '"
                        << database_
                        << "'\n  end\n"
                           "  object AccessDSNCreator2: TAccessDSNCreator\n"
                           "    Action = REMOVE_DSN\n    DSNNameOrAlias = 'Ghost'\n  end\n"
                           "end\n";

    ProcessResult run = Dunmere({"run", form.string(), "--json", "--detailed-exitcode"});
    ProcessResult config = Dunmere({"config", "--name", "Nope", "--read-only", "--json"});

    EXPECT_EQ(run.status, 1) << run.err;
    json report = Parsed(run);
    EXPECT_EQ(report["result"], false);
    ASSERT_EQ(report["operations"].size(), 2u);
    EXPECT_EQ(report["operations"][0]["result"], true);
    const json& failed = report["operations"][1];
    EXPECT_EQ(failed["result"], false);
    EXPECT_EQ(failed["outcome"], "failed");
    EXPECT_EQ(failed["changed"], false);
    EXPECT_THAT(failed["error"].get<std::string>(),
                HasSubstr("refused to remove user DSN 'Ghost'"));
    EXPECT_EQ(report["error"], failed["error"]);
    EXPECT_THAT(report["messages"].dump(), HasSubstr("failed: AccessDSNCreator2"));

    EXPECT_EQ(config.status, 1) << config.err;
    json refused = Parsed(config);
    EXPECT_EQ(refused["result"], false);
    EXPECT_THAT(refused["error"].get<std::string>(), HasSubstr("there is no user DSN 'Nope'"));
    EXPECT_THAT(config.err, HasSubstr("there is no user DSN 'Nope'"));
}

// driver install and remove tell from the driver file whether they changed it.
TEST_F(ChangeReportOnUnixOdbc, DriverCommandsReportWhetherTheRegistrationChanged) {
    ProcessResult again = Dunmere({"driver", "install", "--json", "--detailed-exitcode"});
    ProcessResult removed = Dunmere({"driver", "remove", "--json", "--detailed-exitcode"});
    ProcessResult absent = Dunmere({"driver", "remove", "--json", "--detailed-exitcode"});

    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Parsed(again)["operations"][0]["outcome"], "unchanged");
    EXPECT_EQ(removed.status, 3) << removed.err;
    EXPECT_EQ(Parsed(removed)["operations"][0]["command"], "driver remove");
    EXPECT_EQ(Parsed(removed)["changed"], true);
    EXPECT_EQ(absent.status, 0) << absent.err;
    EXPECT_EQ(Parsed(absent)["changed"], false);
}

}  // namespace
}  // namespace clitest
