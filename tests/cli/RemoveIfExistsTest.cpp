// remove --if-exists: a DSN that is not there, in the scope asked for, is success and left
// unchanged, real or dry, with no request sent; a DSN that is there is removed as without it;
// what remove refuses (another driver's DSN, a name that is no DSN's) it still refuses.

#include "CliHarness.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

namespace clitest {
namespace {

using platform::DsnScope;
using ::testing::HasSubstr;

struct IfExistsCase {
    const char* name;
    std::vector<std::string> arguments;  // after "remove"; --if-exists is added
    int status;
    std::string out;  // the whole of standard output
    bool sent;        // whether a request reaches the installer
};

class RemoveIfExists : public CliOnDoubles, public ::testing::WithParamInterface<IfExistsCase> {
protected:
    RemoveIfExists() {
        StoreDsn(DsnScope::User, "Sales", {{"DBQ", kDatabase}});
        StoreDsn(DsnScope::System, "Stock", {{"DBQ", kDatabase}});
    }
};

TEST_P(RemoveIfExists, AbsentIsUnchangedAndPresentIsRemoved) {
    const IfExistsCase& c = GetParam();
    std::vector<std::string> arguments{"remove"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    arguments.push_back("--if-exists");

    CliResult result = Run(arguments);

    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(fake_.installer.calls.size(), c.sent ? 1u : 0u);
    if (!c.sent) {
        EXPECT_FALSE(AnyRegistryWrite());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveIfExists,
    ::testing::Values(
        IfExistsCase{"AbsentUserDsn",
                     {"--name", "Ghost"},
                     0,
                     "dunmere: unchanged user DSN 'Ghost' (there is none)\n",
                     false},
        IfExistsCase{"AbsentSystemDsn",
                     {"--name", "Ghost", "--system"},
                     0,
                     "dunmere: unchanged system DSN 'Ghost' (there is none)\n",
                     false},
        IfExistsCase{"OnlyASystemDsnOfThatName",
                     {"--name", "Stock"},
                     0,
                     "dunmere: unchanged user DSN 'Stock' (there is none; there is a system DSN "
                     "of that name, which --system removes)\n",
                     false},
        IfExistsCase{"OnlyAUserDsnOfThatName",
                     {"--name", "Sales", "--system"},
                     0,
                     "dunmere: unchanged system DSN 'Sales' (there is none; there is a user DSN "
                     "of that name, which remove without --system removes)\n",
                     false},
        IfExistsCase{"AbsentInADryRun",
                     {"--name", "Ghost", "--dry-run"},
                     0,
                     "dunmere: would leave user DSN 'Ghost' unchanged (there is none)\n",
                     false},
        IfExistsCase{"AbsentDefaultDataSource",
                     {"--default"},
                     0,
                     "dunmere: unchanged default data source (there is none)\n",
                     false},
        IfExistsCase{"PresentIsRemoved",
                     {"--name", "Sales"},
                     0,
                     "dunmere: removed user DSN 'Sales'\n",
                     true},
        IfExistsCase{"TheIndexIsNoDsn", {"--name", "ODBC Data Sources"}, 2, "", false},
        IfExistsCase{"AnEmptyName", {"--name", ""}, 2, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliOnDoubles, RemoveIfExistsOfAnotherDriversDsnIsStillRefused) {
    // As the store and the registry hold a DSN of the PostgreSQL driver.
    dsns_.stored[{DsnScope::User, "Pg"}] = {{"Driver", "PostgreSQL Unicode"}};
    fake_.registry.SetValue(platform::RootKey::CurrentUser, "Software\\ODBC\\ODBC.INI\\Pg",
                            "Driver", "PostgreSQL Unicode");

    CliResult result = Run({"remove", "--name", "Pg", "--if-exists", "--dry-run"});

    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out, HasSubstr("belongs to the driver \"PostgreSQL Unicode\""));
    EXPECT_TRUE(fake_.installer.calls.empty());
}

TEST_F(CliOnDoubles, RemoveIfExistsAsJsonIsAReportWithoutARequest) {
    CliResult result = Run({"remove", "--name", "Ghost", "--if-exists", "--dry-run", "--json"});

    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json report = nlohmann::json::parse(result.out);
    EXPECT_EQ(report["result"], true);
    EXPECT_TRUE(report["requests"].empty());
    EXPECT_EQ(
        report["messages"],
        nlohmann::json::array({"dunmere: would leave user DSN 'Ghost' unchanged (there is none)"}));
}

// --if-exists belongs to remove: elsewhere it is a usage error that says whose it is.
TEST_F(CliOnDoubles, IfExistsOnAnotherCommandIsAUsageErrorNamingRemove) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"add", "--name", "Sales", "--database", kDatabase,
                                   "--if-exists"},
          std::vector<std::string>{"config", "--name", "Sales", "--if-exists"},
          std::vector<std::string>{"run", "f.dfm", "--if-exists"}}) {
        CliResult result = Run(arguments);
        EXPECT_EQ(result.status, 2) << arguments.front();
        EXPECT_THAT(result.err, HasSubstr("--if-exists is an option of dunmere remove only"));
        EXPECT_TRUE(fake_.installer.calls.empty());
    }
}

}  // namespace
}  // namespace clitest
