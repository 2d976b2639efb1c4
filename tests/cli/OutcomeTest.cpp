// What the command reports after Execute: success on standard output; a refusal by the
// installer with the installer's own messages, or a failed workgroup step, as exit status 1.

#include "CliHarness.h"

#include <gmock/gmock.h>

namespace clitest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST_F(CliOnDoubles, SuccessSaysWhatWasDone) {
    // A database that exists: only the outcome speaks on standard error.
    ScratchFolder scratch;
    const std::string database = scratch.Write("s.mdb", "").string();
    CliResult result = Run({"add", "--name", "Sales", "--database", database});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "dunmere: added user DSN 'Sales'\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(CliOnDoubles, InstallerRefusalExitsOneWithTheInstallersMessages) {
    // A database that exists: only the outcome speaks on standard error.
    ScratchFolder scratch;
    const std::string database = scratch.Write("s.mdb", "").string();
    fake_.installer.answer = false;
    fake_.installer.errors = {{11, "Access driver setup: no DSN \"Sales\" to configure"},
                              {1, "General installer error"}};

    CliResult result = Run({"config", "--name", "Sales", "--database", database});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(fake_.installer.calls.size(), 1u);
    EXPECT_THAT(Lines(result.err),
                ElementsAre("dunmere: installer error 11: Access driver setup: no DSN \"Sales\" to configure",
                            "dunmere: installer error 1: General installer error",
                            "dunmere: the ODBC installer refused to configure user DSN 'Sales'"));
    EXPECT_EQ(result.out, "");
}

TEST_F(CliOnDoubles, ARefusalWithoutMessagesStillSaysWhatWasRefused) {
    fake_.installer.answer = false;

    CliResult result = Run({"remove", "--system", "--name", "Sales"});

    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(Lines(result.err),
                ElementsAre("dunmere: the ODBC installer refused to remove system DSN 'Sales'"));
}

TEST_F(CliOnDoubles, AWorkgroupStepThatFindsNoKeyExitsOne) {
    // A database that exists: only the outcome speaks on standard error.
    ScratchFolder scratch;
    const std::string database = scratch.Write("s.mdb", "").string();
    // The installer answers true but leaves no key behind.
    CliResult result =
        Run({"add", "--name", "Sales", "--database", database, "--workgroup", "/d/secured.mdw"});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(fake_.installer.calls.size(), 1u);
    EXPECT_FALSE(AnyRegistryWrite());
    ASSERT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_THAT(result.err, HasSubstr("SystemDB=/d/secured.mdw"));
}

TEST_F(CliOnDoubles, ARegistryErrorExitsOneWithItsText) {
    // A database that exists: only the outcome speaks on standard error.
    ScratchFolder scratch;
    const std::string database = scratch.Write("s.mdb", "").string();
    InstallerCreatesKeys();
    fake_.registry.FailWritesWith("Failed to set data for 'SystemDB': access denied");

    CliResult result =
        Run({"add", "--name", "Sales", "--database", database, "--workgroup", "/d/secured.mdw"});

    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(Lines(result.err),
                ElementsAre("dunmere add: Failed to set data for 'SystemDB': access denied"));
}

}  // namespace
}  // namespace clitest
