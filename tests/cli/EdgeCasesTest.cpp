// The command's rules at their edges: each limit at it and one past it, the other case of a
// name, the relative folder, the character just inside and just outside an escape.

#include "CliHarness.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace clitest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A password that a person wrote by hand under a key in lower or mixed case is a password too.
TEST_F(CliOnDoubles, ShowMasksThePasswordWhateverTheCaseOfItsKey) {
    for (const auto& [dsn, key] : {std::pair{"Lower", "pwd"}, std::pair{"Mixed", "Pwd"}}) {
        SCOPED_TRACE(key);
        StoreDsn(platform::DsnScope::User, dsn, {{key, "s3cret"}});

        CliResult text = Run({"show", dsn});
        CliResult json = Run({"show", dsn, "--json"});

        ASSERT_EQ(text.status, 0) << text.err;
        ASSERT_EQ(json.status, 0) << json.err;
        EXPECT_THAT(Lines(text.out), ElementsAre(std::string("Driver=") + kAccessDriver,
                                                 std::string(key) + "=********"));
        EXPECT_THAT(text.out + json.out, Not(HasSubstr("s3cret")));
    }
}

// The longest name a DSN may have is taken; one character more is refused before any request.
TEST_F(CliOnDoubles, ADsnNameOfThirtyTwoCharactersIsTakenAndThirtyThreeRefused) {
    const std::string longest(32, 'n');

    CliResult taken = Run({"add", "--name", longest, "--database", kDatabase});
    CliResult refused = Run({"add", "--name", longest + "n", "--database", kDatabase});

    EXPECT_EQ(taken.status, 0) << taken.err;
    ASSERT_EQ(fake_.installer.calls.size(), 1u);
    EXPECT_EQ(Pairs(fake_.installer.calls[0].attributes).front(), "DSN=" + longest);
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("at most 32"));
}

// A relative working folder is made absolute against the current folder, as the database is:
// the DSN is opened later from anywhere.
TEST_F(CliOnDoubles, ARelativeWorkingFolderIsStoredAbsolute) {
    CliResult result = Run({"add", "--name", "Sales", "--database", kDatabase, "--dir", "work"});

    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(fake_.installer.calls.size(), 1u);
    const std::string expected = (std::filesystem::current_path() / "work").string();
    EXPECT_THAT(Pairs(fake_.installer.calls[0].attributes), Contains("DefaultDir=" + expected));
}

// A registry that cannot be read is not bad input: the command exits 1, as for any request
// that was not carried out, and never 2 ("nothing was done, fix the command line").
TEST_F(CliOnDoubles, ARegistryErrorOfADryRunExitsOne) {
    fake_.registry.FailReadsWith("Invalid data type for 'Driver': REG_DWORD");

    CliResult result = Run({"add", "--name", "Sales", "--database", kDatabase, "--dry-run"});

    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_THAT(result.err, HasSubstr("Invalid data type for 'Driver': REG_DWORD"));
    EXPECT_TRUE(fake_.installer.calls.empty());
}

// DSN names differ only in ASCII case for neither driver manager: a later component of a form
// finds the DSN that an earlier one adds under another case.
TEST_F(CliOnDoubles, ADryRunOfAFormFindsWhatAnEarlierComponentAddedInAnotherCase) {
    ScratchFolder folder;
    const std::string file =
        folder
            .Write("steps.dfm",
                   "object Form1: TForm1\n"
                   "  object AddFresh: TAccessDSNCreator\n    DSNNameOrAlias = 'Fresh'\n"
                   "    DatabaseFile = '" +
                       std::string(kDatabase) +
                       "'\n  end\n"
                       "  object ConfigFresh: TAccessDSNCreator\n    Action = CONFIG_DSN\n"
                       "    DSNNameOrAlias = 'FRESH'\n"
                       "    DatabaseFile = '" +
                       std::string(kDatabase) +
                       "'\n  end\n"
                       "  object RemoveFresh: TAccessDSNCreator\n    Action = REMOVE_DSN\n"
                       "    DSNNameOrAlias = 'fresh'\n  end\n"
                       "end\n")
            .string();

    CliResult result = Run({"run", file, "--dry-run"});

    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, Not(HasSubstr("would fail")));
    EXPECT_THAT(result.out, HasSubstr("component: RemoveFresh\nrequest: 3 ODBC_REMOVE_DSN\n"));
    EXPECT_TRUE(fake_.installer.calls.empty());
}

// A shown value is cut only when it is longer than 200 characters.
TEST_F(CliOnDoubles, ADryRunCutsAValueOnlyPastTwoHundredCharacters) {
    CliResult whole = Run({"add", "--name", "Sales", "--database", kDatabase, "--description",
                           std::string(200, 'd'), "--dry-run"});
    CliResult cut = Run({"add", "--name", "Sales", "--database", kDatabase, "--description",
                         std::string(201, 'd'), "--dry-run"});

    EXPECT_THAT(Lines(whole.out), Contains("Description=" + std::string(200, 'd')));
    EXPECT_THAT(Lines(cut.out),
                Contains("Description=" + std::string(200, 'd') + "... (201 characters)"));
}

// A message that shows what another program stored escapes every control character, the unit
// separator and DEL too: a stored value cannot move the cursor or rewrite the line.
TEST_F(CliOnDoubles, AMessageEscapesTheLastControlCharacterAndDel) {
    fake_.registry.SetValue(platform::RootKey::CurrentUser, "Software\\ODBC\\ODBC.INI\\Other",
                            "Driver", "Other\x1F\x7F driver");

    CliResult result = Run({"remove", "--name", "Other", "--dry-run"});

    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_THAT(result.out + result.err, HasSubstr("Other\\x1F\\x7F driver"));
    EXPECT_THAT(result.out + result.err, Not(HasSubstr("\x1F")));
    EXPECT_THAT(result.out + result.err, Not(HasSubstr("\x7F")));
}

#ifndef _WIN32
// A workgroup file holding a NUL (#0 in a form) cannot stand in a line of unixODBC's files:
// it is refused as bad input, with the reason, before any request.
TEST_F(CliOnDoubles, AFormsWorkgroupFileHoldingANulIsRefusedWithTheReason) {
    ScratchFolder folder;
    const std::string file = folder
                                 .Write("nul.dfm",
                                        "object AccessDSNCreator1: TAccessDSNCreator\n"
                                        "  DSNNameOrAlias = 'Sales'\n"
                                        "  DatabaseFile = '" +
                                            std::string(kDatabase) +
                                            "'\n"
                                            "  WorkGroupFile = '/srv/a'#0'.mdw'\n"
                                            "end\n")
                                 .string();

    CliResult result = Run({"run", file});

    EXPECT_EQ(result.status, 2) << result.out << result.err;
    EXPECT_THAT(result.err, HasSubstr("NUL"));
    EXPECT_TRUE(fake_.installer.calls.empty());
}
#endif

}  // namespace
}  // namespace clitest
