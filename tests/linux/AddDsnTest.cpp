// Adding DSNs through unixODBC's SQLConfigDataSource and our setup library.

#include "AccessDsnLists.h"
#include "UnixOdbcSandbox.h"

#include <odbcinst.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace linuxtest {
namespace {

// One add request and the DSN file it must land in. modeFirst counts only when setModeFirst is
// true.
struct AddCase {
    const char* name;
    uint16_t request;
    bool setModeFirst;  // put unixODBC into modeFirst before the request
    uint16_t modeFirst;
    DsnStore expected;
};

// Each case runs in the sandbox fixture, so the files it inspects are not the user's own.
class AddDsnTest : public UnixOdbcSandboxTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddDsnTest, LandsInTheFileOfItsModeWithDatabaseAndNoPassword) {
    const AddCase& c = GetParam();
    // The file that must stay without the DSN, so that a write to both files fails the test.
    DsnStore other = c.expected == DsnStore::User ? DsnStore::System : DsnStore::User;
    AccessDsn dsn{.name = "Northwind", .database = Sandbox().CopyTestData("nwind.mdb").string()};
    // Must come before the request: the case checks that a mode left over from earlier does not
    // decide the file.
    if (c.setModeFirst) SetConfigMode(c.modeFirst);

    ASSERT_TRUE(ConfigDataSource(c.request, kAccessDriver, AddList(dsn)))
        << FirstInstallerMessage();

    EXPECT_TRUE(HasSection(c.expected, "Northwind"));
    EXPECT_FALSE(HasSection(other, "Northwind"));
    // The list sends the driver library's path as Driver, yet the file must hold the driver's
    // name.
    EXPECT_EQ(Value(c.expected, "Northwind", "Driver"), kAccessDriver);
    EXPECT_EQ(Value(c.expected, "Northwind", "DBQ"), dsn.database);
    // No Database pair is sent; the setup library derives this key from DBQ.
    EXPECT_EQ(Value(c.expected, "Northwind", "Database"), dsn.database);
    EXPECT_EQ(Value(c.expected, "Northwind", "DefaultDir"), dsn.defaultDir);
    EXPECT_EQ(Value(c.expected, "Northwind", "Description"), dsn.description);
    EXPECT_EQ(Value(c.expected, "Northwind", "FIL"), "MS Access;");
    EXPECT_EQ(Value(c.expected, "Northwind", "UID"), dsn.userId);
    EXPECT_EQ(Value(c.expected, "Northwind", "ExtendedAnsiSQL"), "1");
    // Key names are compared in upper case, so that pwd or Pwd would be found as well.
    for (const std::string& key : Keys(c.expected, "Northwind")) {
        std::string upper = key;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        EXPECT_NE(upper, "PWD");
    }
    std::optional<std::string> bytes = FileBytes(Sandbox().DsnFile(c.expected));
    ASSERT_TRUE(bytes.has_value());
    // Searching the raw bytes also finds the password under another key or in a comment, which the
    // key check above would miss.
    EXPECT_EQ(bytes->find(dsn.password), std::string::npos) << *bytes;
}

// The case name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Requests, AddDsnTest,
    ::testing::Values(AddCase{"UserDsn", ODBC_ADD_DSN, false, 0, DsnStore::User},
                      AddCase{"SystemDsn", ODBC_ADD_SYS_DSN, false, 0, DsnStore::System},
                      AddCase{"UserDsnInUserMode", ODBC_ADD_DSN, true, ODBC_USER_DSN, DsnStore::User},
                      // unixODBC sets the mode for each request, whatever it was.
                      AddCase{"UserDsnFromSystemMode", ODBC_ADD_DSN, true, ODBC_SYSTEM_DSN, DsnStore::User},
                      AddCase{"SystemDsnFromUserMode", ODBC_ADD_SYS_DSN, true, ODBC_USER_DSN,
                              DsnStore::System}),
    [](const auto& info) { return std::string(info.param.name); });

using AddDsnLineTest = UnixOdbcSandboxTest;

// The longest line unixODBC reads back whole: 999 characters.
TEST_F(AddDsnLineTest, LongestLinesStayWhole) {
    // "Description=" takes 12 characters, which leaves 987 for the value and makes the line
    // exactly 999.
    std::string description(999 - std::string("Description=").size(), 'd');
    // Sized for the Database line, the longer of the two the path appears in: 9 for "Database=", 1
    // for the slash and 989 letters make 999. The DBQ line then has 994.
    std::string database = "/" + std::string(999 - std::string("Database=").size() - 1, 'p');

    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver,
                                 AttributeList({"DSN=Long", "Description=" + description,
                                                "DBQ=" + database, "After=1"})))
        << FirstInstallerMessage();

    // The rest of a line cut short would be read as a line of its own, so the section list, both
    // long values and the key after them are checked.
    EXPECT_EQ(Sections(DsnStore::User), std::vector<std::string>{"Long"});
    EXPECT_EQ(Value(DsnStore::User, "Long", "Description"), description);
    EXPECT_EQ(Value(DsnStore::User, "Long", "Database"), database);
    EXPECT_EQ(Value(DsnStore::User, "Long", "After"), "1");
}

using AddDsnReplaceTest = UnixOdbcSandboxTest;

// An add for a name that exists (in any case) replaces the DSN as a whole.
TEST_F(AddDsnReplaceTest, AddingAnExistingNameReplacesIt) {
    // OldKey is present only in this first add, so it tells a replacement from a merge.
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver,
                                 AddList({.name = "Orders", .database = "/data/old.mdb",
                                          .extra = {"OldKey=1"}})));
    // The empty extra list matters: leaving it out would bring in the struct's default pair.
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver,
                                 AddList({.name = "ORDERS", .database = "/data/new.mdb",
                                          .description = "new", .extra = {}})));

    // Only the count is checked, so the test does not settle which spelling of the name the file
    // keeps. The lookups below use the first spelling and must still find the new values.
    EXPECT_EQ(Sections(DsnStore::User).size(), 1u);
    EXPECT_EQ(Value(DsnStore::User, "Orders", "Database"), "/data/new.mdb");
    EXPECT_EQ(Value(DsnStore::User, "Orders", "Description"), "new");
    // A merge of the two adds would have left this key behind.
    EXPECT_EQ(Value(DsnStore::User, "Orders", "OldKey"), std::nullopt);
}

// Another driver's DSN of that name, in either file, is not replaced: the add is refused,
// naming the driver, and no byte changes.
TEST_F(AddDsnReplaceTest, AnotherDriversDsnIsNotReplaced) {
    std::ofstream(Sandbox().UserDsnFile()) << "[Pg]\nDriver=PostgreSQL Unicode\nServername=db1\n";
    std::ofstream(Sandbox().SystemDsnFile()) << "[Pg]\nDriver = /usr/lib/psqlodbcw.so\nSSLmode=require\n";
    const IniSnapshot before = Snapshot(Sandbox());

    EXPECT_FALSE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver, AddList({.name = "pg", .database = "/d.mdb"})));
    EXPECT_NE(FirstInstallerMessage().find("belongs to the driver \"PostgreSQL Unicode\""), std::string::npos)
        << FirstInstallerMessage();
    EXPECT_FALSE(ConfigDataSource(ODBC_ADD_SYS_DSN, kAccessDriver, AddList({.name = "Pg", .database = "/d.mdb"})));
    EXPECT_NE(FirstInstallerMessage().find("/usr/lib/psqlodbcw.so"), std::string::npos) << FirstInstallerMessage();
    EXPECT_EQ(Snapshot(Sandbox()), before);
}

// A request's database is its DBQ, else its Database (the last pair of each counts), and goes
// into both keys, where the first of them stood.
struct DatabaseCase {
    const char* name;
    std::vector<std::string> pairs;
    const char* expected;
};

class AddDsnDatabaseTest : public UnixOdbcSandboxTest, public ::testing::WithParamInterface<DatabaseCase> {};

TEST_P(AddDsnDatabaseTest, GoesIntoBothKeys) {
    std::vector<std::string> pairs = {"DSN=Db"};
    pairs.insert(pairs.end(), GetParam().pairs.begin(), GetParam().pairs.end());
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver, AttributeList(pairs))) << FirstInstallerMessage();

    EXPECT_EQ(Value(DsnStore::User, "Db", "DBQ"), GetParam().expected);
    EXPECT_EQ(Value(DsnStore::User, "Db", "Database"), GetParam().expected);
    std::vector<std::string> keys = Keys(DsnStore::User, "Db");
    EXPECT_EQ(keys, (std::vector<std::string>{"Driver", "Description", "DBQ", "Database", "After"}));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, AddDsnDatabaseTest,
    ::testing::Values(
        DatabaseCase{"DbqAlone", {"Description=d", "DBQ=/a.mdb", "After=1"}, "/a.mdb"},
        DatabaseCase{"DatabaseAlone", {"Description=d", "Database=/b.mdb", "After=1"}, "/b.mdb"},
        DatabaseCase{"DbqWinsOverDatabase", {"Description=d", "Database=/b.mdb", "DBQ=/a.mdb", "After=1"}, "/a.mdb"},
        DatabaseCase{"AnEmptyDbqLeavesItToDatabase", {"Description=d", "DBQ=", "Database=/b.mdb", "After=1"},
                     "/b.mdb"},
        DatabaseCase{"TheLastDbqCounts", {"Description=d", "DBQ=/a.mdb", "After=1", "dbq=/c.mdb"}, "/c.mdb"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace linuxtest
