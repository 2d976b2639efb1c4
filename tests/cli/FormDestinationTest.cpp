// Where save and export write their form: a new file; an existing one only with --force (the
// file untouched without it); never into a folder; standard output for "-", with the very
// bytes the file would hold and no file named "-".

#include "CliHarness.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace clitest {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Both commands write the same form of the DSN Sales, so that one table serves both.
struct Writer {
    const char* name;
    std::vector<std::string> head;  // the command up to FILE
    std::vector<std::string> tail;  // what follows FILE
};

const Writer kWriters[] = {
    {"Save", {"save"}, {"--name", "Sales", "--database", kDatabase}},
    {"Export", {"export", "Sales"}, {}},
};

class FormDestination : public CliOnDoubles, public ::testing::WithParamInterface<Writer> {
protected:
    FormDestination() { StoreDsn(platform::DsnScope::User, "Sales", {{"DBQ", kDatabase}}); }

    CliResult Write(const std::string& file, std::vector<std::string> more = {}) {
        std::vector<std::string> arguments = GetParam().head;
        arguments.push_back(file);
        arguments.insert(arguments.end(), GetParam().tail.begin(), GetParam().tail.end());
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Run(arguments);
    }

    ScratchFolder scratch_;
};

TEST_P(FormDestination, AnExistingFileIsReplacedOnlyWithForce) {
    const fs::path file = scratch_.Write("sales.dfm", "old bytes\n");

    CliResult refused = Write(file.string());

    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_THAT(refused.err, HasSubstr("the file '" + file.string() + "' exists: give --force"));
    EXPECT_EQ(ReadBytes(file), "old bytes\n");

    CliResult forced = Write(file.string(), {"--force"});

    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.out, "dunmere: wrote " + file.string() + "\n");
    EXPECT_THAT(ReadBytes(file), HasSubstr("DSNNameOrAlias = 'Sales'"));
}

TEST_P(FormDestination, ANewFileIsWrittenWithoutForce) {
    const fs::path file = scratch_.Path() / "new.dfm";

    CliResult result = Write(file.string());

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(ReadBytes(file), HasSubstr("DSNNameOrAlias = 'Sales'"));
}

TEST_P(FormDestination, AFolderIsRefusedWithOrWithoutForce) {
    const fs::path folder = scratch_.Path() / "forms";
    fs::create_directory(folder);

    for (const std::vector<std::string>& more : {std::vector<std::string>{}, {"--force"}}) {
        CliResult result = Write(folder.string(), more);
        EXPECT_EQ(result.status, 2);
        EXPECT_THAT(result.err, HasSubstr("'" + folder.string() + "' is a folder"));
    }
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(fs::exists(folder.string() + ".tmp"));
}

TEST_P(FormDestination, AnEmptyNameIsAUsageError) {
    CliResult result = Write("");

    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr("FILE is empty: name the form file to write, or -"));
}

TEST_P(FormDestination, ADashIsStandardOutputWithTheFilesBytes) {
    const fs::path file = scratch_.Path() / "sales.dfm";
    for (const bool binary : {false, true}) {
        std::vector<std::string> more;
        if (binary) more.push_back("--binary");
        fs::remove(file);
        ASSERT_EQ(Write(file.string(), more).status, 0);

        CliResult result = Write("-", more);

        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, ReadBytes(file)) << "binary " << binary;
        EXPECT_FALSE(fs::exists("-"));
    }
}

#ifndef _WIN32
// A link that names no file: writing through it makes a file elsewhere, which only --force
// asks for; the link stays a link.
TEST_P(FormDestination, ALinkToNothingIsWrittenThroughOnlyWithForce) {
    const fs::path link = scratch_.Path() / "link.dfm";
    const fs::path target = scratch_.Path() / "target.dfm";
    fs::create_symlink(target, link);

    CliResult refused = Write(link.string());

    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("is a link to '" + target.string() +
                                       "', which does not exist: give --force"));
    EXPECT_FALSE(fs::exists(target));

    CliResult forced = Write(link.string(), {"--force"});

    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_THAT(ReadBytes(target), HasSubstr("DSNNameOrAlias = 'Sales'"));
}
#endif

INSTANTIATE_TEST_SUITE_P(Commands, FormDestination, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

// The destination is checked before the DSN is looked up: the usage error comes first.
TEST_F(CliOnDoubles, ExportToAnExistingFileIsRefusedBeforeTheDsnIsRead) {
    ScratchFolder scratch;
    const fs::path file = scratch.Write("ghost.dfm", "kept");

    CliResult result = Run({"export", "Ghost", file.string()});

    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr("exists: give --force"));
    EXPECT_EQ(ReadBytes(file), "kept");
}

}  // namespace
}  // namespace clitest
