// What an administrator meets on real unixODBC with MDB Tools' driver: files edited by hand,
// a DSN in the other scope, names that are no UTF-8, relative paths, a long run on a terminal.

#include "ProcessRunner.h"
#include "UnixOdbcSandbox.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include <fstream>

namespace clitest {
namespace {

namespace fs = std::filesystem;
using linuxtest::DsnStore;
using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::Not;

class CommandFaultsOnUnixOdbc : public ::testing::Test {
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

    // The program under util-linux's script, which gives it a terminal: what the terminal
    // shows (standard output and standard error together) comes back as out.
    static ProcessResult OnATerminal(const std::string& arguments) {
        return RunProcess("/usr/bin/script",
                          {"-qec", std::string(DUNMERE_PROGRAM) + " " + arguments, "/dev/null"});
    }

    void WriteFile(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    linuxtest::UnixOdbcSandbox sandbox_;
    std::string database_;
};

// A value edited by hand cannot forge a line of show's report, nor move the terminal's cursor.
TEST_F(CommandFaultsOnUnixOdbc, ShowEscapesWhatAHandEditedFileHolds) {
    WriteFile(sandbox_.UserDsnFile(),
              "[Edited]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ=" + database_ +
                  "\nDescription=abc\rUID=forged\x1b[2K\nComment=a\tb\x01"
                  "c\n");

    ProcessResult shown = Dunmere({"show", "Edited"});

    ASSERT_EQ(shown.status, 0) << shown.err;
    const std::vector<std::string> lines = Lines(shown.out);
    ASSERT_EQ(lines.size(), 4u) << shown.out;
    EXPECT_EQ(lines[2], "Description=abc\\rUID=forged\\x1B[2K");
    EXPECT_EQ(lines[3], "Comment=a\\tb\\x01c");
    EXPECT_THAT(shown.out, Not(HasSubstr("\r")));
    EXPECT_THAT(shown.out, Not(HasSubstr("\x1b")));
    // JSON escapes them its own way, and keeps them.
    ProcessResult json = Dunmere({"show", "Edited", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(nlohmann::json::parse(json.out)["attributes"][2]["value"], "abc\rUID=forged\x1b[2K");
}

// remove and config name the scope the DSN is in when it is only in the other one, in the real
// run and the dry run alike, and nothing is written.
TEST_F(CommandFaultsOnUnixOdbc, ADsnOnlyInTheOtherScopeIsNamedThere) {
    ASSERT_EQ(Dunmere({"add", "--system", "--name", "Stock", "--database", database_}).status, 0);
    ASSERT_EQ(Dunmere({"add", "--name", "Mine", "--database", database_}).status, 0);
    const std::string userBefore = linuxtest::FileBytes(sandbox_.UserDsnFile()).value_or("");
    const std::string systemBefore = linuxtest::FileBytes(sandbox_.SystemDsnFile()).value_or("");

    struct Case {
        std::vector<std::string> arguments;
        std::string hint;
    };
    for (const Case& c :
         {Case{{"remove", "--name", "Stock"}, "there is a system DSN of that name: add --system"},
          Case{{"config", "--reset", "--name", "Stock", "--database", database_},
               "there is a system DSN of that name: add --system"},
          Case{{"remove", "--system", "--name", "Mine"},
               "there is a user DSN of that name: leave out --system"}}) {
        ProcessResult real = Dunmere(c.arguments);
        std::vector<std::string> dry = c.arguments;
        dry.push_back("--dry-run");
        ProcessResult dryRun = Dunmere(dry);

        EXPECT_EQ(real.status, 1) << real.err;
        EXPECT_THAT(real.err, HasSubstr(c.hint));
        EXPECT_EQ(dryRun.status, 1) << dryRun.err;
        EXPECT_THAT(dryRun.out, HasSubstr("would fail: "));
        EXPECT_THAT(dryRun.out, HasSubstr(c.hint));
    }
    EXPECT_EQ(linuxtest::FileBytes(sandbox_.UserDsnFile()).value_or(""), userBefore);
    EXPECT_EQ(linuxtest::FileBytes(sandbox_.SystemDsnFile()).value_or(""), systemBefore);
}

// Every refusal a dry run foresees comes as JSON when --json asks for it.
TEST_F(CommandFaultsOnUnixOdbc, ADryRunsRefusalIsJsonWithJson) {
    ASSERT_EQ(Dunmere({"add", "--system", "--name", "Stock", "--database", database_}).status, 0);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"config", "--name", "Nope", "--read-only"},
          std::vector<std::string>{"remove", "--name", "Nope"},
          std::vector<std::string>{"remove", "--name", "Stock"},
          std::vector<std::string>{"config", "--reset", "--name", "Nope", "--database",
                                   database_}}) {
        std::vector<std::string> dry = arguments;
        dry.insert(dry.end(), {"--dry-run", "--json"});
        ProcessResult result = Dunmere(dry);

        EXPECT_EQ(result.status, 1) << arguments[0] << ' ' << arguments[2];
        nlohmann::json json = nlohmann::json::parse(result.out, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << result.out;
        EXPECT_EQ(json["result"], false);
        EXPECT_THAT(json["wouldFail"].get<std::string>(),
                    AnyOf(HasSubstr("'Nope'"), HasSubstr("'Stock'")))
            << result.out;
    }
}

// A name of bytes that are no UTF-8, written into the file by hand, comes out of list --json
// with its bytes, and those bytes find the DSN again.
TEST_F(CommandFaultsOnUnixOdbc, ANameThatIsNoUtf8CanBePassedBackFromJson) {
    const std::string name = "Caf\xE9";
    WriteFile(sandbox_.UserDsnFile(),
              "[" + name + "]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ=" + database_ + "\n");

    ProcessResult listed = Dunmere({"list", "--json"});

    ASSERT_EQ(listed.status, 0) << listed.err;
    nlohmann::json entry = nlohmann::json::parse(listed.out)["user"][0];
    EXPECT_EQ(entry["name"], "Caf\xEF\xBF\xBD");  // U+FFFD, for reading
    ASSERT_EQ(entry["nameHex"], "436166E9") << listed.out;
    std::string bytes;
    const std::string hex = entry["nameHex"];
    for (std::size_t i = 0; i < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    ProcessResult shown = Dunmere({"show", bytes, "--json"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(nlohmann::json::parse(shown.out)["nameHex"], "436166E9");
    // A name that is UTF-8 has no such twin.
    ASSERT_EQ(Dunmere({"add", "--name", "Café", "--database", database_}).status, 0);
    nlohmann::json both = nlohmann::json::parse(Dunmere({"list", "--json"}).out);
    ASSERT_EQ(both["user"].size(), 2u);
    EXPECT_FALSE(both["user"][1].contains("nameHex")) << both.dump();
}

// Relative paths are made absolute and normal, as their text reads; a folder given as the
// database is warned of, as a missing file is.
TEST_F(CommandFaultsOnUnixOdbc, RelativePathsAreNormalAndAFolderIsNoDatabase) {
    fs::create_directories(sandbox_.Dir() / "x" / "sub");
    const std::string command = std::string(DUNMERE_PROGRAM) +
                                " add --name Rel --database ./x/./sub/../nwind.mdb"
                                " --workgroup x//sub/../s.mdw";
    ProcessResult added =
        RunProcess("/bin/sh", {"-c", "cd \"$0\" && " + command, sandbox_.Dir().string()});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Rel", "DBQ"),
              (sandbox_.Dir() / "x" / "nwind.mdb").string());
    EXPECT_EQ(linuxtest::Value(DsnStore::User, "Rel", "SystemDB"),
              (sandbox_.Dir() / "x" / "s.mdw").string());

    ProcessResult folder = Dunmere({"add", "--name", "Dir", "--database", sandbox_.Dir().string()});
    EXPECT_EQ(folder.status, 0) << folder.err;
    EXPECT_THAT(folder.err, HasSubstr("warning: the database file '" + sandbox_.Dir().string() +
                                      "' is a folder"));
}

// A run tells how far it is on a terminal only: not into a pipe, not with --quiet. The line
// is drawn over and cleared, so that what the run prints stays as it is.
TEST_F(CommandFaultsOnUnixOdbc, ARunShowsProgressOnATerminalOnly) {
    std::string form = "object Form1: TForm1\n";
    for (int i = 0; i < 40; ++i)
        form += "  object C" + std::to_string(i) + ": TAccessDSNCreator\n    DSNNameOrAlias = 'N" +
                std::to_string(i) + "'\n    DatabaseFile = '" + database_ + "'\n  end\n";
    form += "end\n";
    const fs::path file = sandbox_.Dir() / "many.dfm";
    WriteFile(file, form);

    ProcessResult terminal = OnATerminal("run " + file.string() + " --dry-run --json");
    ProcessResult quiet = OnATerminal("run " + file.string() + " --dry-run --json --quiet");
    ProcessResult pipe = Dunmere({"run", file.string(), "--dry-run", "--json"});

    ASSERT_EQ(terminal.status, 0) << terminal.out;
    EXPECT_THAT(terminal.out, HasSubstr("\rdunmere run: 0 of 40 done; now C0"));
    // Cleared before the report: the report's first line starts a line of its own.
    const std::size_t report = terminal.out.find("{");
    ASSERT_NE(report, std::string::npos);
    EXPECT_EQ(terminal.out.substr(report - 1, 1), "\r");
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    EXPECT_THAT(quiet.out, Not(HasSubstr("dunmere run:")));
    EXPECT_EQ(quiet.out.rfind("{", 0), 0u) << quiet.out.substr(0, 80);
    ASSERT_EQ(pipe.status, 0) << pipe.err;
    EXPECT_EQ(pipe.err, "");
    EXPECT_EQ(nlohmann::json::parse(pipe.out)["components"].size(), 40u);
}

}  // namespace
}  // namespace clitest
