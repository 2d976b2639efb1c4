// Where a request lands by its config mode, on every unixODBC version: from 2.3.13 on,
// SQLConfigDataSource holds its configuration lock while the setup library runs, so the
// setup library may not ask for the mode. The suite runs on Debian's unixODBC and again on
// 2.3.14, where DUNMERE_EXPECT_CONFIG_LOCK says that the installer holds the lock.

#include "AccessDsnLists.h"
#include "UnixOdbcSandbox.h"

#include <platform/Binding.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <odbcinst.h>

#include <cstdlib>
#include <optional>

namespace linuxtest {
namespace {

using ::testing::HasSubstr;

bool InstallerHoldsItsLock() {
    const char* expect = std::getenv("DUNMERE_EXPECT_CONFIG_LOCK");
    return expect != nullptr && std::string(expect) == "1";
}

struct ModeCase {
    const char* name;
    uint16_t request;
    const char* search;  // ODBCSEARCH as the caller's environment has it, or none
    // Where the DSN lands; nothing where the setup library cannot learn the scope
    // while the installer holds its lock.
    std::optional<DsnStore> landsIn;
    bool needsReadableMode;  // the answer comes from SQLGetConfigMode, not from ODBCSEARCH
};

class RawCallerModeTest : public UnixOdbcSandboxTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RawCallerModeTest, LandsWhereTheModeSaysOrIsRefusedWithoutWaiting) {
    const ModeCase& c = GetParam();
    if (c.search != nullptr) ::setenv("ODBCSEARCH", c.search, 1);
    AccessDsn dsn{.name = "Northwind", .database = Sandbox().CopyTestData("nwind.mdb").string()};
    const IniSnapshot before = Snapshot(Sandbox());

    // A hang here is what this suite is for: the test's time limit turns it into a failure.
    bool added = RawConfigDataSource(c.request, kAccessDriver, AddList(dsn));
    std::string message = FirstInstallerMessage();
    ::unsetenv("ODBCSEARCH");

    if (c.needsReadableMode && InstallerHoldsItsLock()) {
        EXPECT_FALSE(added);
        EXPECT_THAT(message, HasSubstr("ODBCSEARCH"));
        EXPECT_EQ(Snapshot(Sandbox()), before) << "a refused request wrote something";
        return;
    }
    ASSERT_TRUE(added) << message;
    DsnStore other = *c.landsIn == DsnStore::User ? DsnStore::System : DsnStore::User;
    EXPECT_TRUE(HasSection(*c.landsIn, "Northwind"));
    EXPECT_FALSE(HasSection(other, "Northwind"));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RawCallerModeTest,
    ::testing::Values(
        ModeCase{"UserAdd", ODBC_ADD_DSN, nullptr, DsnStore::User, true},
        ModeCase{"SystemAdd", ODBC_ADD_SYS_DSN, nullptr, DsnStore::System, true},
        // unixODBC lets ODBCSEARCH win over the request's own mode.
        ModeCase{"UserAddSearchingSystem", ODBC_ADD_DSN, "ODBC_SYSTEM_DSN", DsnStore::System, false},
        ModeCase{"SystemAddSearchingUser", ODBC_ADD_SYS_DSN, "ODBC_USER_DSN", DsnStore::User, false},
        ModeCase{"SystemAddSearchingBoth", ODBC_ADD_SYS_DSN, "ODBC_BOTH_DSN", DsnStore::User, false},
        // A value that names no mode is ignored, as unixODBC ignores it.
        ModeCase{"SystemAddSearchingNothing", ODBC_ADD_SYS_DSN, "system", DsnStore::System, true}),
    [](const auto& info) { return std::string(info.param.name); });

// dunmere's own installer names the scope, so each request lands right on every version, and
// the caller finds its config mode and the setup library's messages as they were.
TEST_F(UnixOdbcSandboxTest, TheNativeInstallerNamesTheScopeAndPutsTheModeBack) {
    AccessDsn dsn{.name = "Stock", .database = Sandbox().CopyTestData("nwind.mdb").string()};
    auto* installer = platform::Native().installer;
    SetConfigMode(ODBC_BOTH_DSN);

    ASSERT_TRUE(installer->SQLConfigDataSource(ODBC_ADD_SYS_DSN, kAccessDriver, AddList(dsn)))
        << installer->InstallerErrors().size();
    EXPECT_TRUE(HasSection(DsnStore::System, "Stock"));
    EXPECT_FALSE(HasSection(DsnStore::User, "Stock"));
    EXPECT_EQ(ConfigMode(), ODBC_BOTH_DSN);
    EXPECT_EQ(std::getenv("ODBCSEARCH"), nullptr);

    EXPECT_FALSE(installer->SQLConfigDataSource(ODBC_CONFIG_DSN, kAccessDriver,
                                                AttributeList({"DSN=Stock", "Description=x"})));
    auto errors = installer->InstallerErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors[0].message, HasSubstr("Stock"));
    EXPECT_EQ(ConfigMode(), ODBC_BOTH_DSN);
}

}  // namespace
}  // namespace linuxtest
