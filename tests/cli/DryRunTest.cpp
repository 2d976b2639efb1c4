// --dry-run: the request that Execute would send, its registry writes and its messages,
// with the password masked; the real registry is read, nothing is written and the
// installer is never called.

#include "CliHarness.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

namespace clitest {
namespace {

using ::testing::HasSubstr;

std::string ExpectedText(const std::string& password, const std::string& systemDbLine) {
    return std::string("request: 1 ODBC_ADD_DSN\n") + "driver: " + kAccessDriver + "\n" +
           "DSN=Sales\n" + "Driver=" + kAccessDriverLibrary + "\n" + "DBQ=" + kDatabase + "\n" +
           "DefaultDir=" + kDatabaseDir + "\n" + "Description=New DSN Description\n" +
           "FIL=MS Access\n" + "UID=Admin\n" + "PWD=" + password + "\n" +
           "ExtendedAnsiSQL=0\nImplicitCommitSync=\nMaxBufferSize=2048\nMaxScanRows=8\n"
           "PageTimeout=5\nReadOnly=0\nExclusive=0\nSafeTransactions=0\nThreads=3\n"
           "UserCommitSync=Yes\n" +
           systemDbLine;
}

TEST_F(CliOnDoubles, DryRunShowsTheRequestAndCallsNoInstaller) {
    CliResult result = Run({"add", "--name", "Sales", "--database", kDatabase, "--dry-run"});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, ExpectedText("", ""));
    // The sample path is nowhere on this machine: the one warning says so.
    EXPECT_EQ(result.err, std::string("dunmere: warning: the database file '") + kDatabase +
                              "' does not exist: the DSN will not open until it does\n");
    EXPECT_TRUE(fake_.installer.calls.empty());
}

TEST_F(CliOnDoubles, DryRunMasksThePasswordAndShowsTheWorkgroupStepWithoutWriting) {
    CliResult result = Run({"add", "--name", "Sales", "--database", kDatabase, "--workgroup",
                            "/d/secured.mdw", "--password-stdin", "--dry-run"},
                           "pw\n");

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              ExpectedText("********", "would write SystemDB=/d/secured.mdw in "
                                        "HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\Sales\n"));
    EXPECT_EQ(result.out.find("pw\n"), std::string::npos);
    EXPECT_TRUE(fake_.installer.calls.empty());
    EXPECT_FALSE(AnyRegistryWrite());
    EXPECT_FALSE(fake_.registry.KeyExists(platform::RootKey::CurrentUser,
                                          "Software\\ODBC\\ODBC.INI\\Sales"));
}

TEST_F(CliOnDoubles, DryRunOfAnExistingDsnLeavesItsValueAlone) {
    fake_.registry.SetValue(platform::RootKey::LocalMachine, "Software\\ODBC\\ODBC.INI\\Sales",
                            "SystemDB", "/d/old.mdw");

    CliResult result = Run({"config", "--system", "--name", "Sales", "--database", kDatabase,
                            "--workgroup", "/d/new.mdw", "--dry-run"});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("request: 5 ODBC_CONFIG_SYS_DSN\n"));
    EXPECT_THAT(result.out,
                HasSubstr(std::string("would write SystemDB=/d/new.mdw in "
                                      "HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBC.INI\\Sales") +
                          kMachineView + "\n"));
    EXPECT_EQ(fake_.registry.Value(platform::RootKey::LocalMachine,
                                   "Software\\ODBC\\ODBC.INI\\Sales", "SystemDB"),
              "/d/old.mdw");
    EXPECT_TRUE(fake_.installer.calls.empty());
}

TEST_F(CliOnDoubles, DryRunOfRemoveShowsTheOnePair) {
    CliResult result = Run({"remove", "--default", "--name", "Sales", "--dry-run"});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, std::string("request: 7 ODBC_REMOVE_DEFAULT_DSN\ndriver: ") +
                              kAccessDriver + "\nDSN=Sales\n");
}

TEST_F(CliOnDoubles, DryRunAsJson) {
    CliResult result = Run({"add", "--name", "Sales", "--database", kDatabase, "--workgroup",
                            "/d/secured.mdw", "--password-stdin", "--dry-run", "--json"},
                           "pw\n");

    ASSERT_EQ(result.status, 0) << result.err;
    nlohmann::json json = nlohmann::json::parse(result.out);
    ASSERT_EQ(json["requests"].size(), 1u);
    const nlohmann::json& request = json["requests"][0];
    EXPECT_EQ(request["request"], 1);
    EXPECT_EQ(request["name"], "ODBC_ADD_DSN");
    EXPECT_EQ(request["driver"], kAccessDriver);
    ASSERT_EQ(request["attributes"].size(), 18u);
    EXPECT_EQ(request["attributes"][0], nlohmann::json({{"key", "DSN"}, {"value", "Sales"}}));
    EXPECT_EQ(request["attributes"][1]["value"], kAccessDriverLibrary);
    EXPECT_EQ(request["attributes"][7], nlohmann::json({{"key", "PWD"}, {"value", "********"}}));
    EXPECT_EQ(request["attributes"][17], nlohmann::json({{"key", "UserCommitSync"}, {"value", "Yes"}}));
    EXPECT_EQ(json["registryWrites"],
              nlohmann::json::parse(R"([{"root":"HKEY_CURRENT_USER",
                                        "key":"Software\\ODBC\\ODBC.INI\\Sales",
                                        "name":"SystemDB","value":"/d/secured.mdw"}])"));
    EXPECT_EQ(json["messages"], nlohmann::json::array());
    EXPECT_EQ(json["result"], true);
    EXPECT_TRUE(fake_.installer.calls.empty());
}

TEST_F(CliOnDoubles, JsonOfBytesThatAreNoUtf8StillComesOutAsUtf8) {
    CliResult result = Run({"add", "--name", "Sales", "--database", kDatabase, "--description",
                            "Caf\xE9 \xFF\xFE", "--dry-run", "--json"});

    ASSERT_EQ(result.status, 0) << result.err;
    nlohmann::json json = nlohmann::json::parse(result.out);  // throws on malformed UTF-8
    std::string description = json["requests"][0]["attributes"][4]["value"];
    EXPECT_EQ(description.rfind("Caf", 0), 0u);
#ifndef _WIN32
    // Linux takes the bytes as UTF-8 and puts U+FFFD for each that is not.
    EXPECT_EQ(description, "Caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD");
#endif
}

TEST_F(CliOnDoubles, DryRunOfAFormNamesEachComponent) {
    ScratchFolder folder;
    std::string file = folder.Write("setup.dfm",
                                    "object AccessDSNCreator1: TAccessDSNCreator\n"
                                    "  Action = REMOVE_DSN\n  DSNNameOrAlias = 'Old'\nend\n")
                           .string();

    CliResult text = Run({"run", file, "--dry-run"});
    CliResult json = Run({"run", file, "--dry-run", "--json"});

    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, std::string("component: AccessDSNCreator1\nrequest: 3 ODBC_REMOVE_DSN\n"
                                    "driver: ") + kAccessDriver + "\nDSN=Old\n");
    ASSERT_EQ(json.status, 0) << json.err;
    nlohmann::json parsed = nlohmann::json::parse(json.out);
    ASSERT_EQ(parsed["components"].size(), 1u);
    EXPECT_EQ(parsed["components"][0]["component"], "AccessDSNCreator1");
    EXPECT_EQ(parsed["components"][0]["requests"][0]["request"], 3);
    EXPECT_TRUE(fake_.installer.calls.empty());
}

}  // namespace
}  // namespace clitest
