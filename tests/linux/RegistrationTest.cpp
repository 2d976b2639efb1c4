// Registering the Access driver through the installer API: one registration however
// often, removal whatever the usage count, bad paths refused with nothing written.

#include "UnixOdbcSandbox.h"

#include <AccessDriverRegistration.h>

#include <odbcinst.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace linuxtest {
namespace {

namespace fs = std::filesystem;
using drivers::access::InstallAccessDriver;
using drivers::access::IsAccessDriverInstalled;
using drivers::access::RemoveAccessDriver;

// Counts instead of looking for presence, so that a test can tell one registration from a doubled
// one.
long AccessSections() {
    std::vector<std::string> sections = DriverSections();
    return std::count(sections.begin(), sections.end(), std::string(kAccessDriver));
}

using RegistrationTest = UnixOdbcSandboxTest;  // registered once already

// SetUp has already installed the driver, so this test only reads what that one call wrote.
TEST_F(RegistrationTest, RegistersTheDriverWithItsValues) {
    EXPECT_EQ(AccessSections(), 1);
    EXPECT_EQ(DriverValue(kAccessDriver, "Driver"), MdbToolsDriver());
    EXPECT_EQ(DriverValue(kAccessDriver, "Setup"), AccessSetupLibrary());
    EXPECT_EQ(DriverValue(kAccessDriver, "DriverODBCVer"), "02.50");
    EXPECT_EQ(DriverValue(kAccessDriver, "FileExtns"), "*.mdb");
    EXPECT_EQ(DriverValue(kAccessDriver, "UsageCount"), "1");
}

TEST_F(RegistrationTest, InstallingAgainLeavesOneRegistration) {
    std::string error;
    // With the install from SetUp this makes four in a row, yet the usage count below must still
    // be 1.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(InstallAccessDriver({MdbToolsDriver(), AccessSetupLibrary()}, error)) << error;

    EXPECT_EQ(AccessSections(), 1);
    EXPECT_EQ(DriverValue(kAccessDriver, "UsageCount"), "1");
    EXPECT_EQ(DriverValue(kAccessDriver, "Setup"), AccessSetupLibrary());
}

TEST_F(RegistrationTest, InstallingWithAnotherSetupLibraryReplacesTheRegistration) {
    // The copy has the same bytes as the build's library, so the path is what tells the old
    // registration from the new one. It lies in the sandbox folder and goes with it.
    fs::path moved = Sandbox().Dir() / "lib" / "libdunmereaccessS.so";
    fs::create_directories(moved.parent_path());
    fs::copy_file(AccessSetupLibrary(), moved);
    std::string error;

    ASSERT_TRUE(InstallAccessDriver({MdbToolsDriver(), moved.string()}, error)) << error;

    EXPECT_EQ(AccessSections(), 1);
    EXPECT_EQ(DriverValue(kAccessDriver, "Setup"), moved.string());
    EXPECT_EQ(DriverValue(kAccessDriver, "UsageCount"), "1");
}

// Counted down as unixODBC's installer counts: the registration goes when no installer that
// counted it up is left.
TEST_F(RegistrationTest, RemoveCountsDownAndTakesTheRegistrationAwayAtZero) {
    // Another installer counted the driver up twice more.
    std::string list = AttributeList({kAccessDriver, "Driver=" + MdbToolsDriver(),
                                      "Setup=" + AccessSetupLibrary()});
    for (int i = 0; i < 2; ++i) {
        char path[512];
        WORD length = 0;
        DWORD usage = 0;
        ASSERT_TRUE(SQLInstallDriverEx(list.c_str(), nullptr, path, sizeof path, &length,
                                       ODBC_INSTALL_COMPLETE, &usage));
    }
    ASSERT_EQ(DriverValue(kAccessDriver, "UsageCount"), "3");
    std::string error;

    ASSERT_EQ(RemoveAccessDriver(error), drivers::access::RemoveOutcome::CountedDown) << error;
    EXPECT_EQ(DriverValue(kAccessDriver, "UsageCount"), "2");
    ASSERT_EQ(RemoveAccessDriver(error), drivers::access::RemoveOutcome::CountedDown) << error;
    EXPECT_EQ(DriverValue(kAccessDriver, "UsageCount"), "1");
    EXPECT_EQ(AccessSections(), 1);
    ASSERT_EQ(RemoveAccessDriver(error), drivers::access::RemoveOutcome::Removed) << error;

    EXPECT_EQ(AccessSections(), 0);
    EXPECT_FALSE(IsAccessDriverInstalled());
}

TEST_F(RegistrationTest, RemovingAMissingDriverSucceeds) {
    std::string error;
    ASSERT_EQ(RemoveAccessDriver(error), drivers::access::RemoveOutcome::Removed) << error;
    IniSnapshot before = Snapshot(Sandbox());

    EXPECT_EQ(RemoveAccessDriver(error), drivers::access::RemoveOutcome::NotRegistered) << error;
    EXPECT_EQ(Snapshot(Sandbox()), before);
}

TEST_F(RegistrationTest, RemoveKeepsTheOtherDriversAndTheDsns) {
    std::string other = AttributeList({"MDBTools", "Driver=" + MdbToolsDriver()});
    char path[512];
    WORD length = 0;
    DWORD usage = 0;
    ASSERT_TRUE(SQLInstallDriverEx(other.c_str(), nullptr, path, sizeof path, &length,
                                   ODBC_INSTALL_COMPLETE, &usage));
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver,
                                 AttributeList({"DSN=Kept", "DBQ=/data/k.mdb"})));
    std::string error;

    ASSERT_EQ(RemoveAccessDriver(error), drivers::access::RemoveOutcome::Removed) << error;

    std::vector<std::string> sections = DriverSections();
    EXPECT_NE(std::find(sections.begin(), sections.end(), "MDBTools"), sections.end());
    EXPECT_TRUE(HasSection(DsnStore::User, "Kept"));
}

// One path is bad in each case; the flag for the other one picks the build's real file. A path
// whose flag is true is ignored, which is why it is left blank in the table.
struct BadPathCase {
    const char* name;
    bool useDefaultDriver;
    std::string driver;
    bool useDefaultSetup;
    std::string setup;
};

// Not based on UnixOdbcSandboxTest, whose SetUp registers the driver: the test builds its own
// sandbox to start with no INI files.
class RegistrationBadPathTest : public ::testing::TestWithParam<BadPathCase> {};

TEST_P(RegistrationBadPathTest, IsRefusedWithAReasonAndNothingWritten) {
    UnixOdbcSandbox sandbox;
    const BadPathCase& c = GetParam();
    drivers::access::AccessDriverPaths paths{c.useDefaultDriver ? MdbToolsDriver() : c.driver,
                                             c.useDefaultSetup ? AccessSetupLibrary() : c.setup};
    std::string error;

    EXPECT_FALSE(InstallAccessDriver(paths, error));

    // The caller gets a reason as well as the false result.
    EXPECT_FALSE(error.empty());
    // Paths have to be checked before the first write, since a section added and then taken back
    // could leave a file behind.
    EXPECT_EQ(Snapshot(sandbox), IniSnapshot{});
    EXPECT_FALSE(IsAccessDriverInstalled());
}

// A line break inside a value would end its line in the INI file, and the rest, "[Evil]", would
// read as a section of its own. The relative path is refused although it carries the library's
// proper name.
INSTANTIATE_TEST_SUITE_P(
    Paths, RegistrationBadPathTest,
    ::testing::Values(
        BadPathCase{"MissingDriver", false, "/nonexistent/libmdbodbc.so", true, ""},
        BadPathCase{"EmptyDriver", false, "", true, ""},
        BadPathCase{"MissingSetup", true, "", false, "/nonexistent/libdunmereaccessS.so"},
        BadPathCase{"RelativeSetup", true, "", false, "libdunmereaccessS.so"},
        BadPathCase{"SetupWithLineBreak", true, "", false, "/tmp/x.so\n[Evil]"},
        BadPathCase{"EmptySetup", true, "", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace linuxtest
