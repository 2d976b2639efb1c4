// Usage errors and bad input: exit status 2, one line on standard error, and neither the
// installer nor the registry is called.

#include "CliHarness.h"

#include <gmock/gmock.h>

#include <optional>
#include <sstream>

namespace clitest {
namespace {

using ::testing::HasSubstr;

// One row of the usage error table: a command line with its standard input, and the text the error
// must contain.
struct BadInputCase {
    const char* label;
    // Starts at the command word. The program's own name is not part of it.
    std::vector<std::string> arguments;
    const char* input;
    // Matched as a substring, so a row that gives just an option name pins which option is blamed
    // and leaves the wording free.
    const char* errorHolds;  // a part of the one error line
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// The suite is instantiated without a name generator and its tests are therefore numbered; the
// printed label is what tells a reader which row failed.
std::ostream& operator<<(std::ostream& out, const BadInputCase& c) { return out << c.label; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base. GoogleTest builds a new
// fixture for each row, so recorded calls do not carry over from one row to the next.
class BadInput : public CliOnDoubles, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInput, StopsWithExitTwoBeforeAnythingIsWritten) {
    const BadInputCase& c = GetParam();
    CliResult result = Run(c.arguments, c.input);

    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_TRUE(fake_.installer.calls.empty());
    // Counts WriteString operations and nothing else: a command that reads the registry before it
    // refuses still passes.
    EXPECT_FALSE(AnyRegistryWrite());
    // An assertion that ends the test, with the whole error text as its message. A usage text
    // printed after the error would make more than one line and fail here.
    ASSERT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_THAT(result.err, HasSubstr(c.errorHolds));
    // The refusal goes to standard error alone, so a script that captures standard output gets no
    // half-finished report.
    EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Refused, BadInput,
    ::testing::Values(
        BadInputCase{"ReservedCharacterInName",
                     {"add", "--name", "Sales;Orders", "--database", "/d/s.mdb"},
                     "",
                     "the DSN name 'Sales;Orders' is refused"},
        BadInputCase{"BackslashInName", {"remove", "--name", "Sales\\Orders"}, "", "is refused"},
        // The installer's list of DSN names, in any case and with blanks around it.
        BadInputCase{"IndexOfDsnNamesToAdd",
                     {"add", "--name", "ODBC Data Sources", "--database", "/d/s.mdb"},
                     "",
                     "lists the DSN names"},
        BadInputCase{"IndexOfDsnNamesToRemove",
                     {"remove", "--name", " odbc data sources "},
                     "",
                     "lists the DSN names"},
        BadInputCase{
            "IndexOfDsnNamesToShow", {"show", "ODBC DATA SOURCES"}, "", "lists the DSN names"},
        BadInputCase{"IndexOfDsnNamesToExport",
                     {"export", "Odbc Data Sources", "x.dfm"},
                     "",
                     "lists the DSN names"},
        BadInputCase{"BracketInNameOfConfig",
                     {"config", "--name", "[Sales]", "--database", "/d/s.mdb"},
                     "",
                     "is refused"},
        BadInputCase{"LineBreakInName",
                     {"add", "--name", "Sales\nOrders", "--database", "/d/s.mdb"},
                     "",
                     "is refused"},
        BadInputCase{"EmptyNameForAdd",
                     {"add", "--name", "", "--database", "/d/s.mdb"},
                     "",
                     "must not be empty"},
        BadInputCase{"NoDatabaseForAdd", {"add", "--name", "Sales"}, "", "needs the database file"},
        BadInputCase{"EmptyDatabaseForAdd",
                     {"add", "--name", "Sales", "--database", ""},
                     "",
                     "needs the database file"},
        BadInputCase{"NoDatabaseForConfigWithReset",
                     {"config", "--name", "Sales", "--reset", "--read-only"},
                     "",
                     "needs the database file"},
        BadInputCase{"NoNameForAdd", {"add", "--database", "/d/s.mdb"}, "", "--name is required"},
        BadInputCase{"NoNameForConfig", {"config", "--read-only"}, "", "--name is required"},
        BadInputCase{"NoNameForRemove", {"remove"}, "", "--name is required"},
        BadInputCase{
            "NameWithRemoveDefault", {"remove", "--default", "--name", "Sales"}, "", "--name"},
        BadInputCase{"NameOverThirtyTwoCharacters",
                     {"add", "--name", std::string(33, 'n'), "--database", "/d/s.mdb"},
                     "",
                     "is 33 bytes long: a DSN name takes at most 32 bytes"},
        BadInputCase{"PasswordOnTheCommandLine",
                     {"add", "--name", "Sales", "--database", "/d/s.mdb", "--password", "s3cret"},
                     "",
                     "use --password-stdin"},
        BadInputCase{
            "BufferSizeNoMultipleOf512",
            {"add", "--name", "Sales", "--database", "/d/s.mdb", "--max-buffer-size", "1000"},
            "",
            "--max-buffer-size 1000: the value must be a multiple of 512"},
        BadInputCase{
            "BufferSizeNotANumber",
            {"add", "--name", "Sales", "--database", "/d/s.mdb", "--max-buffer-size", "big"},
            "",
            "--max-buffer-size"},
        BadInputCase{
            "ThreadsBeyond32Bits",
            {"add", "--name", "Sales", "--database", "/d/s.mdb", "--threads", "4294967296"},
            "",
            "--threads"},
        BadInputCase{
            "UserCommitSyncNeitherYesNorNo",
            {"add", "--name", "Sales", "--database", "/d/s.mdb", "--user-commit-sync", "maybe"},
            "",
            "--user-commit-sync"},
        BadInputCase{"DetailedExitCodeWithCheck",
                     {"add", "--name", "Sales", "--database", "/d/s.mdb", "--check",
                      "--detailed-exitcode"},
                     "",
                     "--detailed-exitcode"},
        BadInputCase{"DefaultWithSystem", {"remove", "--default", "--system"}, "", "--system"},
        BadInputCase{"PropertyOptionOnRemove",
                     {"remove", "--name", "Sales", "--database", "/d/s.mdb"},
                     "",
                     "--database"},
        BadInputCase{"UnknownOption",
                     {"add", "--name", "Sales", "--database", "/d/s.mdb", "--colour"},
                     "",
                     "--colour"},
        BadInputCase{"UnknownCommand", {"create", "--name", "Sales"}, "", "create"},
        BadInputCase{"MistypedOption",
                     {"add", "--nmae", "Sales", "--database", "/d/s.mdb"},
                     "",
                     "did you mean --name?"},
        BadInputCase{"NoCommand", {}, "", "dunmere"},
        BadInputCase{"PasswordStdinWithNothingToRead",
                     {"add", "--name", "Sales", "--database", "/d/s.mdb", "--password-stdin"},
                     "",
                     "--password-stdin"},
        BadInputCase{"RunOfAMissingFile",
                     {"run", "/nonexistent/dunmere/setup.dfm"},
                     "",
                     "/nonexistent/dunmere/setup.dfm"},
        BadInputCase{"RunWithoutFile", {"run"}, "", "FILE"},
        BadInputCase{
            "SaveDefaultWithoutRemove", {"save", "x.dfm", "--default"}, "", "--action remove"}),
    [](const auto& info) { return std::string(info.param.label); });

// Form files the command must refuse as a whole, before the first component runs.
struct BadFormCase {
    const char* label;
    // A std::string, unlike the literals beside it, because one row builds its text at run time.
    std::string text;
    // The part of the message about the form's content. The file's path is checked separately for
    // every row.
    const char* errorHolds;
};

// Prints the label alone, so a failing row is not shown with its form text.
std::ostream& operator<<(std::ostream& out, const BadFormCase& c) { return out << c.label; }

// Builds nested objects that are all properly closed: DeepObjects(2) gives two "object A:
// TComponent" lines followed by two "end" lines. Since the text is balanced, depth is the one
// thing left to refuse. A reader that calls itself once per level would go as many calls deep as
// there are levels.
std::string DeepObjects(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "object A: TComponent\n";
    for (int i = 0; i < levels; ++i) text += "end\n";
    return text;
}

class BadFormFile : public CliOnDoubles, public ::testing::WithParamInterface<BadFormCase> {};

TEST_P(BadFormFile, StopsWithExitTwoBeforeTheFirstComponentRuns) {
    // Must outlive the run, because its destructor deletes the folder together with the form file.
    ScratchFolder folder;
    // Text and binary forms are both written under the same .dfm name, so the command has to tell
    // them apart by content, not by extension.
    std::string file = folder.Write("setup.dfm", GetParam().text).string();

    CliResult result = Run({"run", file});

    EXPECT_EQ(result.status, 2) << result.err;
    // The row with two components gives this its weight: the first is sound and only the second
    // has a refused name. An empty call list shows that the whole file was checked before the
    // first component reached the installer.
    EXPECT_TRUE(fake_.installer.calls.empty());
    EXPECT_FALSE(AnyRegistryWrite());
    ASSERT_EQ(Lines(result.err).size(), 1u) << result.err;
    // The path is needed in the message because the line numbers and offsets mean nothing without
    // the file they count in.
    EXPECT_THAT(result.err, HasSubstr(file));
    EXPECT_THAT(result.err, HasSubstr(GetParam().errorHolds));
}

INSTANTIATE_TEST_SUITE_P(
    Refused, BadFormFile,
    ::testing::Values(
        BadFormCase{"ObjectWithoutEnd",
                    "object AccessDSNCreator1: TAccessDSNCreator\n  DSNNameOrAlias = 'Sales'\n",
                    "line"},
        BadFormCase{"WrongValueType",
                    "object AccessDSNCreator1: TAccessDSNCreator\n  optThreads = 'many'\nend\n",
                    "line 2"},
        BadFormCase{"UnknownEnumerator",
                    "object AccessDSNCreator1: TAccessDSNCreator\n  Action = ADD_EVERYTHING\nend\n",
                    "line 2"},
        BadFormCase{"TruncatedBinary", "TPF0\x11TAccessDSNCreator", "offset"},
        BadFormCase{"NoCreatorInIt", "object Form1: TForm1\n  Caption = 'Setup'\nend\n",
                    "holds no TAccessDSNCreator"},
        BadFormCase{"SecondComponentsNameRefused",
                    "object Form1: TForm1\n"
                    "  object AccessDSNCreator1: TAccessDSNCreator\n"
                    "    DSNNameOrAlias = 'Sales'\n    DatabaseFile = '/d/s.mdb'\n  end\n"
                    "  object AccessDSNCreator2: TAccessDSNCreator\n"
                    "    DSNNameOrAlias = 'Or=ders'\n    DatabaseFile = '/d/o.mdb'\n  end\n"
                    "end\n",
                    "AccessDSNCreator2: the DSN name 'Or=ders' is refused"},
        BadFormCase{"TypoInAPropertyOfTheComponent",
                    "object Form1: TForm1\n  Caption = 'Setup'\n"
                    "  object AccessDSNCreator1: TAccessDSNCreator\n"
                    "    DSNNameOrAlias = 'Sales'\n    DatabaseFile = '/d/s.mdb'\n"
                    "    optDSNReadOnyl = True\n  end\nend\n",
                    "line 6, column 5: class TAccessDSNCreator has no property 'optDSNReadOnyl'"},
        BadFormCase{"TwoComponentsOfOneName",
                    "object Form1: TForm1\n"
                    "  object AccessDSNCreator1: TAccessDSNCreator\n  end\n"
                    "  object AccessDSNCreator1: TAccessDSNCreator\n  end\nend\n",
                    "line 4, column 3: a component named AccessDSNCreator1 already exists (line 2, "
                    "column 3)"},
        BadFormCase{"ValueMissingBeforeEnd",
                    "object AccessDSNCreator1: TAccessDSNCreator\n  DSNNameOrAlias =\nend\n",
                    "line 2, column 19: expected a value for 'DSNNameOrAlias' but found 'end'"},
        BadFormCase{"DeeplyNestedObjects", DeepObjects(20000), "nested too deeply"},
        BadFormCase{
            "NameBeyondAsciiWithoutTheMark", "object Creador\xC3\xB1: TAccessDSNCreator\nend\n",
            "line 1, column 15: invalid character #195 (with the byte after it, the UTF-8 of"},
        BadFormCase{
            "BinaryDamagedByLineEndConversion",
            std::string("\xFF\x0D\x0A\x00TACCESSDSNCREATOR\x00\x30\x10\x05\x00\x00\x00TPF0\x00",
                        33),
            "offset 1: a binary form file damaged by a conversion of line ends"},
        BadFormCase{
            "AddWithoutDatabase",
            "object AccessDSNCreator1: TAccessDSNCreator\n  DSNNameOrAlias = 'Sales'\nend\n",
            "AccessDSNCreator1: adding a DSN needs the database file"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CliOnDoubles, RunOfAFileThatCannotBeReadGivesThePathAndTheReason) {
    ScratchFolder folder;
    // Inside a folder that has just been created and holds nothing, so the file is certain not to
    // exist.
    const std::string missing = (folder.Path() / "missing.dfm").string();
    const std::string directory = folder.Path().string();
    // Both pairs deduce to std::string and const char*, as the braced list needs one element type.
    // The directory is a case of its own because on Linux opening one for reading can succeed,
    // with only the read failing.
    for (const auto& [path, reason] : {std::pair{missing, "No such file or directory"},
                                       std::pair{directory, "is a directory"}}) {
        // Both passes run the same checks, so the trace is what tells which path failed.
        SCOPED_TRACE(path);
        CliResult result = Run({"run", path});
        EXPECT_EQ(result.status, 2);
        // The recorder is shared by both passes, so in the second one this covers the first as
        // well.
        EXPECT_TRUE(fake_.installer.calls.empty());
        EXPECT_THAT(result.err, HasSubstr(path));
        EXPECT_THAT(result.err, HasSubstr(reason));
    }
}

TEST_F(CliOnDoubles, SaveOfARefusedNameWritesNoFile) {
    ScratchFolder folder;
    std::filesystem::path file = folder.Path() / "setup.dfm";

    // The name has to be refused before the output file is opened, since opening it for writing
    // would already leave an empty file behind.
    CliResult result = Run({"save", file.string(), "--name", "Sales*", "--database", "/d/s.mdb"});

    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr("is refused"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

// An argument that could not be brought into the ANSI code page (empty here) stops the whole
// command line, naming the option it belongs to.
struct UnheldArgumentCase {
    const char* label;
    // An element without a value stands for an argument the code page could not hold, which is
    // different from an empty argument.
    std::vector<std::optional<std::string>> arguments;
    // What the message must blame: the option the value belongs to, or "argument N" when there is
    // none.
    const char* named;
};

std::ostream& operator<<(std::ostream& out, const UnheldArgumentCase& c) { return out << c.label; }

// Combines the fixture and the parameter in the same way as BadInput, for the same reason.
class UnheldArgument : public CliOnDoubles,
                       public ::testing::WithParamInterface<UnheldArgumentCase> {};

TEST_P(UnheldArgument, StopsWithExitTwoNamingItsOption) {
    std::istringstream in("s3cret\n");
    std::ostringstream out, err;

    // Calls RunCli directly because Run takes plain strings and could not pass on an argument that
    // has no value.
    const int status = dunmere::cli::RunCli(GetParam().arguments, {in, out, err});

    EXPECT_EQ(status, 2);
    EXPECT_TRUE(fake_.installer.calls.empty());
    EXPECT_FALSE(AnyRegistryWrite());
    EXPECT_EQ(out.str(), "");
    ASSERT_EQ(Lines(err.str()).size(), 1u) << err.str();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: 0
    // on a match, npos otherwise. For the row OptionValue the line must begin with "dunmere:
    // --name: the text holds a character that". What follows is left open.
    EXPECT_EQ(err.str().rfind(std::string("dunmere: ") + GetParam().named +
                                  ": the text holds a "
                                  "character that",
                              0),
              0u)
        << err.str();
}

// Default-constructed and therefore without a value. Passing "" instead would be an ordinary empty
// argument.
const std::optional<std::string> kUnheld;

INSTANTIATE_TEST_SUITE_P(
    Arguments, UnheldArgument,
    ::testing::Values(
        UnheldArgumentCase{
            "OptionValue", {"add", "--name", kUnheld, "--database", "/d/s.mdb"}, "--name"},
        // Given as "--database=...", the option comes apart from its value.
        UnheldArgumentCase{
            "JoinedValue", {"add", "--name", "Sales", "--database", kUnheld}, "--database"},
        UnheldArgumentCase{"PositionalFile", {"run", kUnheld}, "argument 2"},
        // The first one the code page cannot hold is named, even with a sound command after it.
        UnheldArgumentCase{"BeforeTheCommand", {kUnheld, "add", "--name", "Sales"}, "argument 1"}),
    [](const auto& info) { return std::string(info.param.label); });

#ifdef DUNMERE_DRIVER_COMMAND
// A mistyped option's value may be a secret: the error names the option, not the words after it.
TEST_F(CliOnDoubles, AMistypedOptionDoesNotShowTheWordsAfterIt) {
    CliResult result = Run({"add", "--name", "Sales", "--database", "/d/s.mdb", "--pasword", "s3cret"});

    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr("--pasword"));
    EXPECT_THAT(result.err, HasSubstr("1 other word (not shown)"));
    EXPECT_THAT(result.err, Not(HasSubstr("s3cret")));
    EXPECT_TRUE(fake_.installer.calls.empty());
}

TEST_F(CliOnDoubles, AnUnknownWordAfterDriverIsNamed) {
    CliResult result = Run({"driver", "instal"});

    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "dunmere driver: unknown command 'instal'; did you mean install? (see dunmere "
              "driver --help)\n");
}
#endif

}  // namespace
}  // namespace clitest
