// drivers and list: the catalogue with each driver's registration as the registry holds it,
// and the data sources as the platform lists them.

#include "CliHarness.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

namespace clitest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The registration as its key stores it: the keys that are there (UsageCount among them),
// none that are not (DSN and UID belong to a request, not to a registration).
TEST_F(CliOnDoubles, DriversShowsTheSixRowsWithTheirRegistration) {
    fake_.registry.SetValue(platform::RootKey::LocalMachine, kAccessDriverKey, "UsageCount", "2");

    CliResult result = Run({"drivers"});

    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> lines = Lines(result.out);
    // A registered driver with its Setup; one without a registration says so, instead of a
    // row of empty values that looks like a registration.
#ifdef _WIN32
    const std::size_t loads = 0;
#else
    // and which of the setup libraries unixODBC loads
    const std::size_t loads = 1;
#endif
    ASSERT_EQ(lines.size(), 7u + loads + 5u * 3u) << result.out;
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 7),
                ElementsAre("1 Microsoft Access Driver (*.mdb)", "  FIL=MS Access",
                            std::string("  Driver=") + kAccessDriverLibrary, "  DriverODBCVer=02.50",
                            "  FileExtns=*.mdb", std::string("  Setup=") + kAccessSetupLibrary,
                            "  UsageCount=2"));
#ifndef _WIN32
    EXPECT_EQ(lines[7], std::string("  the installer loads the setup library of Setup: ") + kAccessSetupLibrary);
#endif
    lines.erase(lines.begin() + 7, lines.begin() + 7 + static_cast<std::ptrdiff_t>(loads));
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 7, lines.begin() + 10),
                ElementsAre("2 Microsoft Excel Driver (*.xls)", "  FIL=Excel 97-2000",
                            "  not registered"));
    EXPECT_EQ(lines[10], "3 Microsoft Text Driver (*.txt, *.csv)");
    EXPECT_EQ(lines[11], "  FIL=");
    EXPECT_EQ(lines[19], "6 Microsoft Visual FoxPro Driver (*.dbf)");
    EXPECT_EQ(lines[20], "  FIL=FoxPro Tables");
    EXPECT_EQ(lines[21], "  not registered");
    EXPECT_THAT(result.out, Not(HasSubstr("  DSN=")));
    EXPECT_THAT(result.out, Not(HasSubstr("  UID=")));
}

TEST_F(CliOnDoubles, DriversAsJson) {
    fake_.registry.SetValue(platform::RootKey::LocalMachine,
                            "Software\\ODBC\\ODBCINST.INI\\Microsoft dBase Driver (*.dbf)", "Odd",
                            std::string(150, 'd'));

    CliResult result = Run({"drivers", "--json"});

    ASSERT_EQ(result.status, 0) << result.err;
    nlohmann::json json = nlohmann::json::parse(result.out);
    ASSERT_EQ(json.size(), 6u);
    EXPECT_EQ(json[0]["number"], 1);
    EXPECT_EQ(json[0]["description"], kAccessDriver);
    EXPECT_EQ(json[0]["fileType"], "MS Access");
    EXPECT_EQ(json[0]["registration"],
              nlohmann::json({{"Driver", kAccessDriverLibrary}, {"DriverODBCVer", "02.50"},
                              {"FileExtns", "*.mdb"}, {"Setup", kAccessSetupLibrary}}));
    EXPECT_EQ(json[0]["registered"], true);
    EXPECT_EQ(json[1]["registered"], false);
    EXPECT_EQ(json[1]["registration"], nlohmann::json::object());
    EXPECT_EQ(json[4]["registered"], true);  // a key that holds only a value of its own
    EXPECT_EQ(json[2]["fileType"], "");
    // As the key stores it, whole.
    EXPECT_EQ(json[4]["registration"], nlohmann::json({{"Odd", std::string(150, 'd')}}));
    EXPECT_EQ(json[5]["description"], "Microsoft Visual FoxPro Driver (*.dbf)");
}

// GetODBCInfo keeps 127 characters of the Driver value: the row says that it is cut, and the
// JSON gives the registered length.
TEST_F(CliOnDoubles, DriversSayWhenTheRegisteredDriverPathIsCut) {
    const std::string longPath = "/opt/" + std::string(140, 'p') + "/libmdb.so";
    fake_.registry.SetValue(platform::RootKey::LocalMachine,
                            "Software\\ODBC\\ODBCINST.INI\\Microsoft Excel Driver (*.xls)",
                            "Driver", longPath);

    CliResult text = Run({"drivers"});
    CliResult json = Run({"drivers", "--json"});

    ASSERT_EQ(text.status, 0) << text.err;
    std::vector<std::string> lines = Lines(text.out);
    auto excel = std::find(lines.begin(), lines.end(), "2 Microsoft Excel Driver (*.xls)");
    ASSERT_NE(excel, lines.end()) << text.out;
    auto text3 = std::find(excel, lines.end(), "3 Microsoft Text Driver (*.txt, *.csv)");
    // The registration as stored, then the word that a DSN would get less of it.
    auto driver = std::find(excel, text3, "  Driver=" + longPath);
    ASSERT_NE(driver, text3) << text.out;
    EXPECT_NE(std::find(excel, text3,
                        "  (cut: the registered Driver is " + std::to_string(longPath.size()) +
                            " characters long; a DSN's Driver takes the first 127)"),
              text3)
        << text.out;
    // An Access path that fits says nothing of the kind.
    EXPECT_EQ(std::count_if(lines.begin(), excel,
                            [](const std::string& line) { return line.rfind("  (cut:", 0) == 0; }),
              0)
        << text.out;
    ASSERT_EQ(json.status, 0) << json.err;
    nlohmann::json rows = nlohmann::json::parse(json.out);
    EXPECT_EQ(rows[1]["driverLength"], longPath.size());
    EXPECT_EQ(rows[1]["registration"]["Driver"], longPath);
}

TEST_F(CliOnDoubles, ListShowsUserThenSystemDataSourcesWithTheirDrivers) {
    // Budget is placed after Sales on purpose of order: sorted output would swap them and fail the
    // comparison below.
    dataSources_.user = {{"Sales", kAccessDriver}, {"Budget", "Microsoft Excel Driver (*.xls)"}};
    dataSources_.system = {{"Stock", kAccessDriver}};

    CliResult text = Run({"list"});
    CliResult json = Run({"list", "--json"});

    ASSERT_EQ(text.status, 0) << text.err;
    // One line per source with scope, name and driver separated by tabs, and no heading.
    EXPECT_EQ(text.out, std::string("user\tSales\t") + kAccessDriver +
                            "\nuser\tBudget\tMicrosoft Excel Driver (*.xls)\nsystem\tStock\t" +
                            kAccessDriver + "\n");
    ASSERT_EQ(json.status, 0) << json.err;
    // Compared after parsing, so spacing and key order are free. The extra braces around the
    // system entry keep it a list of one object.
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json({{"user",
                               {{{"name", "Sales"}, {"driver", kAccessDriver}},
                                {{"name", "Budget"}, {"driver", "Microsoft Excel Driver (*.xls)"}}}},
                              {"system", {{{"name", "Stock"}, {"driver", kAccessDriver}}}}}));
}

TEST_F(CliOnDoubles, ListOfNothingIsEmpty) {
    CliResult text = Run({"list"});
    CliResult json = Run({"list", "--json"});

    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "");
    // Both keys must be there with empty arrays. They are spelled json::array() because
    // nlohmann::json reads empty braces as null.
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json({{"user", nlohmann::json::array()}, {"system", nlohmann::json::array()}}));
}

}  // namespace
}  // namespace clitest
