// Removing DSNs: remove (3), remove system (6) and remove default (7).

#include "AccessDsnLists.h"
#include "UnixOdbcSandbox.h"

#include <odbcinst.h>

#include <gtest/gtest.h>

namespace linuxtest {
namespace {

// One removal request with the DSNs that exist before it. For a failing case `from` is not looked
// at, because the whole snapshot is compared instead.
struct RemoveCase {
    const char* name;
    uint16_t remove;
    bool inUser;    // a DSN "Target" in the user file beforehand
    bool inSystem;  // and/or in the system file
    bool succeeds;
    DsnStore from;  // the file it goes from when it succeeds
};

class RemoveDsnTest : public UnixOdbcSandboxTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveDsnTest, RemovesFromTheFileOfItsModeOrFails) {
    const RemoveCase& c = GetParam();
    AccessDsn target{.name = "Target", .database = "/data/t.mdb"};
    if (c.inUser) {
        ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver, AddList(target)));
    }
    if (c.inSystem) {
        ASSERT_TRUE(ConfigDataSource(ODBC_ADD_SYS_DSN, kAccessDriver, AddList(target)));
    }
    // A neighbour that must stay.
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver,
                                 AddList({.name = "Neighbour", .database = "/data/n.mdb"})));
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_SYS_DSN, kAccessDriver,
                                 AddList({.name = "Neighbour", .database = "/data/n.mdb"})));
    IniSnapshot before = Snapshot(Sandbox());

    bool result = ConfigDataSource(c.remove, kAccessDriver, AttributeList({"DSN=Target"}));
    std::vector<PostedError> errors = InstallerErrors();  // each installer call clears them

    EXPECT_EQ(result, c.succeeds);
    EXPECT_TRUE(HasSection(DsnStore::User, "Neighbour"));
    EXPECT_TRUE(HasSection(DsnStore::System, "Neighbour"));
    if (c.succeeds) {
        DsnStore other = c.from == DsnStore::User ? DsnStore::System : DsnStore::User;
        EXPECT_FALSE(HasSection(c.from, "Target"));
        EXPECT_EQ(HasSection(other, "Target"), other == DsnStore::User ? c.inUser : c.inSystem);
    } else {
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front().code, static_cast<uint32_t>(ODBC_ERROR_REQUEST_FAILED));
        EXPECT_EQ(Snapshot(Sandbox()), before);
    }
}

// The failing cases cover a DSN that is nowhere and one that exists just in the other file: a user
// request must not fall through to the system file, nor a system request to the user file.
INSTANTIATE_TEST_SUITE_P(
    Requests, RemoveDsnTest,
    ::testing::Values(
        RemoveCase{"UserDsn", ODBC_REMOVE_DSN, true, false, true, DsnStore::User},
        RemoveCase{"UserDsnBesideSystemDsnOfSameName", ODBC_REMOVE_DSN, true, true, true, DsnStore::User},
        RemoveCase{"SystemDsn", ODBC_REMOVE_SYS_DSN, false, true, true, DsnStore::System},
        RemoveCase{"SystemDsnBesideUserDsnOfSameName", ODBC_REMOVE_SYS_DSN, true, true, true, DsnStore::System},
        RemoveCase{"MissingUserDsn", ODBC_REMOVE_DSN, false, false, false, DsnStore::User},
        RemoveCase{"UserRequestForSystemOnlyDsn", ODBC_REMOVE_DSN, false, true, false, DsnStore::User},
        RemoveCase{"MissingSystemDsn", ODBC_REMOVE_SYS_DSN, false, false, false, DsnStore::System},
        RemoveCase{"SystemRequestForUserOnlyDsn", ODBC_REMOVE_SYS_DSN, true, false, false, DsnStore::System}),
    [](const auto& info) { return std::string(info.param.name); });

using RemoveDefaultDsnTest = UnixOdbcSandboxTest;

// Request 7 removes the driver's default data source, "Default", whatever DSN the list
// names; without one it fails and changes nothing.
TEST_F(RemoveDefaultDsnTest, RemovesTheDefaultDataSourceNotTheNamedOne) {
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver,
                                 AddList({.name = "Named", .database = "/data/n.mdb"})));
    // "Named" exists and is named in the list, yet the request must fail, as there is no "Default"
    // so far.
    IniSnapshot withoutDefault = Snapshot(Sandbox());
    EXPECT_FALSE(ConfigDataSource(ODBC_REMOVE_DEFAULT_DSN, kAccessDriver, AttributeList({"DSN=Named"})));
    EXPECT_EQ(Snapshot(Sandbox()), withoutDefault);

    // With the default in place the same list now succeeds, and "Named" has to outlive it.
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver,
                                 AddList({.name = "Default", .database = "/data/d.mdb"})));
    EXPECT_TRUE(ConfigDataSource(ODBC_REMOVE_DEFAULT_DSN, kAccessDriver, AttributeList({"DSN=Named"})));
    EXPECT_FALSE(HasSection(DsnStore::User, "Default"));
    EXPECT_TRUE(HasSection(DsnStore::User, "Named"));
    // Nor does it need a name at all.
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver,
                                 AddList({.name = "Default", .database = "/data/d.mdb"})));
    // With no pairs the list is a bare terminator.
    EXPECT_TRUE(ConfigDataSource(ODBC_REMOVE_DEFAULT_DSN, kAccessDriver, AttributeList({})));
    EXPECT_FALSE(HasSection(DsnStore::User, "Default"));
}

using RemoveDsnCacheTest = UnixOdbcSandboxTest;

// A value read caches the DSN in this process; a second remove must still see it gone.
TEST_F(RemoveDsnCacheTest, SecondRemoveFailsAfterAReadOfTheRemovedDsn) {
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver,
                                 AddList({.name = "Once", .database = "/data/o.mdb"})));
    // Reads in both config modes, so that a value cached under either one could mislead the second
    // remove. It calls the API with a fixed default text because Value passes a new one each time
    // and would go around the cache.
    for (uint16_t mode : {ODBC_BOTH_DSN, ODBC_USER_DSN}) {
        SetConfigMode(mode);
        char buffer[256] = {};
        SQLGetPrivateProfileString("Once", "Driver", "", buffer, sizeof buffer, "ODBC.INI");
        // Proves that the read found the DSN; without a found value there would be nothing stale
        // to test against.
        ASSERT_STREQ(buffer, kAccessDriver);
    }
    // The loop leaves the process in user mode, so the mode is set back before the requests.
    SetConfigMode(ODBC_BOTH_DSN);

    ASSERT_TRUE(ConfigDataSource(ODBC_REMOVE_DSN, kAccessDriver, AttributeList({"DSN=Once"})));
    EXPECT_FALSE(ConfigDataSource(ODBC_REMOVE_DSN, kAccessDriver, AttributeList({"DSN=Once"})));
    // A configure must fail too, and the check after it shows that it did not bring the DSN back.
    EXPECT_FALSE(ConfigDataSource(ODBC_CONFIG_DSN, kAccessDriver,
                                  AttributeList({"DSN=Once", "Description=back"})));
    EXPECT_FALSE(HasSection(DsnStore::User, "Once"));
}

}  // namespace
}  // namespace linuxtest
