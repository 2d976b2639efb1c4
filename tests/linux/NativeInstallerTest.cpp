// The unixODBC backend of the installer interface.

#include "AccessDsnLists.h"
#include "UnixOdbcSandbox.h"

#include <platform/Binding.h>

#include <gtest/gtest.h>

namespace linuxtest {
namespace {

// Takes the request code as int32_t, wider than the 16 bits of the installer API's request, so
// that an out-of-range value reaches the backend uncut.
class NativeInstallerTest : public UnixOdbcSandboxTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(NativeInstallerTest, RefusesCodesTheInstallerCannotTakeWithoutWriting) {
    AccessDsn dsn{.name = "Northwind", .database = Sandbox().CopyTestData("nwind.mdb").string()};
    EXPECT_FALSE(platform::Native().installer->SQLConfigDataSource(GetParam(), kAccessDriver, AddList(dsn)));
    // Both stores are checked because a cut code could land in either: 65537 and -65535 would
    // become 1 and write the user file, 65540 would become 4 and write the system file.
    EXPECT_FALSE(HasSection(DsnStore::User, "Northwind"));
    EXPECT_FALSE(HasSection(DsnStore::System, "Northwind"));
}

// Each would be an add (1) or a system add (4) once cut to 16 bits.
INSTANTIATE_TEST_SUITE_P(OutOfRange, NativeInstallerTest, ::testing::Values(65537, 65540, -65535),
                         [](const auto& info) {
                             return std::string(info.param < 0 ? "CodeMinus" : "Code") +
                                    std::to_string(info.param < 0 ? -info.param : info.param);
                         });

TEST_F(UnixOdbcSandboxTest, TheNativeInstallerAddsAndReportsWhatItRefused) {
    AccessDsn dsn{.name = "Northwind", .database = Sandbox().CopyTestData("nwind.mdb").string()};
    auto* installer = platform::Native().installer;
    ASSERT_TRUE(installer->SQLConfigDataSource(1, kAccessDriver, AddList(dsn)));
    EXPECT_TRUE(HasSection(DsnStore::User, "Northwind"));

    // Request 2 configures an existing DSN, so a missing one is refused. The messages are fetched
    // right after it, before another installer call can clear them.
    EXPECT_FALSE(installer->SQLConfigDataSource(2, kAccessDriver, AttributeList({"DSN=Missing"})));
    auto errors = installer->InstallerErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].message, "");
}

}  // namespace
}  // namespace linuxtest
