// Configuring DSNs: the given keys change, the rest stays; a missing DSN is an error.

#include "AccessDsnLists.h"
#include "UnixOdbcSandbox.h"

#include <odbcinst.h>

#include <gtest/gtest.h>

namespace linuxtest {
namespace {

// One row for each store. The two requests and the store must belong together: the test creates
// Sales with add, changes it with configure and reads it back from store, so a mixed row would
// look in a file that was never written.
struct ConfigureCase {
    const char* name;
    uint16_t add;
    uint16_t configure;
    DsnStore store;
};

class ConfigureDsnTest : public UnixOdbcSandboxTest,
                         public ::testing::WithParamInterface<ConfigureCase> {};

// Adds a DSN, configures it with a mix of keys that must be taken over and keys that must not,
// then reads the section back key by key.
TEST_P(ConfigureDsnTest, RewritesTheGivenKeysOnly) {
    const ConfigureCase& c = GetParam();
    ASSERT_TRUE(ConfigDataSource(c.add, kAccessDriver,
                                 AddList({.name = "Sales", .database = "/data/old.mdb"})));

    // Driver and PWD are in the list on purpose: neither may reach the file, while DBQ,
    // Description and MaxBufferSize must.
    ASSERT_TRUE(ConfigDataSource(c.configure, kAccessDriver,
                                 AttributeList({"DSN=Sales", "Driver=/elsewhere/libother.so",
                                                "DBQ=/data/new.mdb", "Description=Changed",
                                                "PWD=other-secret", "MaxBufferSize=4096"})))
        << FirstInstallerMessage();

    EXPECT_EQ(Value(c.store, "Sales", "DBQ"), "/data/new.mdb");
    // The request gave only DBQ, yet Database has to follow it; otherwise the section would name
    // two different databases, /data/new.mdb and /data/old.mdb.
    EXPECT_EQ(Value(c.store, "Sales", "Database"), "/data/new.mdb");
    EXPECT_EQ(Value(c.store, "Sales", "Description"), "Changed");
    EXPECT_EQ(Value(c.store, "Sales", "MaxBufferSize"), "4096");
    EXPECT_EQ(Value(c.store, "Sales", "DefaultDir"), "/srv/data");  // not given: kept
    // The driver stays the one passed as the call's own argument, not /elsewhere/libother.so from
    // the list.
    EXPECT_EQ(Value(c.store, "Sales", "Driver"), kAccessDriver);
    EXPECT_EQ(Value(c.store, "Sales", "PWD"), std::nullopt);
    // Searches the raw bytes too, since Value looks at one key of one section and would miss a
    // password written anywhere else.
    EXPECT_EQ(FileBytes(Sandbox().DsnFile(c.store))->find("other-secret"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ConfigureDsnTest,
    ::testing::Values(ConfigureCase{"User", ODBC_ADD_DSN, ODBC_CONFIG_DSN, DsnStore::User},
                      ConfigureCase{"System", ODBC_ADD_SYS_DSN, ODBC_CONFIG_SYS_DSN, DsnStore::System}),
    [](const auto& info) { return std::string(info.param.name); });

struct MissingCase {
    const char* name;
    uint16_t configure;
    bool existsInOtherStore;  // a DSN of that name in the file the request does not use
};

class ConfigureMissingDsnTest : public UnixOdbcSandboxTest,
                                public ::testing::WithParamInterface<MissingCase> {};

TEST_P(ConfigureMissingDsnTest, FailsAndWritesNothing) {
    const MissingCase& c = GetParam();
    // Both files exist, with another DSN in each.
    AccessDsn neighbour{.name = "Neighbour", .database = "/data/n.mdb"};
    // With a section in both files, the refusal has to come from the missing DSN and not from a
    // missing file, which ConfigureWithoutFileTest covers.
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver, AddList(neighbour)));
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_SYS_DSN, kAccessDriver, AddList(neighbour)));
    if (c.existsInOtherStore) {
        // Picks the opposite store: for ODBC_CONFIG_DSN Ghost goes into the system file, for
        // ODBC_CONFIG_SYS_DSN into the user file.
        uint16_t add = c.configure == ODBC_CONFIG_DSN ? ODBC_ADD_SYS_DSN : ODBC_ADD_DSN;
        ASSERT_TRUE(ConfigDataSource(add, kAccessDriver,
                                     AddList({.name = "Ghost", .database = "/data/a.mdb"})));
    }
    // Taken after the last preparing write, so that the comparison at the end covers the refused
    // request alone.
    IniSnapshot before = Snapshot(Sandbox());

    EXPECT_FALSE(ConfigDataSource(c.configure, kAccessDriver,
                                  AttributeList({"DSN=Ghost", "Description=x"})));

    std::vector<PostedError> errors = InstallerErrors();
    // Stops the test here, because front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().code, static_cast<uint32_t>(ODBC_ERROR_REQUEST_FAILED));
    EXPECT_NE(errors.front().message.find("Ghost"), std::string::npos) << errors.front().message;
    EXPECT_EQ(Snapshot(Sandbox()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ConfigureMissingDsnTest,
    ::testing::Values(MissingCase{"UserNowhere", ODBC_CONFIG_DSN, false},
                      MissingCase{"SystemNowhere", ODBC_CONFIG_SYS_DSN, false},
                      MissingCase{"UserOnlyInSystemFile", ODBC_CONFIG_DSN, true},
                      MissingCase{"SystemOnlyInUserFile", ODBC_CONFIG_SYS_DSN, true}),
    [](const auto& info) { return std::string(info.param.name); });

using ConfigureWithoutFileTest = UnixOdbcSandboxTest;

// Without a DSN file there is nothing to configure or remove, and no file appears.
TEST_F(ConfigureWithoutFileTest, FailsAndCreatesNoFile) {
    // Gives 0, which is no installer error code, when nothing was posted, so a silent failure
    // shows as a failed comparison instead of a read from an empty vector.
    auto firstCode = [] {
        std::vector<PostedError> errors = InstallerErrors();
        return errors.empty() ? 0u : errors.front().code;
    };
    ASSERT_FALSE(FileBytes(Sandbox().UserDsnFile()).has_value());

    EXPECT_FALSE(ConfigDataSource(ODBC_CONFIG_DSN, kAccessDriver,
                                  AttributeList({"DSN=Ghost", "Description=x"})));
    EXPECT_EQ(firstCode(), static_cast<uint32_t>(ODBC_ERROR_REQUEST_FAILED));
    // The first request goes to the user file and this one to the system file, so both stores are
    // tried without a file.
    EXPECT_FALSE(ConfigDataSource(ODBC_REMOVE_SYS_DSN, kAccessDriver, AttributeList({"DSN=Ghost"})));
    EXPECT_EQ(firstCode(), static_cast<uint32_t>(ODBC_ERROR_REQUEST_FAILED));

    EXPECT_FALSE(FileBytes(Sandbox().UserDsnFile()).has_value());
    EXPECT_FALSE(FileBytes(Sandbox().SystemDsnFile()).has_value());
}

}  // namespace
}  // namespace linuxtest
