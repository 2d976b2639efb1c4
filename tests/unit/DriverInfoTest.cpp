#include <dsn/AccessDSNCodeUnit.h>

#include <platform/testing/FakePlatform.h>

#include <gtest/gtest.h>

namespace {

using AccessDSNCodeUnit::GetODBCInfo;
using platform::RootKey;
using platform::testing::FakePlatform;
using platform::testing::RegistryOpKind;

const std::string kAccessKey = "Software\\ODBC\\ODBCINST.INI\\Microsoft Access Driver (*.mdb)";

class DriverInfo : public ::testing::Test {
protected:
    // GetODBCInfo takes no registry argument, so the fake must be alive while it runs. Each test
    // gets a fresh one with an empty log.
    FakePlatform fake;
};

TEST_F(DriverInfo, ReadsTheFiveValuesOfARegisteredDriver) {
    // DSN is the one value left unset on purpose.
    fake.registry.SetValue(RootKey::LocalMachine, kAccessKey, "Driver", "C:\\WINDOWS\\odbcjt32.dll");
    fake.registry.SetValue(RootKey::LocalMachine, kAccessKey, "DriverODBCVer", "02.50");
    fake.registry.SetValue(RootKey::LocalMachine, kAccessKey, "FileExtns", "*.mdb");
    fake.registry.SetValue(RootKey::LocalMachine, kAccessKey, "UID", "Admin");

    auto info = GetODBCInfo("Microsoft Access Driver (*.mdb)");

    EXPECT_EQ(info.Driver, "C:\\WINDOWS\\odbcjt32.dll");
    EXPECT_EQ(info.DriverODBCVer, "02.50");
    EXPECT_EQ(info.DSN, "");  // one value missing leaves only its field empty
    EXPECT_EQ(info.FileExtns, "*.mdb");
    EXPECT_EQ(info.UID, "Admin");

    auto opens = fake.registry.OperationsOf(RegistryOpKind::OpenKeyReadOnly);
    ASSERT_EQ(opens.size(), 1u);
    // The key is opened with a backslash on both sides, though it was seeded without them; the
    // values above show that the fake treats both spellings as one key.
    EXPECT_EQ(opens[0].path, "\\" + kAccessKey + "\\");
    EXPECT_EQ(opens[0].root, RootKey::LocalMachine);
    EXPECT_FALSE(fake.registry.Touched(RootKey::CurrentUser));
    EXPECT_EQ(fake.registry.AccessorsAlive(), 0);
}

TEST_F(DriverInfo, CutsLongValuesToTheirCapacity) {
    // Each length but the last is above its field's capacity: 127 for Driver, 100 for DSN and 20
    // for the others. FileExtns with 21 characters loses one, while UID with exactly 20 comes back
    // whole, which pins the limit from both sides.
    const std::string driver(130, 'd');
    const std::string dsn(150, 's');
    const std::string version(25, 'v');
    fake.registry.SetValue(RootKey::LocalMachine, kAccessKey, "Driver", driver);
    fake.registry.SetValue(RootKey::LocalMachine, kAccessKey, "DSN", dsn);
    fake.registry.SetValue(RootKey::LocalMachine, kAccessKey, "DriverODBCVer", version);
    fake.registry.SetValue(RootKey::LocalMachine, kAccessKey, "FileExtns", std::string(21, 'f'));
    fake.registry.SetValue(RootKey::LocalMachine, kAccessKey, "UID", std::string(20, 'u'));

    auto info = GetODBCInfo("Microsoft Access Driver (*.mdb)");

    EXPECT_EQ(info.Driver, driver.substr(0, 127));
    EXPECT_EQ(info.DSN, dsn.substr(0, 100));
    EXPECT_EQ(info.DriverODBCVer, version.substr(0, 20));
    EXPECT_EQ(info.FileExtns, std::string(20, 'f'));
    EXPECT_EQ(info.UID, std::string(20, 'u'));
}

TEST_F(DriverInfo, AnUnregisteredDriverStillGetsItsFiveReadsAndComesBackEmpty) {
    auto info = GetODBCInfo("No Such Driver");

    EXPECT_TRUE(info.Driver.empty() && info.DriverODBCVer.empty() && info.DSN.empty() &&
                info.FileExtns.empty() && info.UID.empty());
    std::vector<std::string> reads;
    for (const auto& op : fake.registry.OperationsOf(RegistryOpKind::ReadString))
        reads.push_back(op.name);
    // Pins the order of the reads as well as their number; a missing key does not cut the series
    // short.
    EXPECT_EQ(reads, (std::vector<std::string>{"Driver", "DriverODBCVer", "DSN", "FileExtns", "UID"}));
    // The close is expected even though the key was never there.
    EXPECT_EQ(fake.registry.OperationsOf(RegistryOpKind::CloseKey).size(), 1u);
    EXPECT_EQ(fake.registry.AccessorsAlive(), 0);
}

TEST_F(DriverInfo, AnEmptyNameOpensThePathWithTwoClosingBackslashes) {
    GetODBCInfo("");
    auto opens = fake.registry.OperationsOf(RegistryOpKind::OpenKeyReadOnly);
    ASSERT_EQ(opens.size(), 1u);
    // The empty name leaves the separator before it and the closing one side by side.
    EXPECT_EQ(opens[0].path, "\\Software\\ODBC\\ODBCINST.INI\\\\");
}

struct RefusedDriverName {
    const char* label;
    std::string name;
};

class DriverInfoRefusedName : public ::testing::TestWithParam<RefusedDriverName> {};

TEST_P(DriverInfoRefusedName, GivesEmptyFieldsWithoutTouchingTheRegistry) {
    FakePlatform fake;
    fake.registry.SetValue(RootKey::LocalMachine, "Software\\ODBC\\ODBCINST.INI\\Other", "Driver", "x");

    auto info = GetODBCInfo(GetParam().name);

    EXPECT_TRUE(info.Driver.empty());
    EXPECT_EQ(fake.registry.AccessorsCreated(), 0);
}

INSTANTIATE_TEST_SUITE_P(BackslashOrControl, DriverInfoRefusedName,
                         ::testing::Values(RefusedDriverName{"BackslashUpTheTree", "..\\Other"},
                                           RefusedDriverName{"BackslashInside",
                                                             "Microsoft\\Access"},
                                           RefusedDriverName{"Nul", std::string("a\0b", 3)},
                                           RefusedDriverName{"LineFeed", "line\nbreak"},
                                           RefusedDriverName{"Tab", "tab\there"},
                                           RefusedDriverName{"Delete", "del\x7f"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DriverInfo, ARegistryErrorPassesOnAndReleasesTheAccessor) {
    fake.registry.FailReadsWith("value of a non-text type");
    EXPECT_THROW(GetODBCInfo("Microsoft Access Driver (*.mdb)"), platform::ERegistryException);
    // One accessor was made and none is left, so it is released while the exception unwinds.
    EXPECT_EQ(fake.registry.AccessorsCreated(), 1);
    EXPECT_EQ(fake.registry.AccessorsAlive(), 0);
}

}  // namespace
