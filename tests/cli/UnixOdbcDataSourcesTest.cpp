// The data source list's unixODBC backend on real DSN files.

#include "UnixOdbcSandbox.h"

#include <platform/Binding.h>

#include <odbcinst.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace clitest {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Pairs can be compared and printed by gtest as whole lists, so the tests check the order of the
// entries as well.
Entries AsPairs(const std::vector<platform::DataSourceEntry>& entries) {
    Entries pairs;
    for (const platform::DataSourceEntry& entry : entries) pairs.emplace_back(entry.name, entry.driver);
    return pairs;
}

TEST(UnixOdbcDataSources, ListsEachStoreWithItsDriversAndPutsTheConfigModeBack) {
    linuxtest::UnixOdbcSandbox sandbox;
    // Sales stands in the index and has a section, yet is expected once. Raw has a section but no
    // index line, and its key is in lower case. NoDriver is listed with an empty driver.
    std::ofstream(sandbox.UserDsnFile()) << "[ODBC Data Sources]\n"
                                            "Sales=Microsoft Access Driver (*.mdb)\n\n"
                                            "[Sales]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ=/d/s.mdb\n\n"
                                            "[Raw]\ndriver=/usr/lib/libother.so\n\n"
                                            "[NoDriver]\nDescription=none given\n";
    std::ofstream(sandbox.SystemDsnFile()) << "[Stock]\nDriver=Microsoft Excel Driver (*.xls)\n";
    // This differs from unixODBC's default, ODBC_BOTH_DSN. A listing that went back to the
    // default, instead of to the mode it found, would fail the last check.
    linuxtest::SetConfigMode(ODBC_SYSTEM_DSN);

    platform::IDataSourceList& list = *platform::Native().dataSources;

    EXPECT_EQ(AsPairs(list.UserDataSources()),
              (Entries{{"Sales", "Microsoft Access Driver (*.mdb)"},
                       {"Raw", "/usr/lib/libother.so"},
                       {"NoDriver", ""}}));
    EXPECT_EQ(AsPairs(list.SystemDataSources()),
              (Entries{{"Stock", "Microsoft Excel Driver (*.xls)"}}));
    EXPECT_EQ(linuxtest::ConfigMode(), ODBC_SYSTEM_DSN);
}

TEST(UnixOdbcDataSources, NoFilesMeanNoDataSources) {
    // The test writes nothing into the sandbox, so both stores are read without their files.
    linuxtest::UnixOdbcSandbox sandbox;
    platform::IDataSourceList& list = *platform::Native().dataSources;

    EXPECT_TRUE(list.UserDataSources().empty());
    EXPECT_TRUE(list.SystemDataSources().empty());
    // Listing only reads: it makes no file.
    EXPECT_FALSE(std::filesystem::exists(sandbox.UserDsnFile()));
    EXPECT_FALSE(std::filesystem::exists(sandbox.SystemDsnFile()));
}

}  // namespace
}  // namespace clitest
