// The faults an administrator found, on the recording doubles: what show prints of a value
// edited by hand, a dry run's JSON, the exit statuses of the commands beside each other, and
// the help and messages (turning a flag off, the name limit in bytes, suggestions, reasons).

#include "CliHarness.h"

#include <platform/TextEncoding.h>
#include <platform/testing/RecordingDsnProbe.h>

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include <sstream>

namespace clitest {
namespace {

using platform::DsnScope;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(CliOnDoubles, ShowEscapesControlCharactersSoThatNoValueForgesALine) {
    StoreDsn(DsnScope::User, "Edited",
             {{"Description", "abc\rUID=forged\x1b[2K"}, {"Comment", "a\tb\x01"}, {"K\ney", "v"}});

    CliResult result = Run({"show", "Edited"});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              std::string("Driver=") + kAccessDriver +
                  "\nDescription=abc\\rUID=forged\\x1B[2K\nComment=a\\tb\\x01\nK\\ney=v\n");
}

// Each refusal that a dry run foresees before the request (the DSN is not there, or is in the
// other scope) is a report of its own form: JSON with --json, the text form without.
TEST_F(CliOnDoubles, ADryRunsRefusalIsJsonWhenJsonIsAsked) {
    StoreDsn(DsnScope::System, "Stock");
    struct Case {
        std::vector<std::string> arguments;
        std::string reason;
    };
    for (const Case& c :
         {Case{{"config", "--name", "Nope", "--read-only"},
               "there is no user DSN 'Nope' (see dunmere list)"},
          Case{{"config", "--name", "Stock", "--read-only"},
               "there is no user DSN 'Stock'; there is a system DSN of that name: add --system"},
          Case{{"remove", "--name", "Stock"},
               "there is no user DSN 'Stock'; there is a system DSN of that name: add --system"}}) {
        std::vector<std::string> json = c.arguments, text = c.arguments;
        json.insert(json.end(), {"--dry-run", "--json"});
        text.push_back("--dry-run");

        CliResult asJson = Run(json);
        CliResult asText = Run(text);

        EXPECT_EQ(asJson.status, 1) << asJson.err;
        nlohmann::json report = nlohmann::json::parse(asJson.out, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << asJson.out;
        // The dry run's own keys, beside the operation that would fail.
        for (const char* key : {"requests", "registryWrites", "messages"})
            EXPECT_EQ(report[key], nlohmann::json::array()) << key;
        EXPECT_EQ(report["result"], false);
        EXPECT_EQ(report["dryRun"], true);
        EXPECT_EQ(report["changed"], false);
        EXPECT_EQ(report["wouldFail"], c.reason);
        EXPECT_EQ(report["error"], c.reason);
        ASSERT_EQ(report["operations"].size(), 1u);
        EXPECT_EQ(report["operations"][0]["result"], false);
        EXPECT_EQ(report["operations"][0]["outcome"], "failed");
        EXPECT_EQ(asText.status, 1);
        EXPECT_EQ(asText.out, "would fail: " + c.reason + "\n");
    }
    EXPECT_TRUE(fake_.installer.calls.empty());
}

// One kind of fault, one status, whichever command meets it: bad input 2, a DSN that is not
// where it is asked for 1 (with where it is), and a DSN written that does not open 3.
TEST_F(CliOnDoubles, TheCommandsGiveOneStatusForOneKindOfFault) {
    StoreDsn(DsnScope::System, "Stock");
    StoreDsn(DsnScope::User, "Mine");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string says;
    };
    for (const Case& c : {
             Case{{"add", "--name", "", "--database", kDatabase}, 2, "must not be empty"},
             Case{{"config", "--name", "", "--read-only"}, 2, "must not be empty"},
             Case{{"remove", "--name", ""}, 2, "must not be empty"},
             Case{{"remove", "--name", "Stock"},
                  1,
                  "there is a system DSN of that name: add --system"},
             Case{{"remove", "--system", "--name", "Mine"},
                  1,
                  "there is a user DSN of that name: leave out --system"},
             Case{{"config", "--name", "Stock", "--read-only"},
                  1,
                  "there is a system DSN of that name: add --system"},
             Case{{"config", "--reset", "--name", "Stock", "--database", kDatabase},
                  1,
                  "there is a system DSN of that name: add --system"},
         }) {
        CliResult result = Run(c.arguments);

        EXPECT_EQ(result.status, c.status) << c.arguments[0] << ' ' << result.err;
        EXPECT_THAT(result.err, HasSubstr(c.says)) << c.arguments[0];
    }
    EXPECT_TRUE(fake_.installer.calls.empty());
}

TEST_F(CliOnDoubles, AnAddThatIsWrittenButDoesNotOpenExitsThreeAndSaysTheDsnStays) {
    platform::testing::RecordingDsnProbe probe;  // answers "does not open"
    platform::ScopedDsnProbe probeOverride(probe);
    InstallerCreatesKeys();
    fake_.installer.respond =
        [this, respond = fake_.installer.respond](const platform::testing::InstallerCall& call) {
            StoreDsn(DsnScope::User, "Fresh", {{"DBQ", kDatabase}});
            return respond(call);
        };

    CliResult result = Run({"add", "--name", "Fresh", "--database", kDatabase, "--check"});

    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_EQ(fake_.installer.calls.size(), 1u);
    EXPECT_THAT(result.out, HasSubstr("added user DSN 'Fresh'"));
    EXPECT_THAT(
        result.err,
        HasSubstr("the user DSN 'Fresh' was added and stays as it is, but it does not open"));
}

// config turns a stored flag off with its --no- form (or =false); the help and the manual say so.
TEST_F(CliOnDoubles, AFlagIsTurnedOffWithItsNoForm) {
    StoreDsn(DsnScope::User, "Sales", {{"DBQ", kDatabase}, {"ReadOnly", "1"}, {"Exclusive", "1"}});

    for (const std::vector<std::string>& off :
         {std::vector<std::string>{"--no-read-only", "--no-exclusive"},
          std::vector<std::string>{"--read-only=false", "--exclusive=false"}}) {
        fake_.installer.calls.clear();
        std::vector<std::string> arguments{"config", "--name", "Sales"};
        arguments.insert(arguments.end(), off.begin(), off.end());

        CliResult result = Run(arguments);

        ASSERT_EQ(result.status, 0) << result.err;
        ASSERT_EQ(fake_.installer.calls.size(), 1u);
        EXPECT_THAT(Pairs(fake_.installer.calls[0].attributes), Contains("ReadOnly=0")) << off[0];
        EXPECT_THAT(Pairs(fake_.installer.calls[0].attributes), Contains("Exclusive=0")) << off[0];
    }
    const std::string help = Run({"config", "--help"}).out;
    EXPECT_THAT(help, HasSubstr("--read-only, --no-read-only"));
    EXPECT_THAT(help, HasSubstr("--no-read-only: read and write"));
}

// An option's notes ("Excludes: --check") and its text never run together.
TEST_F(CliOnDoubles, TheHelpKeepsEachOptionApartFromItsText) {
    for (const char* command : {"add", "config", "remove", "run", "save", "show", "check"}) {
        const std::string help = Run({command, "--help"}).out;
        for (const std::string& line : Lines(help)) {
            if (line.rfind("  -", 0) != 0) continue;
            // The head ends where two blanks begin: option names, value types and the
            // notes, never a word of the text.
            std::istringstream head(line.substr(0, line.find("  ", 2)));
            for (std::string word; head >> word;) {
                const bool part = word.front() == '-' || word == "Excludes:" ||
                                  word == "Needs:" || word.rfind("TEXT", 0) == 0 ||
                                  word == "INT" || word == "REQUIRED";
                EXPECT_TRUE(part) << command << ": '" << word << "' in " << line;
            }
        }
    }
    EXPECT_THAT(Run({"add", "--help"}).out, Not(HasSubstr("--password ")));
}

TEST_F(CliOnDoubles, MessagesSayWhatIsMeantAndWhy) {
    ScratchFolder scratch;
    // 17 Cyrillic letters: 34 bytes of UTF-8, or of a double-byte code page; under a
    // single-byte code page the same bytes are 34 other letters.
    const std::string cyrillic = [] {
        std::string name;
        for (int i = 0; i < 17; ++i) name += "\xD0\x94";
        return name;
    }();
    CliResult tooLong = Run({"add", "--name", cyrillic, "--database", kDatabase});
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_THAT(tooLong.err, HasSubstr("is 34 bytes long in " + platform::AnsiCodePageName() +
                                           ": a DSN name takes at most 32 bytes"));

    CliResult mistyped = Run({"ad", "--name", "Sales"});
    EXPECT_EQ(mistyped.status, 2);
    EXPECT_EQ(mistyped.err,
              "dunmere: unknown command 'ad'; did you mean add? (see dunmere --help)\n");
    EXPECT_EQ(Run({"frobnicate"}).err,
              "dunmere: unknown command 'frobnicate' (see dunmere --help)\n");

    CliResult configForm =
        Run({"save", (scratch.Path() / "c.dfm").string(), "--action", "config", "--name", "Sales"});
    EXPECT_EQ(configForm.status, 2);
    EXPECT_THAT(configForm.err, HasSubstr("needs the database file (--database)"));
    EXPECT_THAT(configForm.err, Not(HasSubstr("--reset")));

    const std::string missingFolder = (scratch.Path() / "no-such-folder" / "s.dfm").string();
    CliResult unwritable = Run({"save", missingFolder, "--name", "Sales", "--database", kDatabase});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_THAT(unwritable.err, HasSubstr("cannot write the file: No such file or directory"));
    EXPECT_FALSE(std::filesystem::exists(missingFolder));

    CliResult folder = Run({"add", "--name", "Sales", "--database", scratch.Path().string()});
    EXPECT_EQ(folder.status, 0) << folder.err;
    EXPECT_THAT(folder.err, HasSubstr("' is a folder: the DSN will not open until it names a "
                                      "database file"));
}

TEST_F(CliOnDoubles, ARelativePathIsMadeAbsoluteAndNormal) {
    CliResult result = Run({"add", "--name", "Sales", "--database", "./x/./sub/../nwind.mdb",
                            "--dir", "x//sub/..", "--dry-run"});

    ASSERT_EQ(result.status, 0) << result.err;
    const std::filesystem::path here = std::filesystem::current_path();
    EXPECT_THAT(Lines(result.out), Contains("DBQ=" + (here / "x" / "nwind.mdb").string()));
    // The folder, with or without its last separator as the platform's library leaves it.
    std::string dir;
    for (const std::string& line : Lines(result.out))
        if (line.rfind("DefaultDir=", 0) == 0) dir = line.substr(11);
    if (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    EXPECT_EQ(dir, (here / "x").string());
}

#ifndef _WIN32
// Linux's texts are UTF-8: bytes that are none keep a twin field with their hex, from which a
// script can pass the very name back.
TEST_F(CliOnDoubles, JsonGivesTheBytesOfATextThatIsNoUtf8) {
    dataSources_.user = {{"Caf\xE9", kAccessDriver}, {"Caf\xC3\xA9", kAccessDriver}};

    CliResult result = Run({"list", "--json"});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(
        nlohmann::json::parse(result.out)["user"],
        nlohmann::json(
            {{{"name", "Caf\xEF\xBF\xBD"}, {"nameHex", "436166E9"}, {"driver", kAccessDriver}},
             {{"name", "Caf\xC3\xA9"}, {"driver", kAccessDriver}}}));
}
#endif

}  // namespace
}  // namespace clitest
