// A driver's registration read from Wine's registry, each value cut to its field.

#include "AccessDriverRegistration.h"
#include "DsnFixture.h"
#include "RawRegistry.h"

#include <dsn/AccessDSNCodeUnit.h>

#include <windows.h>

#include <gtest/gtest.h>

namespace AD = AccessDSNCodeUnit;

namespace win32test {
namespace {

constexpr const char* kTestDriver = "Dunmere Test Driver";

TEST(DriverInfo, ReadsEachValueCutToItsField) {
    // Longer than the 127 characters that the Driver field keeps: the cut leaves "C:\" and 124 of
    // the d's, losing the extension. DSN is likewise cut from 150 characters to 100. An overlong
    // value is shortened, not refused.
    const std::string driver = "C:\\" + std::string(126, 'd') + ".dll";  // 130 characters
    const std::string dsn(150, 's');
    DriverRegistration registration(kTestDriver, {{"Driver", driver},
                                                  {"DriverODBCVer", "03.51"},
                                                  {"DSN", dsn},
                                                  {"FileExtns", "*.mdb,*.accdb,*.mde,*.mda"},
                                                  {"UID", "admin"}});
    AD::TODBCDriverInfo info = AD::GetODBCInfo(kTestDriver);
    EXPECT_EQ(info.Driver.View(), driver.substr(0, 127));
    EXPECT_EQ(info.DriverODBCVer.View(), "03.51");
    EXPECT_EQ(info.DSN.View(), dsn.substr(0, 100));
    EXPECT_EQ(info.FileExtns.View(), "*.mdb,*.accdb,*.mde,");  // 20 of 25
    EXPECT_EQ(info.UID.View(), "admin");
}

TEST(DriverInfo, AMissingValueLeavesOnlyItsFieldEmpty) {
    // Values are left out between two that are present, so a missing one must neither stop the
    // later reads nor shift them into the wrong field.
    DriverRegistration registration(kTestDriver, {{"Driver", "C:\\x.dll"}, {"UID", "u"}});
    AD::TODBCDriverInfo info = AD::GetODBCInfo(kTestDriver);
    EXPECT_EQ(info.Driver.View(), "C:\\x.dll");
    EXPECT_TRUE(info.DriverODBCVer.empty());
    EXPECT_TRUE(info.DSN.empty());
    EXPECT_TRUE(info.FileExtns.empty());
    EXPECT_EQ(info.UID.View(), "u");
}

TEST(DriverInfo, TheAccessDriverAsTheTestsRegisterIt) {
    AccessDriverRegistration registration;
    AD::TODBCDriverInfo info = AD::GetODBCInfo(kAccessDriver);
    // Compares with the uncut path, so the test programs must lie in a directory that keeps the
    // library's path within the field's 127 characters.
    EXPECT_EQ(info.Driver.View(), SetupLibraryPath());
    EXPECT_EQ(info.DriverODBCVer.View(), "02.50");
    EXPECT_EQ(info.FileExtns.View(), "*.mdb");
}

struct DriverName {
    const char* label;
    std::string name;
};

class UnregisteredDriver : public ::testing::TestWithParam<DriverName> {};

TEST_P(UnregisteredDriver, GivesFiveEmptyFieldsAndCreatesNoKey) {
    Snapshot before = TakeSnapshot(RootKey::LocalMachine, kOdbcInstIni);
    AD::TODBCDriverInfo info = AD::GetODBCInfo(GetParam().name);
    EXPECT_TRUE(info.Driver.empty());
    EXPECT_TRUE(info.DriverODBCVer.empty());
    EXPECT_TRUE(info.DSN.empty());
    EXPECT_TRUE(info.FileExtns.empty());
    EXPECT_TRUE(info.UID.empty());
    EXPECT_EQ(TakeSnapshot(RootKey::LocalMachine, kOdbcInstIni), before);
}

INSTANTIATE_TEST_SUITE_P(Names, UnregisteredDriver,
                         ::testing::Values(DriverName{"NoSuchDriver", "Dunmere No Such Driver"},
                                           DriverName{"EmptyName", ""},
                                           DriverName{"KnownDriverNotInThePrefix",
                                                      "Microsoft Text Driver (*.txt, *.csv)"}),
                         [](const auto& info) { return std::string(info.param.label); });

// An error of the registry layer passes through the DSN services to their caller.
class NonStringDriverValue : public DsnFixture {
protected:
    // The base fixture has registered the driver by the time this body runs, so this replaces its
    // Driver string with a four-byte number. The key is deleted with the registration, so nothing
    // needs restoring.
    NonStringDriverValue() {
        SetRaw(RootKey::LocalMachine, driver_.Key(), "Driver", REG_DWORD, std::string(4, '\1'));
    }
};

// A value of the wrong type is an error, whereas a missing value gives an empty field.
TEST_F(NonStringDriverValue, RaisesERegistryExceptionToTheCaller) {
    EXPECT_THROW(AD::GetODBCInfo(kAccessDriver), platform::ERegistryException);
}

// CreateDSN depends on the driver's registration and must let the error out before it sends a
// request. The fixture removed the DSN beforehand, so a key found here could only come from this
// call.
TEST_F(NonStringDriverValue, StopsCreateDSNBeforeTheInstallerIsCalled) {
    EXPECT_THROW(AD::CreateDSN(1, 1, kDsn, "", "C:\\a.mdb", "", "", "", "", ""),
                 platform::ERegistryException);
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, DsnKey(kDsn)));
}

}  // namespace
}  // namespace win32test
