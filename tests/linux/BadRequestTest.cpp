// Requests the setup library refuses: an installer error is posted and neither DSN file
// (nor the driver file) changes by a single byte. The bad part comes last, after pairs
// that would be written, so that a request written while it is read shows.

#include "AccessDsnLists.h"
#include "UnixOdbcSandbox.h"

#include <odbcinst.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace linuxtest {
namespace {

struct BadCase {
    std::string name;
    uint16_t request;
    std::vector<std::string> pairs;
    uint32_t code;  // the ODBC_ERROR_* posted
};

class BadRequestTest : public UnixOdbcSandboxTest, public ::testing::WithParamInterface<BadCase> {
protected:
    void SetUp() override {
        UnixOdbcSandboxTest::SetUp();
        // Both files exist and hold a DSN "Existing" that a configure could change.
        AccessDsn existing{.name = "Existing", .database = "/data/e.mdb"};
        ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver, AddList(existing)));
        ASSERT_TRUE(ConfigDataSource(ODBC_ADD_SYS_DSN, kAccessDriver, AddList(existing)));
    }
};

TEST_P(BadRequestTest, IsRefusedWithAnInstallerErrorAndNothingWritten) {
    const BadCase& c = GetParam();
    IniSnapshot before = Snapshot(Sandbox());

    EXPECT_FALSE(ConfigDataSource(c.request, kAccessDriver, AttributeList(c.pairs)));

    std::vector<PostedError> errors = InstallerErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [&](const PostedError& e) { return e.code == c.code; }))
        << "first error: " << errors.front().code << " " << errors.front().message;
    EXPECT_EQ(Snapshot(Sandbox()), before);
}

std::vector<BadCase> BadCases() {
    const uint32_t kBadValue = ODBC_ERROR_INVALID_KEYWORD_VALUE;
    std::vector<BadCase> cases = {
        {"EmptyDsnName", ODBC_ADD_DSN, {"Description=d", "DSN="}, kBadValue},
        {"NoDsnPair", ODBC_ADD_DSN, {"Description=d", "DBQ=/data/x.mdb"}, kBadValue},
        {"NoDsnPairSystem", ODBC_ADD_SYS_DSN, {"Description=d", "DBQ=/data/x.mdb"}, kBadValue},
        {"EmptyList", ODBC_ADD_DSN, {}, kBadValue},
        {"DsnNameWithControlCharacter", ODBC_ADD_DSN, {"DBQ=/x.mdb", "DSN=a\x01z"}, kBadValue},
        {"DsnNameWithTab", ODBC_ADD_DSN, {"DBQ=/x.mdb", "DSN=a\tz"}, kBadValue},
        {"DsnNameWithDelete", ODBC_ADD_DSN, {"DBQ=/x.mdb", "DSN=a\x7Fz"}, kBadValue},
        {"DsnNameWithLineBreak", ODBC_ADD_DSN, {"DBQ=/x.mdb", "DSN=a\n[evil]"}, kBadValue},
        {"DsnNameTooLongForUnixOdbc", ODBC_ADD_DSN, {"DSN=" + std::string(33, 'n')}, kBadValue},
        {"PairWithoutEquals", ODBC_ADD_DSN, {"DSN=Fresh", "Description=d", "NoEqualsSign"}, kBadValue},
        {"PairWithoutEqualsSystem", ODBC_ADD_SYS_DSN, {"DSN=Fresh", "Description=d", "NoEqualsSign"},
         kBadValue},
        {"KeyWithCarriageReturn", ODBC_ADD_DSN, {"DSN=Fresh", "Description=d", "Bad\rKey=v"}, kBadValue},
        {"KeyWithLineFeed", ODBC_ADD_DSN, {"DSN=Fresh", "Description=d", "Bad\nKey=v"}, kBadValue},
        {"ValueWithLineFeedInjectingASection", ODBC_ADD_DSN,
         {"DSN=Fresh", "Description=d", "Extra=1\n[Evil]\nDriver=/tmp/evil.so"}, kBadValue},
        {"ValueWithCarriageReturn", ODBC_ADD_SYS_DSN, {"DSN=Fresh", "Description=d", "Extra=1\r"},
         kBadValue},
        {"EmptyKey", ODBC_ADD_DSN, {"DSN=Fresh", "Description=d", "=value"}, kBadValue},
        {"KeyStartingAComment", ODBC_ADD_DSN, {"DSN=Fresh", "Description=d", ";Note=x"}, kBadValue},
        {"KeyStartingAHashComment", ODBC_CONFIG_DSN, {"DSN=Existing", "Description=new", "#Note=x"},
         kBadValue},
        {"KeyOpeningASection", ODBC_ADD_DSN, {"DSN=Fresh", "Description=d", "[Evil]=x"}, kBadValue},
        // unixODBC cuts longer lines and reads the rest as a line: here a section header.
        {"LineTooLongOpeningASection", ODBC_ADD_DSN,
         {"DSN=Fresh", "Description=d", "Description=" + std::string(987, 'p') + "[Evil]"}, kBadValue},
        {"KeyTooLong", ODBC_ADD_DSN, {"DSN=Fresh", "Description=d", std::string(1200, 'k') + "=v"},
         kBadValue},
        // DBQ's line fits, the Database line beside it would not.
        {"DatabaseLineTooLong", ODBC_ADD_DSN, {"DSN=Fresh", "DBQ=/" + std::string(993, 'd')}, kBadValue},
        // A configure is checked in full before its first write as well.
        {"ConfigureWithLineBreakLast", ODBC_CONFIG_DSN, {"DSN=Existing", "Description=new", "X=1\n2"},
         kBadValue},
        {"ConfigureSystemWithPairWithoutEquals", ODBC_CONFIG_SYS_DSN,
         {"DSN=Existing", "Description=new", "Broken"}, kBadValue},
        {"ConfigureWithBadDsnName", ODBC_CONFIG_DSN, {"Description=new", "DSN=Exist;ing"}, kBadValue},
        {"RemoveWithBadDsnName", ODBC_REMOVE_DSN, {"DSN=Exist]ing"}, kBadValue},
        {"RemoveWithoutDsn", ODBC_REMOVE_SYS_DSN, {"Description=x"}, kBadValue},
        // unixODBC's index of DSN names, in any case, is no DSN to add, change or remove.
        {"AddOfTheIndex", ODBC_ADD_DSN, {"DSN=ODBC Data Sources", "DBQ=/x.mdb"}, kBadValue},
        {"AddOfTheIndexSystem", ODBC_ADD_SYS_DSN, {"DSN=odbc data sources", "DBQ=/x.mdb"}, kBadValue},
        {"ConfigureOfTheIndex", ODBC_CONFIG_DSN, {"DSN=ODBC DATA SOURCES", "ReadOnly=1"}, kBadValue},
        {"RemoveOfTheIndex", ODBC_REMOVE_DSN, {"DSN=ODBC Data Sources"}, kBadValue},
        {"RequestZero", 0, {"DSN=Fresh", "Description=d"}, ODBC_ERROR_INVALID_REQUEST_TYPE},
        {"RequestEight", 8, {"DSN=Fresh", "Description=d"}, ODBC_ERROR_INVALID_REQUEST_TYPE},
        {"RequestLarge", 1000, {"DSN=Existing"}, ODBC_ERROR_INVALID_REQUEST_TYPE},
    };
    // Each character ODBC reserves in DSN names.
    for (char reserved : std::string("[]{}(),;?*=!@\\")) {
        std::string name = "Reserved_" + std::to_string(static_cast<int>(reserved));
        cases.push_back({name, ODBC_ADD_DSN, {"DBQ=/x.mdb", std::string("DSN=a") + reserved + "z"},
                         kBadValue});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadRequestTest, ::testing::ValuesIn(BadCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace linuxtest
