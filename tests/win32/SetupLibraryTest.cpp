// The installer backend on Wine's odbccp32 with the test setup library: requests that
// the setup refuses come back false with an error in the installer's queue.

#include "DsnFixture.h"

#include <platform/Binding.h>

#include <windows.h>

#include <odbcinst.h>

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace win32test {
namespace {

struct BadList {
    const char* name;
    std::string attributes;
};

class BadLists : public DsnFixture, public ::testing::WithParamInterface<BadList> {};

TEST_P(BadLists, FailWithAnInstallerErrorAndWriteNothing) {
    Snapshot user = TakeSnapshot(RootKey::CurrentUser, "Software\\ODBC");
    Snapshot machine = TakeSnapshot(RootKey::LocalMachine, "Software\\ODBC");
    platform::IOdbcInstaller& installer = *platform::Native().installer;

    EXPECT_FALSE(installer.SQLConfigDataSource(1, kAccessDriver, GetParam().attributes));
    std::vector<platform::InstallerError> errors = installer.InstallerErrors();
    // Wine's SQLPostInstallerError is a stub: the setup's own reason never reaches the
    // queue, only the installer's "request failed" does.
    ASSERT_FALSE(errors.empty());
    EXPECT_GE(errors.front().code, static_cast<uint32_t>(ODBC_ERROR_GENERAL_ERR));
    EXPECT_LE(errors.front().code, static_cast<uint32_t>(ODBC_ERROR_OUTPUT_STRING_TRUNCATED));
    EXPECT_FALSE(errors.front().message.empty());

    EXPECT_EQ(TakeSnapshot(RootKey::CurrentUser, "Software\\ODBC"), user);
    EXPECT_EQ(TakeSnapshot(RootKey::LocalMachine, "Software\\ODBC"), machine);
}

INSTANTIATE_TEST_SUITE_P(
    Setup, BadLists,
    ::testing::Values(BadList{"PairWithoutEquals", "DSN=Dunmere Orders\0Description\0\0"s},
                      BadList{"PairWithoutKey", "DSN=Dunmere Orders\0=x\0\0"s},
                      BadList{"NoDsn", "Description=x\0\0"s},
                      BadList{"EmptyDsn", "DSN=\0\0"s},
                      BadList{"ReservedCharacterInDsn", "DSN=a;b\0\0"s}),
    [](const auto& info) { return info.param.name; });

using SetupRequests = DsnFixture;

TEST_F(SetupRequests, EachStartsWithAnEmptyErrorQueue) {
    platform::IOdbcInstaller& installer = *platform::Native().installer;
    const std::string list = "DSN="s + kDsn + "\0DBQ=C:\\a.mdb\0\0"s;
    ASSERT_FALSE(installer.SQLConfigDataSource(1, kAccessDriver, "DSN=a;b\0\0"s));
    ASSERT_FALSE(installer.InstallerErrors().empty());
    // Each request starts with an empty queue.
    ASSERT_TRUE(installer.SQLConfigDataSource(1, kAccessDriver, list));
    EXPECT_EQ(DsnValue(RootKey::CurrentUser, "DBQ"), "C:\\a.mdb");
    EXPECT_TRUE(installer.InstallerErrors().empty());
}

TEST_F(SetupRequests, TheWideInstallerReachesTheWideEntryPoint) {
    const std::wstring list = L"DSN=Dunmere Orders\0DBQ=C:\\w\u00e9.mdb\0\0"s;
    ASSERT_TRUE(SQLConfigDataSourceW(nullptr, ODBC_ADD_DSN, L"Microsoft Access Driver (*.mdb)",
                                     list.c_str()));
    // Converted to the ANSI code page on the way (Wine's default: 1252).
    EXPECT_EQ(DsnValue(RootKey::CurrentUser, "DBQ"), "C:\\w\xe9.mdb");
    ASSERT_TRUE(SQLConfigDataSourceW(nullptr, ODBC_REMOVE_DSN, L"Microsoft Access Driver (*.mdb)",
                                     L"DSN=Dunmere Orders\0"));
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, DsnKey(kDsn)));
}

TEST_F(SetupRequests, CodesBeyondTheInstallersRangeAreNoRequest) {
    platform::IOdbcInstaller& installer = *platform::Native().installer;
    const std::string list = "DSN="s + kDsn + "\0DBQ=C:\\a.mdb\0\0"s;
    // 65537 and 65540 would reach the installer as 1 (add) and 4 (add system).
    for (int32_t request : {65537, 65540, -65535})
        EXPECT_FALSE(installer.SQLConfigDataSource(request, kAccessDriver, list)) << request;
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, DsnKey(kDsn)));
    EXPECT_FALSE(KeyExists(RootKey::LocalMachine, DsnKey(kDsn)));
}

// The test setup leaves what a driver's setup leaves (SQLWriteDSNToIni): the DSN's key with
// the driver's library as Driver and the other pairs but the password, and the DSN in the
// list under its driver; a removal leaves neither.
class SetupKeys : public DsnFixture, public ::testing::WithParamInterface<DsnScope> {};

TEST_P(SetupKeys, AreWhatADriversSetupLeaves) {
    const DsnScope& scope = GetParam();
    platform::IOdbcInstaller& installer = *platform::Native().installer;
    const Snapshot other = TakeSnapshot(scope.other, kOdbcIni);
    const std::string list =
        "DSN="s + kDsn + "\0Driver=ignored.dll\0DBQ=C:\\a.mdb\0PWD=s3cret\0\0"s;

    ASSERT_TRUE(installer.SQLConfigDataSource(scope.add, kAccessDriver, list));
    // Two values, no more (registry value names compare without case: Wine's installer
    // writes "driver").
    Snapshot dsn = TakeSnapshot(scope.root, DsnKey(kDsn));
    ASSERT_EQ(dsn.size(), 1u);
    EXPECT_EQ(dsn[""].size(), 2u);
    EXPECT_EQ(DsnValue(scope.root, "DBQ"), "C:\\a.mdb");
    EXPECT_EQ(DsnValue(scope.root, "Driver"),
              StringValue(RootKey::LocalMachine, driver_.Key(), "Driver"));
    EXPECT_EQ(StringValue(scope.root, kDataSources, kDsn), kAccessDriver);

    ASSERT_TRUE(installer.SQLConfigDataSource(scope.remove, kAccessDriver, "DSN="s + kDsn + '\0'));
    EXPECT_FALSE(KeyExists(scope.root, DsnKey(kDsn)));
    EXPECT_EQ(StringValue(scope.root, kDataSources, kDsn), std::nullopt);
    EXPECT_EQ(TakeSnapshot(scope.other, kOdbcIni), other);
}

// With the list of data sources denied, an add writes no key that no list names, and a
// removal is refused rather than done with the list entry left behind.
TEST_P(SetupKeys, NoneIsHalfWrittenWhenTheListIsDenied) {
    const DsnScope& scope = GetParam();
    platform::IOdbcInstaller& installer = *platform::Native().installer;
    const std::string list = "DSN="s + kDsn + "\0DBQ=C:\\a.mdb\0\0"s;
    {
        DeniedKey denied(scope.root, kDataSources);
        EXPECT_FALSE(installer.SQLConfigDataSource(scope.add, kAccessDriver, list));
    }
    EXPECT_FALSE(KeyExists(scope.root, DsnKey(kDsn)));
    EXPECT_EQ(StringValue(scope.root, kDataSources, kDsn), std::nullopt);

    ASSERT_TRUE(installer.SQLConfigDataSource(scope.add, kAccessDriver, list));
    {
        DeniedKey denied(scope.root, kDataSources);
        EXPECT_FALSE(
            installer.SQLConfigDataSource(scope.remove, kAccessDriver, "DSN="s + kDsn + '\0'));
    }
    EXPECT_EQ(DsnValue(scope.root, "DBQ"), "C:\\a.mdb");
    EXPECT_EQ(StringValue(scope.root, kDataSources, kDsn), kAccessDriver);
}

INSTANTIATE_TEST_SUITE_P(Scopes, SetupKeys, ::testing::Values(kUserScope, kSystemScope), ScopeName);

}  // namespace
}  // namespace win32test
