// An application linked against Dunmere5 at run time (its import library, so the operating
// system loads the module and its runtime with the program): it adds a DSN through the
// component on Wine's real ODBC installer, and catches an error that the registry layer raises
// inside the runtime, through the module.

#include "../../win32/AccessDriverRegistration.h"
#include "../../win32/RawRegistry.h"

#include <component/AccessDSNCreateUnit.h>
#include <design/TavixAbout.h>
#include <platform/Registry.h>

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using namespace win32test;
using AccessDSNCreateUnit::TAccessDSNCreator;

constexpr const char* kDsn = "Dunmere5 application test";

// The DSN goes again at the end, with its entry in the list, whatever the test did.
struct DsnCleanup {
    ~DsnCleanup() {
        DeleteTree(RootKey::CurrentUser, DsnKey(kDsn));
        DeleteValue(RootKey::CurrentUser, std::string(kOdbcIni) + "\\ODBC Data Sources", kDsn);
    }
};

bool CodeOf(const void* address, const char* module) {
    HMODULE holder = nullptr;
    ::GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        static_cast<LPCSTR>(address), &holder);
    return holder != nullptr && holder == ::GetModuleHandleA(module);
}

TEST(Dunmere5Application, AddsADsnThroughTheComponentOnTheRealInstaller) {
    AccessDriverRegistration driver;
    DsnCleanup cleanup;
    DeleteTree(RootKey::CurrentUser, DsnKey(kDsn));

    TAccessDSNCreator creator(nullptr);
    // The object's class is the module's (its virtual table lies there), not a copy in this
    // program, and the module came with the program.
    EXPECT_TRUE(CodeOf(*reinterpret_cast<void* const*>(&creator), "Dunmere5.dll"));
    creator.SetAction(AccessDSNCreateUnit::ADD_DSN);
    creator.SetDSNNameOrAlias(kDsn);
    creator.SetDSNUserDescription("added by the application test");
    creator.SetDatabaseFile("C:\\data\\orders.mdb");
    EXPECT_TRUE(creator.Execute());

    EXPECT_TRUE(KeyExists(RootKey::CurrentUser, DsnKey(kDsn)));
    EXPECT_EQ(StringValue(RootKey::CurrentUser, DsnKey(kDsn), "DBQ"), "C:\\data\\orders.mdb");
    EXPECT_EQ(StringValue(RootKey::CurrentUser, DsnKey(kDsn), "Description"),
              "added by the application test");
}

TEST(Dunmere5Application, ReachesTheModulesRoutinesAndVariables) {
    // Bound at load time through the module's export list: routines, and a variable that lives
    // in the module, not in a copy of this program's.
    EXPECT_EQ(AccessDSNCreateUnit::GetYNStringFromBoolean(true), "Yes");
    EXPECT_EQ(AccessDSNCreateUnit::GetDSNActionFromEnumType(AccessDSNCreateUnit::REMOVE_DSN), 3);
    EXPECT_EQ(TavixAbout::TavixAboutForm, nullptr);
    EXPECT_TRUE(CodeOf(&TavixAbout::TavixAboutForm, "Dunmere5.dll"));
}

TEST(Dunmere5Application, CatchesARegistryErrorRaisedInTheRuntime) {
    AccessDriverRegistration driver;
    DsnCleanup cleanup;
    DeleteTree(RootKey::CurrentUser, DsnKey(kDsn));
    // The driver's "Driver" value as a number: the registry layer refuses to read it as text.
    SetRaw(RootKey::LocalMachine, driver.Key(), "Driver", REG_DWORD, std::string("\x01\0\0\0", 4));

    TAccessDSNCreator creator(nullptr);
    creator.SetAction(AccessDSNCreateUnit::ADD_DSN);
    creator.SetDSNNameOrAlias(kDsn);
    creator.SetDatabaseFile("C:\\data\\orders.mdb");
    try {
        creator.Execute();
        FAIL() << "no error reached the application";
    } catch (const platform::ERegistryException& error) {
        EXPECT_NE(std::string(error.what()).find("Invalid data type for 'Driver'"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, DsnKey(kDsn)));
}

}  // namespace
