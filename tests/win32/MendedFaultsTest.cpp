// Texts that would reach other keys or smuggle pairs into the installer's list are
// refused before anything is written; an unclosed ExtraAttributes is closed.

#include "DsnFixture.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/Binding.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>
#include <vector>

using namespace std::string_literals;
namespace AD = AccessDSNCodeUnit;

namespace win32test {
namespace {

// The existing DSN, under both roots, that a name like "Dunmere Orders\" would reach.
class RefusedRequest : public DsnFixture {
protected:
    // The keys are created before the snapshots are taken, so the baseline already holds them. In
    // the opposite order ExpectNothingWritten would report the staged keys as a change.
    RefusedRequest() {
        CreateKey(RootKey::CurrentUser, DsnKey(kDsn));
        CreateKey(RootKey::LocalMachine, DsnKey(kDsn));
        user_ = TakeSnapshot(RootKey::CurrentUser, "Software\\ODBC");
        machine_ = TakeSnapshot(RootKey::LocalMachine, "Software\\ODBC");
    }

    // Compares the whole Software\ODBC tree under both roots with the constructor's baseline. A
    // stray empty subkey, a changed value type or a deleted DSN all fail it, wherever in the tree
    // they turn up.
    void ExpectNothingWritten() {
        EXPECT_EQ(TakeSnapshot(RootKey::CurrentUser, "Software\\ODBC"), user_);
        EXPECT_EQ(TakeSnapshot(RootKey::LocalMachine, "Software\\ODBC"), machine_);
    }

    Snapshot user_;
    Snapshot machine_;
};

// The name becomes part of a generated test name, so it may hold only letters, digits and
// underscores. The call returns the tested function's own result.
struct NamedCall {
    const char* name;
    std::function<bool(const std::string& dsn)> call;
};

// Each call fixes every argument but the DSN name, so a refusal can be put down to the name. The
// first number is the ODBC installer's request: 1, 2 and 3 add, configure and remove a user DSN; 4
// and 6 add and remove a system DSN.
const NamedCall kCallsWithADsnName[] = {
    {"CreateUser", [](const std::string& dsn) {
         return AD::CreateDSN(1, 1, dsn, "", "C:\\a.mdb", "", "C:\\a.mdw", "", "", "");
     }},
    {"CreateSystem", [](const std::string& dsn) {
         return AD::CreateDSN(4, 1, dsn, "", "C:\\a.mdb", "", "C:\\a.mdw", "", "", "");
     }},
    {"ConfigureUser", [](const std::string& dsn) {
         return AD::ConfigureDSN(2, 1, dsn, "", "C:\\a.mdb", "", "C:\\a.mdw", "", "", "");
     }},
    {"RemoveUser", [](const std::string& dsn) { return AD::RemoveDSN(3, 1, dsn); }},
    {"RemoveSystem", [](const std::string& dsn) { return AD::RemoveDSN(6, 1, dsn); }},
    {"RegisterMDW", [](const std::string& dsn) { return AD::RegisterMDW(dsn, "C:\\a.mdw"); }},
    {"RegisterSystemMDW",
     [](const std::string& dsn) { return AD::RegisterSystemMDW(dsn, "C:\\a.mdw"); }},
};

struct BadName {
    const char* name;
    std::string dsn;
};

// A backslash splits a registry path, so "Dunmere Orders\Sub" would address a key below the DSN's
// own. The other entries are punctuation that ODBC reserves in DSN names, and control characters.
// In "\x7fOrders" the escape ends before the "O" because that is no hex digit; a letter from A to
// F there would be swallowed into the escape.
const BadName kBadNames[] = {
    {"TrailingBackslash", "Dunmere Orders\\"}, {"InnerBackslash", "Dunmere Orders\\Sub"},
    {"OpenBracket", "Dunmere Orders["},        {"CloseBracket", "Dunmere Orders]"},
    {"OpenBrace", "Dunmere{Orders"},           {"CloseBrace", "Dunmere}Orders"},
    {"OpenParen", "Dunmere(Orders"},           {"CloseParen", "Dunmere)Orders"},
    {"Comma", "Dunmere,Orders"},               {"Semicolon", "Dunmere;Orders"},
    {"Question", "Dunmere?Orders"},            {"Star", "Dunmere*Orders"},
    {"Equals", "Dunmere=Orders"},              {"Bang", "Dunmere!Orders"},
    {"At", "Dunmere@Orders"},                  {"Tab", "Dunmere\tOrders"},
    {"LineFeed", "Dunmere Orders\n"},          {"Delete", "Dunmere\x7fOrders"},
};

// The parameter pairs one call with one bad name. Seven calls and 18 names give 126 tests, each
// with its own staged keys and snapshots from RefusedRequest.
class InvalidDsnName : public RefusedRequest,
                       public ::testing::WithParamInterface<std::tuple<NamedCall, BadName>> {};

// The return value alone is not enough: a call could write part of its data and then report
// failure, so the registry is compared as well.
TEST_P(InvalidDsnName, IsRefusedWithNothingWritten) {
    const auto& [call, bad] = GetParam();
    EXPECT_FALSE(call.call(bad.dsn));
    ExpectNothingWritten();
}

INSTANTIATE_TEST_SUITE_P(Calls, InvalidDsnName,
                         ::testing::Combine(::testing::ValuesIn(kCallsWithADsnName),
                                            ::testing::ValuesIn(kBadNames)),
                         [](const auto& info) {
                             // Gives names such as "CreateUser_TrailingBackslash", which tell the
                             // failing call and the character apart without decoding an index.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// A NUL inside a text would end its pair early and let the rest pass as pairs of its own.

const std::string kSmuggled = "x\0Driver=C:\\evil.dll"s;

// Sends a request in which one text, chosen by its index, is replaced by the smuggled one while
// the other six stay ordinary. With field 5, for example, "admin" gives way to it and the DSN name
// remains "Dunmere Orders".
bool Create(int32_t request, int field, const std::string& smuggled) {
    // The order is that of the parameters of CreateDSN and ConfigureDSN, and of kFields below. All
    // of them must change together, or a test would be named after a different field than the one
    // it spoils.
    std::string texts[7] = {"Dunmere Orders", "Orders", "C:\\a.mdb", "C:\\", "", "admin", "pw"};
    texts[field] = smuggled;
    // Requests 1 and 4 add a DSN, for the user and the system; the remaining ones used here, 2 and
    // 5, configure one and need the other function.
    return request == 1 || request == 4
               ? AD::CreateDSN(request, 1, texts[0], texts[1], texts[2], texts[3], texts[4],
                               texts[5], texts[6], "")
               : AD::ConfigureDSN(request, 1, texts[0], texts[1], texts[2], texts[3], texts[4],
                                  texts[5], texts[6], "");
}

class NulInAText : public RefusedRequest,
                   public ::testing::WithParamInterface<std::tuple<int32_t, int>> {};

TEST_P(NulInAText, IsRefusedWithNothingWritten) {
    const auto& [request, field] = GetParam();
    EXPECT_FALSE(Create(request, field, kSmuggled));
    ExpectNothingWritten();
}

// Used only for test names, indexed by the same field number as the texts in Create.
const char* const kFields[] = {"DSNName",       "Description", "DatabaseFile", "DefaultDir",
                               "WorkGroupFile", "UserID",      "Password"};

// Range excludes its end, so 0 to 7 yields the indices 0 to 6. Four requests with seven fields
// make 28 tests, named like "Request1_DSNName".
INSTANTIATE_TEST_SUITE_P(
    Fields, NulInAText, ::testing::Combine(::testing::Values(1, 2, 4, 5), ::testing::Range(0, 7)),
    [](const auto& info) {
        return "Request" + std::to_string(std::get<0>(info.param)) + "_" +
               kFields[std::get<1>(info.param)];
    });

// The third name stays within its key but ends in a control character. Refusal shows as a result
// whose strings are all empty, and the closing snapshot check makes sure that the lookup created
// no key.
TEST_F(RefusedRequest, ADriverNameThatLeavesItsKeyReadsNothing) {
    // "<driver>\" and "<driver>\<sub>" would open the driver's own key or one below it.
    for (const std::string& name : {std::string(kAccessDriver) + "\\",
                                    std::string(kAccessDriver) + "\\..", "Microsoft Access\x01"s}) {
        AD::TODBCDriverInfo info = AD::GetODBCInfo(name);
        EXPECT_TRUE(info.Driver.empty()) << name;
        EXPECT_TRUE(info.DriverODBCVer.empty()) << name;
        EXPECT_TRUE(info.FileExtns.empty()) << name;
    }
    ExpectNothingWritten();
}

// The value names of the DSN's key, as written.
std::set<std::string> ValueNames(RootKey root, const std::string& dsn) {
    std::set<std::string> names;
    Snapshot snapshot = TakeSnapshot(root, DsnKey(dsn));
    // Indexing with "" picks the DSN's own key and leaves out its subkeys. For an absent key the
    // index operator inserts an empty entry, so the result is an empty set and not an error.
    for (const auto& [name, value] : snapshot[""]) names.insert(name);
    return names;
}

// Hands every request on to Wine's installer and keeps the list as it went out: what
// lies past a list that lacks its double NUL is chance, so the bytes are checked too.
class PassThroughInstaller final : public platform::IOdbcInstaller {
public:
    bool SQLConfigDataSource(int32_t request, const std::string& driver,
                             const std::string& attributes) override {
        // Recorded before the call, so the list is kept whatever the installer answers.
        lists.push_back(attributes);
        return native_.SQLConfigDataSource(request, driver, attributes);
    }
    std::vector<platform::InstallerError> InstallerErrors() override {
        return native_.InstallerErrors();
    }

    std::vector<std::string> lists;

private:
    platform::IOdbcInstaller& native_ = *platform::Native().installer;
};

class UnclosedExtraAttributes : public DsnFixture {
protected:
    // Must stay declared before the override, which holds its address: members are destroyed in
    // reverse order, so the override goes first.
    PassThroughInstaller installer_;
    platform::ScopedOverride override_{platform::Services{.installer = &installer_}};
};

TEST_F(UnclosedExtraAttributes, AreClosedSoThatTheListEndsWhereTheCallerMeantIt) {
    // The "s" suffix keeps the inner NUL; as a plain C string the text would stop after "2048".
    // The text has a NUL between its pairs but none after the last, which is the unclosed case.
    ASSERT_TRUE(AD::CreateDSN(1, 1, kDsn, "Orders", "C:\\a.mdb", "", "", "", "",
                              "MaxBufferSize=2048\0PageTimeout=5"s));
    EXPECT_EQ(DsnValue(RootKey::CurrentUser, "PageTimeout"), "5");
    EXPECT_EQ(DsnValue(RootKey::CurrentUser, "MaxBufferSize"), "2048");
    // The full set of names is compared, so a pair read from beyond the list's end would show up
    // as an extra value.
    EXPECT_EQ(ValueNames(RootKey::CurrentUser, kDsn),
              (std::set<std::string>{"Driver", "DBQ", "DefaultDir", "Description", "FIL", "UID",
                                     "MaxBufferSize", "PageTimeout"}));

    // The configure path gets a single unclosed pair. PageTimeout must go from 5 to 7, which
    // proves that this second request was applied.
    ASSERT_TRUE(AD::ConfigureDSN(2, 1, kDsn, "Orders", "C:\\a.mdb", "", "", "", "",
                                 "PageTimeout=7"s));
    EXPECT_EQ(DsnValue(RootKey::CurrentUser, "PageTimeout"), "7");

    // One list from the create and one from the configure request; the loop below would pass
    // without checking anything if none had been recorded.
    ASSERT_EQ(installer_.lists.size(), 2u);
    for (const std::string& list : installer_.lists) {
        // Guards the subtraction below: for a list shorter than two bytes it would wrap around and
        // substr would throw.
        ASSERT_GE(list.size(), 2u);
        EXPECT_EQ(list.substr(list.size() - 2), "\0\0"s) << list;
    }
}

}  // namespace
}  // namespace win32test
