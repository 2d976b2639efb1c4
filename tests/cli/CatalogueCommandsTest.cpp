// drivers and list: the catalogue with each driver's registration as the registry holds it,
// and the data sources as the platform lists them.

#include "CliHarness.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

namespace clitest {
namespace {

using ::testing::ElementsAre;

TEST_F(CliOnDoubles, DriversShowsTheSixRowsWithTheirRegistration) {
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
    ASSERT_EQ(lines.size(), 8u + loads + 5u * 3u) << result.out;
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 8),
                ElementsAre("1 Microsoft Access Driver (*.mdb)", "  FIL=MS Access",
                            std::string("  Driver=") + kAccessDriverLibrary,
                            std::string("  Setup=") + kAccessSetupLibrary, "  DriverODBCVer=02.50",
                            "  DSN=", "  FileExtns=*.mdb", "  UID="));
#ifndef _WIN32
    EXPECT_EQ(lines[8], std::string("  the installer loads the setup library of Setup: ") + kAccessSetupLibrary);
#endif
    lines.erase(lines.begin() + 8, lines.begin() + 8 + static_cast<std::ptrdiff_t>(loads));
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 8, lines.begin() + 11),
                ElementsAre("2 Microsoft Excel Driver (*.xls)", "  FIL=Excel 97-2000",
                            "  not registered"));
    EXPECT_EQ(lines[11], "3 Microsoft Text Driver (*.txt, *.csv)");
    EXPECT_EQ(lines[12], "  FIL=");
    EXPECT_EQ(lines[20], "6 Microsoft Visual FoxPro Driver (*.dbf)");
    EXPECT_EQ(lines[21], "  FIL=FoxPro Tables");
    EXPECT_EQ(lines[22], "  not registered");
}

TEST_F(CliOnDoubles, DriversAsJson) {
    fake_.registry.SetValue(platform::RootKey::LocalMachine,
                            "Software\\ODBC\\ODBCINST.INI\\Microsoft dBase Driver (*.dbf)", "DSN",
                            std::string(150, 'd'));

    CliResult result = Run({"drivers", "--json"});

    ASSERT_EQ(result.status, 0) << result.err;
    nlohmann::json json = nlohmann::json::parse(result.out);
    ASSERT_EQ(json.size(), 6u);
    EXPECT_EQ(json[0]["number"], 1);
    EXPECT_EQ(json[0]["description"], kAccessDriver);
    EXPECT_EQ(json[0]["fileType"], "MS Access");
    EXPECT_EQ(json[0]["registration"],
              nlohmann::json({{"Driver", kAccessDriverLibrary}, {"Setup", kAccessSetupLibrary},
                              {"DriverODBCVer", "02.50"}, {"DSN", ""}, {"FileExtns", "*.mdb"},
                              {"UID", ""}}));
    EXPECT_EQ(json[0]["registered"], true);
    EXPECT_EQ(json[1]["registered"], false);
    EXPECT_EQ(json[4]["registered"], true);  // a key that holds only a DSN value
    EXPECT_EQ(json[2]["fileType"], "");
    // As GetODBCInfo reads it: cut to its capacity.
    EXPECT_EQ(json[4]["registration"]["DSN"], std::string(100, 'd'));
    EXPECT_EQ(json[5]["description"], "Microsoft Visual FoxPro Driver (*.dbf)");
}

TEST_F(CliOnDoubles, ListShowsUserThenSystemDataSourcesWithTheirDrivers) {
    dataSources_.user = {{"Sales", kAccessDriver}, {"Budget", "Microsoft Excel Driver (*.xls)"}};
    dataSources_.system = {{"Stock", kAccessDriver}};

    CliResult text = Run({"list"});
    CliResult json = Run({"list", "--json"});

    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, std::string("user\tSales\t") + kAccessDriver +
                            "\nuser\tBudget\tMicrosoft Excel Driver (*.xls)\nsystem\tStock\t" +
                            kAccessDriver + "\n");
    ASSERT_EQ(json.status, 0) << json.err;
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
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json({{"user", nlohmann::json::array()}, {"system", nlohmann::json::array()}}));
}

}  // namespace
}  // namespace clitest
