// Changed or not, --json, --diff and --detailed-exitcode of the writing commands, on the
// doubles: the installer double changes the attribute reader's DSN as a setup stores a request
// (CliOnDoubles::Storing), and the command reads it before and after.

#include "CliHarness.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

namespace clitest {
namespace {

using nlohmann::json;
using platform::DsnScope;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class ChangeReportOnDoubles : public CliOnDoubles {
protected:
    json Parsed(const CliResult& result) {
        json report = json::parse(result.out, nullptr, false);
        EXPECT_FALSE(report.is_discarded()) << result.out << result.err;
        return report;
    }
    // The attribute reader's DSNs as text, to tell that a dry run left them alone.
    std::string Stored() const {
        std::string text;
        for (const auto& [at, attributes] : dsns_.stored) {
            text += (at.first == DsnScope::System ? "[system " : "[user ") + at.second + "]\n";
            for (const platform::DsnAttribute& a : attributes) text += a.key + "=" + a.value + "\n";
        }
        return text;
    }
    std::vector<std::string> Add() const {
        return {"add", "--name", "Sales", "--database", kDatabase, "--detailed-exitcode"};
    }
};

// Each command twice: the first changes the DSN (exit 3), the second finds it as it would
// leave it (exit 0, "unchanged"), as the store tells.
TEST_F(ChangeReportOnDoubles, ASecondRunOfTheSameCommandIsUnchanged) {
    // The keys a Windows run asks for before a configure: the DSNs' stores hold nothing yet.
    for (const auto& [root, name] : {std::pair{platform::RootKey::CurrentUser, "Sales"},
                                     std::pair{platform::RootKey::LocalMachine, "Stock"}})
        fake_.registry.SetValue(root, std::string("Software\\ODBC\\ODBC.INI\\") + name, "Driver",
                                kAccessDriver);
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        const char* first;
        const char* second;
    };
    const std::vector<Case> cases = {
        {"add", Add(), "dunmere: added user DSN 'Sales'\n",
         "dunmere: unchanged user DSN 'Sales'\n"},
        {"config",
         {"config", "--name", "Sales", "--read-only", "--detailed-exitcode"},
         "dunmere: configured user DSN 'Sales'\n",
         "dunmere: unchanged user DSN 'Sales'\n"},
        {"add system",
         {"add", "--system", "--name", "Stock", "--database", kDatabase, "--detailed-exitcode"},
         "dunmere: added system DSN 'Stock'\n",
         "dunmere: unchanged system DSN 'Stock'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CliResult first = Run(c.arguments);
        CliResult second = Run(c.arguments);
        EXPECT_EQ(first.status, 3) << first.err;
        EXPECT_EQ(first.out, c.first);
        EXPECT_EQ(second.status, 0) << second.err;
        EXPECT_EQ(second.out, c.second);
    }
    // A remove always changes what it finds; without the option a change is success.
    CliResult removed = Run({"remove", "--name", "Sales", "--detailed-exitcode"});
    EXPECT_EQ(removed.status, 3) << removed.err;
    EXPECT_EQ(removed.out, "dunmere: removed user DSN 'Sales'\n");
    EXPECT_EQ(Run({"add", "--name", "Sales", "--database", kDatabase}).status, 0);
}

// config of one value: the diff names exactly that key, in text and in JSON; the password
// stored beside it shows masked, the one given on standard input nowhere.
TEST_F(ChangeReportOnDoubles, AConfigOfOneValueDiffsThatKeyAlone) {
    StoreDsn(DsnScope::User, "Sales",
             {{"DBQ", kDatabase}, {"PWD", "s3cret"}, {"ReadOnly", "0"}, {"Threads", "3"}});

    CliResult text = Run({"config", "--name", "Sales", "--read-only", "--diff"});
    fake_.installer.calls.clear();
    CliResult asJson =
        Run({"config", "--name", "Sales", "--threads", "5", "--password-stdin", "--diff", "--json"},
            "n3w\n");

    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_THAT(Lines(text.out),
                ElementsAre("dunmere: configured user DSN 'Sales'", "--- user DSN 'Sales' (before)",
                            "+++ user DSN 'Sales' (after)", std::string(" Driver=") + kAccessDriver,
                            std::string(" DBQ=") + kDatabase, " PWD=********", "-ReadOnly=0",
                            "+ReadOnly=1", " Threads=3"));
    ASSERT_EQ(asJson.status, 0) << asJson.err;
    // The request carried the password: the report does not.
    ASSERT_EQ(fake_.installer.calls.size(), 1u);
    EXPECT_THAT(fake_.installer.calls[0].attributes, HasSubstr("PWD=n3w"));
    for (const CliResult* result : {&text, &asJson}) {
        EXPECT_THAT(result->out + result->err, Not(HasSubstr("s3cret")));
        EXPECT_THAT(result->out + result->err, Not(HasSubstr("n3w")));
    }
    json report = Parsed(asJson);
    EXPECT_EQ(report["dryRun"], false);
    EXPECT_EQ(report["result"], true);
    EXPECT_EQ(report["changed"], true);
    ASSERT_EQ(report["operations"].size(), 1u);
    const json& operation = report["operations"][0];
    EXPECT_EQ(operation["command"], "config");
    EXPECT_EQ(operation["dsn"], "Sales");
    EXPECT_EQ(operation["scope"], "user");
    EXPECT_EQ(operation["outcome"], "configured");
    EXPECT_EQ(operation["messages"], json::array({"dunmere: configured user DSN 'Sales'"}));
    EXPECT_EQ(operation["attributes"], operation["diff"]["after"]);
    json before = operation["diff"]["before"], after = operation["diff"]["after"];
    EXPECT_EQ(before["Threads"], "3");
    EXPECT_EQ(after["Threads"], "5");
    before.erase("Threads");
    after.erase("Threads");
    EXPECT_EQ(before, after);
    EXPECT_EQ(after["PWD"], "********");
}

// A dry run reports what the real run then reports: the same changed, outcome and stored
// attributes, and where it would change nothing it says so and changes nothing.
TEST_F(ChangeReportOnDoubles, ADryRunPredictsTheRealRunsReport) {
    // A DSN the registry knows, which the dry run asks for before a configure or remove.
    StoreDsn(DsnScope::User, "Sales", {{"DBQ", "/srv/old/nwind.mdb"}});
    for (const std::vector<std::string>& arguments :
         {Add(), Add(), std::vector<std::string>{"config", "--name", "Sales", "--exclusive"},
          std::vector<std::string>{"remove", "--name", "Sales"}}) {
        SCOPED_TRACE(arguments.front());
        std::vector<std::string> dry = arguments, real = arguments;
        dry.insert(dry.end(), {"--dry-run", "--diff", "--json"});
        real.insert(real.end(), {"--diff", "--json"});
        const std::string stored = Stored();
        json planned = Parsed(Run(dry));
        EXPECT_EQ(Stored(), stored);
        json done = Parsed(Run(real));
        EXPECT_EQ(planned["dryRun"], true);
        EXPECT_EQ(planned["changed"], done["changed"]);
        for (const char* key : {"changed", "outcome", "attributes", "diff"})
            EXPECT_EQ(planned["operations"][0][key], done["operations"][0][key]) << key;
    }
    ASSERT_EQ(Run({"add", "--name", "Sales", "--database", kDatabase}).status, 0);
    CliResult dry = Run({"add", "--name", "Sales", "--database", kDatabase, "--dry-run"});
    EXPECT_THAT(dry.out, HasSubstr("dunmere: would leave user DSN 'Sales' unchanged\n"));
    EXPECT_THAT(dry.out, Not(HasSubstr("would replace")));
}

// A refused request: the document says result false with the error, its messages the
// installer's; with --detailed-exitcode the status stays 1.
TEST_F(ChangeReportOnDoubles, AFailedOperationsJsonHasResultFalseAndTheError) {
    fake_.installer.answer = false;
    fake_.installer.errors = {{11, "General installer error"}};

    CliResult result =
        Run({"add", "--name", "Sales", "--database", kDatabase, "--json", "--detailed-exitcode"});

    EXPECT_EQ(result.status, 1);
    json report = Parsed(result);
    EXPECT_EQ(report["result"], false);
    EXPECT_EQ(report["changed"], false);
    const json& operation = report["operations"][0];
    EXPECT_EQ(operation["result"], false);
    EXPECT_EQ(operation["outcome"], "failed");
    EXPECT_EQ(operation["attributes"], nullptr);
    EXPECT_THAT(operation["error"].get<std::string>(),
                HasSubstr("the ODBC installer refused to add user DSN 'Sales'"));
    EXPECT_THAT(operation["error"].get<std::string>(), HasSubstr("General installer error"));
    EXPECT_EQ(report["error"], operation["error"]);
    // Standard error says it as without --json.
    EXPECT_THAT(result.err, HasSubstr("refused to add user DSN 'Sales'"));
}

}  // namespace
}  // namespace clitest
