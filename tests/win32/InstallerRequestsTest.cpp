// Add, configure and remove through the DSN services, the native binding, Wine's
// odbccp32 and the test setup library, read back from the registry.

#include "DsnFixture.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/Binding.h>

#include <gtest/gtest.h>

using namespace std::string_literals;
namespace AD = AccessDSNCodeUnit;

namespace win32test {
namespace {

// Takes the parameter through WithParamInterface because DsnFixture already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class DsnRequests : public DsnFixture, public ::testing::WithParamInterface<DsnScope> {
protected:
    // Adds the DSN that the tests below start from. The extra options are pairs that each end in
    // NUL, and the s suffix keeps those NULs: as a plain C string the list would stop after
    // MaxBufferSize=2048.
    bool AddOrders() {
        return AD::CreateDSN(GetParam().add, 1, kDsn, "Orders", "C:\\Data\\orders.mdb",
                             "C:\\Data", "", "admin", "secret",
                             "MaxBufferSize=2048\0PageTimeout=5\0"s);
    }
};

TEST_P(DsnRequests, AddWritesEveryPairButThePasswordUnderItsOwnRoot) {
    ASSERT_TRUE(AddOrders());

    RootKey root = GetParam().root;
    EXPECT_EQ(DsnValue(root, "Driver"), SetupLibraryPath());
    EXPECT_EQ(DsnValue(root, "DBQ"), "C:\\Data\\orders.mdb");
    EXPECT_EQ(DsnValue(root, "DefaultDir"), "C:\\Data");
    EXPECT_EQ(DsnValue(root, "Description"), "Orders");
    // FIL is not among the arguments of AddOrders; it is supplied on the way to the registry.
    EXPECT_EQ(DsnValue(root, "FIL"), "MS Access");
    EXPECT_EQ(DsnValue(root, "UID"), "admin");
    EXPECT_EQ(DsnValue(root, "MaxBufferSize"), "2048");
    EXPECT_EQ(DsnValue(root, "PageTimeout"), "5");
    // Absent altogether, not written empty, although AddOrders passes a password.
    EXPECT_EQ(DsnValue(root, "PWD"), std::nullopt);
    EXPECT_EQ(StringValue(root, kDataSources, kDsn), kAccessDriver);

    // Both parts of a DSN, its key and its list entry, must stay out of the other root.
    EXPECT_FALSE(KeyExists(GetParam().other, DsnKey(kDsn)));
    EXPECT_EQ(StringValue(GetParam().other, kDataSources, kDsn), std::nullopt);
}

// Configuring merges into the existing key: a pair that is sent replaces the old value even when
// it is empty, and a pair that is not sent keeps it.
TEST_P(DsnRequests, ConfigureRewritesTheGivenPairsOfAnExistingDsn) {
    ASSERT_TRUE(AddOrders());
    ASSERT_TRUE(AD::ConfigureDSN(GetParam().configure, 1, kDsn, "Orders 2003", "D:\\orders.mdb",
                                 "D:\\", "", "", "", "PageTimeout=9\0"s));

    RootKey root = GetParam().root;
    EXPECT_EQ(DsnValue(root, "DBQ"), "D:\\orders.mdb");
    EXPECT_EQ(DsnValue(root, "DefaultDir"), "D:\\");
    EXPECT_EQ(DsnValue(root, "Description"), "Orders 2003");
    EXPECT_EQ(DsnValue(root, "UID"), "");  // sent empty, so written empty
    EXPECT_EQ(DsnValue(root, "PageTimeout"), "9");
    EXPECT_EQ(DsnValue(root, "MaxBufferSize"), "2048");  // not sent, so kept
    EXPECT_FALSE(KeyExists(GetParam().other, DsnKey(kDsn)));
}

// The fixture has removed the DSN, so there is nothing to configure. Both roots are checked, so a
// key created under the wrong one would be noticed too.
TEST_P(DsnRequests, ConfigureOfAMissingDsnFailsAndCreatesNothing) {
    EXPECT_FALSE(AD::ConfigureDSN(GetParam().configure, 1, kDsn, "Orders", "C:\\orders.mdb", "",
                                  "", "", "", ""));
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, DsnKey(kDsn)));
    EXPECT_FALSE(KeyExists(RootKey::LocalMachine, DsnKey(kDsn)));
}

TEST_P(DsnRequests, RemoveDeletesTheDsnAndItsListEntry) {
    ASSERT_TRUE(AddOrders());
    ASSERT_TRUE(AD::RemoveDSN(GetParam().remove, 1, kDsn));

    EXPECT_FALSE(KeyExists(GetParam().root, DsnKey(kDsn)));
    EXPECT_EQ(StringValue(GetParam().root, kDataSources, kDsn), std::nullopt);
    // Nothing is left to remove.
    EXPECT_FALSE(AD::RemoveDSN(GetParam().remove, 1, kDsn));
}

// Runs each test above once with the user codes 1 to 3 and once with the system codes 4 to 6.
// ScopeName puts User or System in the test's name.
INSTANTIATE_TEST_SUITE_P(Scopes, DsnRequests, ::testing::Values(kUserScope, kSystemScope),
                         ScopeName);

using DsnRoots = DsnFixture;

TEST_F(DsnRoots, RemoveDefaultIsSentAsItsOwnRequest) {
    ASSERT_TRUE(AD::CreateDSN(1, 1, kDsn, "mine", "C:\\user.mdb", "", "", "", "", ""));
    // The installer answers code 7 for itself (Wine's carries it out nowhere); it is not
    // a remove of the named DSN, which stays.
    bool installersAnswer = platform::Native().installer->SQLConfigDataSource(
        7, kAccessDriver, "DSN="s + kDsn + "\0\0"s);
    // The expected result is whatever the direct call returned, so the test holds whether the
    // installer accepts or refuses the request.
    EXPECT_EQ(AD::RemoveDSN(7, 1, kDsn), installersAnswer);
    EXPECT_EQ(DsnValue(RootKey::CurrentUser, "DBQ"), "C:\\user.mdb");
}

TEST_F(DsnRoots, AUserAndASystemDsnOfOneNameLiveApart) {
    ASSERT_TRUE(AD::CreateDSN(1, 1, kDsn, "mine", "C:\\user.mdb", "", "", "", "", ""));
    ASSERT_TRUE(AD::CreateDSN(4, 1, kDsn, "everyone's", "C:\\system.mdb", "", "", "", "", ""));
    EXPECT_EQ(DsnValue(RootKey::CurrentUser, "DBQ"), "C:\\user.mdb");
    EXPECT_EQ(DsnValue(RootKey::LocalMachine, "DBQ"), "C:\\system.mdb");

    // Any request code but 6 and 7 removes the user DSN.
    ASSERT_TRUE(AD::RemoveDSN(4, 1, kDsn));
    // Code 4 adds a system DSN in CreateDSN, yet RemoveDSN takes the user DSN for it. The scope of
    // a removal therefore cannot be chosen with an add code.
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, DsnKey(kDsn)));
    EXPECT_EQ(DsnValue(RootKey::LocalMachine, "DBQ"), "C:\\system.mdb");

    ASSERT_TRUE(AD::RemoveDSN(6, 1, kDsn));
    EXPECT_FALSE(KeyExists(RootKey::LocalMachine, DsnKey(kDsn)));
}

TEST_F(DsnRoots, AnUnregisteredDriverFailsAndWritesNothing) {
    // Covers the user's whole ODBC tree, since request code 1 would write there. A stray entry in
    // the data source list would show up as well as a DSN key.
    Snapshot before = TakeSnapshot(RootKey::CurrentUser, "Software\\ODBC");
    // Driver number 3: no setup for the text driver is registered here.
    EXPECT_FALSE(AD::CreateDSN(1, 3, kDsn, "", "", "", "", "", "", ""));
    EXPECT_EQ(TakeSnapshot(RootKey::CurrentUser, "Software\\ODBC"), before);
}

}  // namespace
}  // namespace win32test
