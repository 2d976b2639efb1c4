// The data source list's Windows backend on Wine's registry: the "ODBC Data Sources"
// index of each root.

#include "RawRegistry.h"

#include <platform/Binding.h>

#include <gmock/gmock.h>

#include <windows.h>

namespace clitest {
namespace {

using ::testing::Contains;
using ::testing::Not;
using win32test::RootKey;

// The path is relative to a root key, so the same text serves the user's and the machine's index.
constexpr const char* kIndex = "Software\\ODBC\\ODBC.INI\\ODBC Data Sources";

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries AsPairs(const std::vector<platform::DataSourceEntry>& entries) {
    Entries pairs;
    for (const platform::DataSourceEntry& entry : entries) pairs.emplace_back(entry.name, entry.driver);
    return pairs;
}

// Removes one index value when it goes, also when the test ends early. It writes nothing itself,
// so a test declares the guard first and sets the value afterwards.
class IndexValue {
public:
    IndexValue(RootKey root, std::string name) : root_(root), name_(std::move(name)) {}
    ~IndexValue() { win32test::DeleteValue(root_, kIndex, name_); }
    IndexValue(const IndexValue&) = delete;
    IndexValue& operator=(const IndexValue&) = delete;

private:
    RootKey root_;
    std::string name_;
};

TEST(Win32DataSources, ListsTheIndexOfEachRoot) {
    IndexValue user(RootKey::CurrentUser, "Dunmere List User");
    IndexValue system(RootKey::LocalMachine, "Dunmere List System");
    IndexValue odd(RootKey::CurrentUser, "Dunmere List Odd");
    win32test::SetString(RootKey::CurrentUser, kIndex, "Dunmere List User",
                         "Microsoft Access Driver (*.mdb)");
    win32test::SetString(RootKey::LocalMachine, kIndex, "Dunmere List System",
                         "Microsoft Excel Driver (*.xls)");
    // The number 1 as four little-endian bytes. The length is given because the bytes hold NULs,
    // at which a plain literal would end.
    win32test::SetRaw(RootKey::CurrentUser, kIndex, "Dunmere List Odd", REG_DWORD,
                      std::string("\x01\x00\x00\x00", 4));

    platform::IDataSourceList& list = *platform::Native().dataSources;
    Entries users = AsPairs(list.UserDataSources());
    Entries systems = AsPairs(list.SystemDataSources());

    // Contains rather than equality, as the registry may hold other data sources beside the
    // test's.
    EXPECT_THAT(users, Contains(std::pair<std::string, std::string>(
                           "Dunmere List User", "Microsoft Access Driver (*.mdb)")));
    // A value that is no string names the data source but no driver.
    EXPECT_THAT(users, Contains(std::pair<std::string, std::string>("Dunmere List Odd", "")));
    EXPECT_THAT(systems, Contains(std::pair<std::string, std::string>(
                             "Dunmere List System", "Microsoft Excel Driver (*.xls)")));
    // The user's entry must not show up in the machine's list. The matcher looks at the name
    // alone, so it would be found under whatever driver.
    EXPECT_THAT(systems, Not(Contains(::testing::Field(&std::pair<std::string, std::string>::first,
                                                       "Dunmere List User"))));
}

}  // namespace
}  // namespace clitest
