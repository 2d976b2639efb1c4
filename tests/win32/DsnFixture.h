#pragma once
// The Access driver registered with the test setup library, and no DSN of the test's
// name under either root before or after the test.

#include "AccessDriverRegistration.h"
#include "RawRegistry.h"

#include <gtest/gtest.h>

namespace win32test {

inline constexpr const char* kDataSources = "Software\\ODBC\\ODBC.INI\\ODBC Data Sources";

// Request codes and roots of one kind of DSN.
struct DsnScope {
    const char* name;
    int32_t add, configure, remove;
    RootKey root;   // where the DSN lives
    RootKey other;  // where it must not show up
};

inline constexpr DsnScope kUserScope{"User", 1, 2, 3, RootKey::CurrentUser, RootKey::LocalMachine};
inline constexpr DsnScope kSystemScope{"System", 4, 5, 6, RootKey::LocalMachine,
                                       RootKey::CurrentUser};

inline std::string ScopeName(const ::testing::TestParamInfo<DsnScope>& info) {
    return info.param.name;
}

class DsnFixture : public ::testing::Test {
protected:
    static constexpr const char* kDsn = "Dunmere Orders";

    DsnFixture() { Forget(); }
    ~DsnFixture() override { Forget(); }

    static void Forget() {
        for (RootKey root : {RootKey::CurrentUser, RootKey::LocalMachine}) {
            DeleteTree(root, DsnKey(kDsn));
            DeleteValue(root, kDataSources, kDsn);
        }
    }

    static std::optional<std::string> DsnValue(RootKey root, const std::string& name) {
        return StringValue(root, DsnKey(kDsn), name);
    }

    AccessDriverRegistration driver_;
};

}  // namespace win32test
