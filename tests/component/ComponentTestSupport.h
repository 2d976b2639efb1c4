#pragma once
// Shared by the component's tests: the recording platform with the Access driver
// registered, and paths in the platform's own form.

#include <component/AccessDSNCreateUnit.h>

#include <platform/testing/FakePlatform.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

namespace AccessDSNCreateUnit {

// Test names and failure messages show ordinals, not the raw byte.
inline void PrintTo(TDSNExecuteAction action, std::ostream* os) { *os << static_cast<int>(action); }
inline void PrintTo(TDatabaseType type, std::ostream* os) { *os << static_cast<int>(type); }

}  // namespace AccessDSNCreateUnit

namespace component_tests {

// Test names of the enumerators, as the source spells them; ordinals beyond the enumeration
// by their number.
inline std::string EnumeratorName(AccessDSNCreateUnit::TDSNExecuteAction action) {
    static const char* const kNames[] = {"ADD_DSN",           "CONFIG_DSN",     "REMOVE_DSN",
                                         "ADD_SYS_DSN",       "CONFIG_SYS_DSN", "REMOVE_SYS_DSN",
                                         "REMOVE_DEFAULT_DSN"};
    const int ordinal = static_cast<int>(action);
    return ordinal < 7 ? kNames[ordinal] : "Ordinal" + std::to_string(ordinal);
}

inline std::string EnumeratorName(AccessDSNCreateUnit::TDatabaseType type) {
    static const char* const kNames[] = {"DB_ACCESS",  "DB_EXCEL", "DB_TEXT",
                                         "DB_PARADOX", "DB_DBASE", "DB_FOXPRO"};
    const int ordinal = static_cast<int>(type);
    return ordinal < 6 ? kNames[ordinal] : "Ordinal" + std::to_string(ordinal);
}

inline const std::string kAccessDriver = "Microsoft Access Driver (*.mdb)";
inline const std::string kAccessDriverKey = "Software\\ODBC\\ODBCINST.INI\\" + kAccessDriver;
inline const std::string kAccessDriverLibrary = "odbcjt32.dll";

#ifdef _WIN32
inline const std::string kSalesFolder = "C:\\Data\\Sales\\";
inline const std::string kArchiveFolder = "D:\\Archive\\";
// "été" as the system's text: the ANSI code page (Windows-1252 in the tests' Wine prefix).
inline const std::string kSystemEte = "\xE9t\xE9";
#else
inline const std::string kSalesFolder = "/srv/data/sales/";
inline const std::string kArchiveFolder = "/var/archive/";
// "été" as the system's text: UTF-8.
inline const std::string kSystemEte = "\xC3\xA9t\xC3\xA9";
#endif
inline const std::string kSalesDatabase = kSalesFolder + "orders.mdb";
inline const std::string kArchiveDatabase = kArchiveFolder + "old.mdb";

// Pairs as the installer receives them: each key and value closed by NUL.
inline std::string Pairs(std::initializer_list<std::pair<const char*, std::string>> pairs) {
    std::string text;
    for (const auto& [key, value] : pairs) {
        text += key;
        text += value;
        text += '\0';
    }
    return text;
}

// The fragment a new component builds.
inline std::string DefaultFragment() {
    return Pairs({{"ExtendedAnsiSQL=", "0"}, {"ImplicitCommitSync=", ""},
                  {"MaxBufferSize=", "2048"}, {"MaxScanRows=", "8"}, {"PageTimeout=", "5"},
                  {"ReadOnly=", "0"}, {"Exclusive=", "0"}, {"SafeTransactions=", "0"},
                  {"Threads=", "3"}, {"UserCommitSync=", "Yes"}});
}

class ComponentTest : public ::testing::Test {
protected:
    ComponentTest() {
        fake.registry.SetValue(platform::RootKey::LocalMachine, kAccessDriverKey, "Driver",
                               kAccessDriverLibrary);
    }

    platform::testing::FakePlatform fake;
    AccessDSNCreateUnit::TAccessDSNCreator creator{nullptr};
};

template <typename Param>
class ComponentTestWithParam : public ComponentTest, public ::testing::WithParamInterface<Param> {};

}  // namespace component_tests
