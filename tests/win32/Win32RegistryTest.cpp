// The advapi32 registry backend on Wine's registry, each test below a scratch key of
// its own.

#include "RawRegistry.h"

#include <platform/win32/Win32Registry.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <system_error>

using namespace std::string_literals;
using platform::ERegistryException;

namespace win32test {
namespace {

// Each test gets a fresh fixture, so no open key or chosen root carries over from one test to the
// next. Members are destroyed in reverse order of declaration: registry_ goes first, while
// scratch_ still exists.
class Win32RegistryTest : public ::testing::Test {
protected:
    Win32RegistryTest()
        : scratch_(RootKey::CurrentUser, "Software\\" + TestScopedName("Dunmere.")) {
        // Made up front because many tests open this key with create off, and such an open fails
        // on a missing key.
        CreateKey(RootKey::CurrentUser, scratch_.Path());
    }

    // The leading backslash makes the registry object start at its root key; without it the path
    // would be taken from the open key. The raw helpers take scratch_.Path() as it is, since they
    // are given the root separately. Absolute("Missing") is a backslash, the scratch path, another
    // backslash and "Missing".
    std::string Absolute(const std::string& below = "") const {
        return "\\" + scratch_.Path() + (below.empty() ? "" : "\\" + below);
    }

    ScratchKey scratch_;
    platform::win32::Win32Registry registry_;
};

TEST_F(Win32RegistryTest, WritesAStringValueThatReadsBack) {
    // A trailing backslash on the path must not stop the open.
    ASSERT_TRUE(registry_.OpenKey(Absolute() + "\\", false));
    registry_.WriteString("SystemDB", "C:\\Data\\secured.mdw");
    EXPECT_EQ(registry_.ReadString("SystemDB"), "C:\\Data\\secured.mdw");
    registry_.WriteString("SystemDB", "");
    EXPECT_EQ(registry_.ReadString("SystemDB"), "");
    // Long enough to show a write that cuts the text short. It is checked through the raw helper,
    // so that a matching error in ReadString cannot hide it.
    registry_.WriteString("SystemDB", std::string(5000, 'p'));
    registry_.CloseKey();
    EXPECT_EQ(StringValue(RootKey::CurrentUser, scratch_.Path(), "SystemDB"),
              std::string(5000, 'p'));
}

TEST_F(Win32RegistryTest, ReadsValuesWithAndWithoutTheirClosingNul) {
    // The s suffix keeps the written NUL as data: "abc\0"s has four characters, while "abc" in the
    // next line passes three and so stores no terminator.
    SetRaw(RootKey::CurrentUser, scratch_.Path(), "Closed", REG_SZ, "abc\0"s);
    SetRaw(RootKey::CurrentUser, scratch_.Path(), "Open", REG_SZ, "abc");
    SetRaw(RootKey::CurrentUser, scratch_.Path(), "Expand", REG_EXPAND_SZ, "%WINDIR%\\x\0"s);
    ASSERT_TRUE(registry_.OpenKeyReadOnly(Absolute()));
    EXPECT_EQ(registry_.ReadString("Closed"), "abc");
    EXPECT_EQ(registry_.ReadString("Open"), "abc");
    EXPECT_EQ(registry_.ReadString("Expand"), "%WINDIR%\\x");  // as stored, not expanded
}

TEST_F(Win32RegistryTest, AMissingValueOrNoOpenKeyReadsEmpty) {
    EXPECT_EQ(registry_.ReadString("Driver"), "");
    ASSERT_TRUE(registry_.OpenKeyReadOnly(Absolute()));
    EXPECT_EQ(registry_.ReadString("Driver"), "");
    registry_.CloseKey();
    // The value exists from here on, so an empty result can only come from the closed key.
    SetString(RootKey::CurrentUser, scratch_.Path(), "Driver", "x.dll");
    EXPECT_EQ(registry_.ReadString("Driver"), "");  // closed: nothing to read from
}

TEST_F(Win32RegistryTest, OpenWithoutCreateNeverCreates) {
    EXPECT_FALSE(registry_.OpenKey(Absolute("Missing"), false));
    EXPECT_FALSE(registry_.OpenKeyReadOnly(Absolute("Missing")));
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, scratch_.Path() + "\\Missing"));
    // Both opens failed and none came before them, so there is no key to write to. Reading in that
    // state gives an empty string, but writing throws.
    EXPECT_THROW(registry_.WriteString("SystemDB", "x"), ERegistryException);  // nothing open
}

TEST_F(Win32RegistryTest, OpenWithCreateMakesTheKey) {
    // Neither level exists yet, so one call has to make both "Made" and "Deeper".
    ASSERT_TRUE(registry_.OpenKey(Absolute("Made\\Deeper"), true));
    registry_.WriteString("Name", "value");
    registry_.CloseKey();
    EXPECT_EQ(StringValue(RootKey::CurrentUser, scratch_.Path() + "\\Made\\Deeper", "Name"),
              "value");
}

TEST_F(Win32RegistryTest, APathWithoutLeadingBackslashIsTakenFromTheOpenKey) {
    CreateKey(RootKey::CurrentUser, scratch_.Path() + "\\Child");
    SetString(RootKey::CurrentUser, scratch_.Path() + "\\Child", "Where", "child");
    ASSERT_TRUE(registry_.OpenKeyReadOnly(Absolute()));
    ASSERT_TRUE(registry_.OpenKeyReadOnly("Child"));
    EXPECT_EQ(registry_.ReadString("Where"), "child");
    // From the root again, however deep the open key is.
    ASSERT_TRUE(registry_.OpenKeyReadOnly(Absolute()));
    // Only the child has "Where". Had the last open stayed at the child, this would still read
    // "child".
    EXPECT_EQ(registry_.ReadString("Where"), "");
}

TEST_F(Win32RegistryTest, AFailedOpenKeepsTheOpenKey) {
    SetString(RootKey::CurrentUser, scratch_.Path(), "Name", "kept");
    ASSERT_TRUE(registry_.OpenKey(Absolute(), false));
    EXPECT_FALSE(registry_.OpenKey(Absolute("Missing"), false));
    EXPECT_EQ(registry_.ReadString("Name"), "kept");
}

// The registry's own refusal keeps its Win32 error as the exception's code; one the accessor
// makes itself (a NUL in the text) has none.
TEST_F(Win32RegistryTest, AReadOnlyKeyRefusesWrites) {
    ASSERT_TRUE(registry_.OpenKeyReadOnly(Absolute()));
    try {
        registry_.WriteString("Name", "x");
        ADD_FAILURE() << "no ERegistryException";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.code(), std::error_code(ERROR_ACCESS_DENIED, std::system_category()))
            << e.what();
    }
    EXPECT_EQ(StringValue(RootKey::CurrentUser, scratch_.Path(), "Name"), std::nullopt);
}

TEST_F(Win32RegistryTest, ATextWithANulIsRefusedAndNothingWritten) {
    ASSERT_TRUE(registry_.OpenKey(Absolute(), false));
    try {
        registry_.WriteString("SystemDB", "C:\\a.mdw\0C:\\b.mdw"s);
        ADD_FAILURE() << "no ERegistryException";
    } catch (const ERegistryException& e) {
        EXPECT_FALSE(e.code()) << e.code().value();
    }
    EXPECT_EQ(StringValue(RootKey::CurrentUser, scratch_.Path(), "SystemDB"), std::nullopt);
}

TEST_F(Win32RegistryTest, SelectingARootClosesTheKeyAndChangesWherePathsStart) {
    // The same path is used below both roots, so one Absolute() can open either key, and the
    // "Root" value tells which of them was reached.
    ScratchKey machine(RootKey::LocalMachine, scratch_.Path());
    CreateKey(RootKey::LocalMachine, machine.Path());
    SetString(RootKey::CurrentUser, scratch_.Path(), "Root", "user");
    SetString(RootKey::LocalMachine, machine.Path(), "Root", "machine");

    ASSERT_TRUE(registry_.OpenKeyReadOnly(Absolute()));
    EXPECT_EQ(registry_.ReadString("Root"), "user");  // the current user's root by default
    registry_.SetRootKey(RootKey::LocalMachine);
    EXPECT_EQ(registry_.ReadString("Root"), "");  // closed by the change
    // The path is the same as in the first open; only the selected root makes it lead to the other
    // key.
    ASSERT_TRUE(registry_.OpenKey(Absolute(), false));
    EXPECT_EQ(registry_.ReadString("Root"), "machine");
    registry_.WriteString("Written", "here");
    registry_.CloseKey();
    EXPECT_EQ(StringValue(RootKey::LocalMachine, machine.Path(), "Written"), "here");
    EXPECT_EQ(StringValue(RootKey::CurrentUser, scratch_.Path(), "Written"), std::nullopt);
}

// One stored value of a type that ReadString must refuse. The name becomes part of the test's
// name, so it has to be unique and made of letters and digits.
struct NonString {
    const char* name;
    DWORD type;
    std::string data;
};

class NonStringValue : public Win32RegistryTest, public ::testing::WithParamInterface<NonString> {};

TEST_P(NonStringValue, RaisesERegistryExceptionNamingTheValue) {
    SetRaw(RootKey::CurrentUser, scratch_.Path(), "Driver", GetParam().type, GetParam().data);
    ASSERT_TRUE(registry_.OpenKeyReadOnly(Absolute()));
    // Caught by hand rather than with EXPECT_THROW, because the message has to be looked at too.
    // ADD_FAILURE is reached only if ReadString returns.
    try {
        registry_.ReadString("Driver");
        ADD_FAILURE() << "no ERegistryException";
    } catch (const ERegistryException& e) {
        EXPECT_NE(std::string(e.what()).find("'Driver'"), std::string::npos) << e.what();
    }
}

// The data fits its type: four bytes for the DWORD, eight for the QWORD. The multi-string needs
// the s suffix to keep all five characters, its inner and closing NULs included.
INSTANTIATE_TEST_SUITE_P(
    Types, NonStringValue,
    ::testing::Values(NonString{"Dword", REG_DWORD, std::string(4, '\1')},
                      NonString{"Binary", REG_BINARY, "\x01\x02\x03"},
                      NonString{"MultiString", REG_MULTI_SZ, "a\0b\0\0"s},
                      NonString{"Qword", REG_QWORD, std::string(8, '\2')},
                      NonString{"EmptyBinary", REG_BINARY, ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace win32test
