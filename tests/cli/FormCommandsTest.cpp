// run and save: form files in both forms, the designer's forms with other controls, file
// order, the first failure, and save → run giving what the options give directly.

#include "CliHarness.h"
#include "FormSamples.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

namespace clitest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Drives the run and save commands against test doubles and checks the exit status, the printed
// lines and the requests that reach the ODBC installer. A test writes a form into a ScratchFolder,
// or lets save write it, runs it and then reads fake_.installer.calls, which gathers over the Run
// calls of one test until it is cleared. Dry runs are judged by what they print and, in several
// tests, by adding nothing to that record. Dsn() takes the first attribute pair, so it needs a
// recorded call with at least one pair; tests assert the number of calls before they index.
std::string Dsn(const platform::testing::InstallerCall& call) { return Pairs(call.attributes).front(); }

// The second object lies inside the first, so file order means the order of the object headers:
// the outer component comes before the one nested in it. The outer one has no Action and counts as
// adding a user DSN; the inner one asks for ADD_SYS_DSN.
constexpr const char* kTwoComponents =
    "object AccessDSNCreator1: TAccessDSNCreator\n"
    "  DSNNameOrAlias = 'Sales'\n"
    "  DatabaseFile = '/d/sales.mdb'\n"
    "  Left = 24\n"
    "  Top = 16\n"
    "  object AccessDSNCreator2: TAccessDSNCreator\n"
    "    Action = ADD_SYS_DSN\n"
    "    DSNNameOrAlias = 'Orders'\n"
    "    DatabaseFile = '/d/orders.mdb'\n"
    "  end\n"
    "end\n";

// As the host's designer writes a form: controls of classes unknown here, dotted and set
// properties, event handlers, and two components nested at different depths.
constexpr const char* kDesignerForm =
    "object Form1: TForm1\n"
    "  Left = 192\n"
    "  Top = 107\n"
    "  Width = 435\n"
    "  Height = 300\n"
    "  Caption = 'Setup'\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Name = 'MS Sans Serif'\n"
    "  Font.Style = [fsBold]\n"
    "  OldCreateOrder = False\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 13\n"
    "  object Button1: TButton\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Caption = '&Go'\n"
    "    OnClick = Button1Click\n"
    "  end\n"
    "  object AccessDSNCreator1: TAccessDSNCreator\n"
    "    DSNNameOrAlias = 'Sales'\n"
    "    DSNUserDescription = 'Sales figures'\n"
    "    DatabaseFile = '/d/sales.mdb'\n"
    "    optDSNReadOnly = True\n"
    "    Left = 40\n"
    "    Top = 48\n"
    "  end\n"
    "  object Panel1: TPanel\n"
    "    Left = 0\n"
    "    Top = 100\n"
    "    Items.Strings = (\n"
    "      'one'\n"
    "      'two')\n"
    "    object AccessDSNCreator2: TAccessDSNCreator\n"
    "      Action = REMOVE_DSN\n"
    "      DSNNameOrAlias = 'Stale'\n"
    "    end\n"
    "  end\n"
    "end\n";

TEST_F(CliOnDoubles, RunExecutesEveryComponentInFileOrder) {
    ScratchFolder folder;
    std::string file = folder.Write("setup.dfm", kTwoComponents).string();

    CliResult result = Run({"run", file});

    ASSERT_EQ(result.status, 0) << result.err;
    // Fatal, because the indexing below would read past the end of the record if a component had
    // been passed over.
    ASSERT_EQ(fake_.installer.calls.size(), 2u);
    EXPECT_EQ(fake_.installer.calls[0].request, 1);
    EXPECT_EQ(Dsn(fake_.installer.calls[0]), "DSN=Sales");
    // ADD_SYS_DSN arrives as request 4, where the component without an Action arrived as 1: the
    // request code is what tells the two scopes apart here.
    EXPECT_EQ(fake_.installer.calls[1].request, 4);
    EXPECT_EQ(Dsn(fake_.installer.calls[1]), "DSN=Orders");
    EXPECT_THAT(Lines(result.out),
                ElementsAre("dunmere: " + file + ": AccessDSNCreator1: added user DSN 'Sales'",
                            "dunmere: " + file + ": AccessDSNCreator2: added system DSN 'Orders'"));
}

TEST_F(CliOnDoubles, RunStopsAtTheFirstFailure) {
    ScratchFolder folder;
    std::string file = folder.Write("setup.dfm", kTwoComponents).string();
    // Refuses whatever is asked, so the second component would fail too if it were tried. The
    // single recorded call below is therefore what shows that the run stopped.
    fake_.installer.answer = false;

    CliResult result = Run({"run", file});

    EXPECT_EQ(result.status, 1);
    ASSERT_EQ(fake_.installer.calls.size(), 1u);
    EXPECT_EQ(Dsn(fake_.installer.calls[0]), "DSN=Sales");
    EXPECT_THAT(result.err, HasSubstr("AccessDSNCreator1: the ODBC installer refused to add user DSN 'Sales'"));
    // The summary is the last line on standard error, after the reason for the failure. Its number
    // is the line of the component's object header, which is 1 because this form opens with the
    // component.
    EXPECT_EQ(Lines(result.err).back(), "dunmere: " + file +
                                            ": done: none; failed: AccessDSNCreator1 (line 1); "
                                            "not run: AccessDSNCreator2");
}

// --keep-going runs the rest after a failure, and still exits 1 with the summary.
TEST_F(CliOnDoubles, RunKeepGoingRunsTheRestAndSaysWhatFailed) {
    ScratchFolder folder;
    std::string file = folder.Write("setup.dfm", kTwoComponents).string();
    fake_.installer.respond = Storing([](const platform::testing::InstallerCall& call) {
        return call.attributes.find("DSN=Sales") != 0;
    });

    CliResult result = Run({"run", file, "--keep-going"});
    CliResult dryRun = Run({"run", file, "--keep-going", "--dry-run"});

    EXPECT_EQ(result.status, 1);
    ASSERT_EQ(fake_.installer.calls.size(), 2u);
    EXPECT_THAT(result.out, HasSubstr("AccessDSNCreator2: added system DSN 'Orders'"));
    EXPECT_EQ(Lines(result.err).back(), "dunmere: " + file +
                                            ": done: AccessDSNCreator2; failed: AccessDSNCreator1 "
                                            "(line 1); not run: none");
    // A dry run of both that the installer would accept: nothing to keep going past.
    EXPECT_EQ(dryRun.status, 0) << dryRun.out;
    EXPECT_THAT(dryRun.out, HasSubstr("component: AccessDSNCreator2\n"));
}

// A component that adds a DSN of a name that is there says it replaced it, in a real run and
// in a dry run; a dry run that would fail sums up as the real run does.
TEST_F(CliOnDoubles, RunSaysWhatItReplacesAndADryRunSumsUpAFailure) {
    ScratchFolder folder;
    StoreDsn(platform::DsnScope::User, "Sales", {{"DBQ", "/d/old.mdb"}});
    std::string twoAdds = folder.Write("adds.dfm", kTwoComponents).string();
    std::string withGhost = folder.Write("ghost.dfm",
                                         "object Form1: TForm1\n"
                                         "  object AccessDSNCreator1: TAccessDSNCreator\n"
                                         "    DSNNameOrAlias = 'Sales'\n"
                                         "    DatabaseFile = '/d/sales.mdb'\n"
                                         "  end\n"
                                         "  object AccessDSNCreator2: TAccessDSNCreator\n"
                                         "    Action = REMOVE_DSN\n"
                                         "    DSNNameOrAlias = 'Ghost'\n"
                                         "  end\n"
                                         "  object AccessDSNCreator3: TAccessDSNCreator\n"
                                         "    DSNNameOrAlias = 'Fresh'\n"
                                         "    DatabaseFile = '/d/fresh.mdb'\n"
                                         "  end\n"
                                         "end\n")
                                .string();

    CliResult dryRun = Run({"run", withGhost, "--dry-run"});
    CliResult real = Run({"run", twoAdds});

    ASSERT_EQ(real.status, 0) << real.err;
    EXPECT_THAT(Lines(real.out),
                ElementsAre("dunmere: " + twoAdds + ": AccessDSNCreator1: replaced user DSN 'Sales'",
                            "dunmere: " + twoAdds + ": AccessDSNCreator2: added system DSN 'Orders'"));
    EXPECT_EQ(dryRun.status, 1) << dryRun.out;
    EXPECT_THAT(dryRun.out, HasSubstr("would replace the DSN of that name\n"));
    EXPECT_THAT(dryRun.out, HasSubstr("would fail: there is no user DSN 'Ghost' to remove"));
    EXPECT_EQ(Lines(dryRun.err).back(), "dunmere: " + withGhost +
                                            ": would be done: AccessDSNCreator1; would fail: "
                                            "AccessDSNCreator2 (line 6); not run: AccessDSNCreator3");
}

// A dry run of a form counts what its earlier components would do: a DSN one adds can be
// configured by the next, and one it removes is no longer there for the one after.
TEST_F(CliOnDoubles, ADryRunOfAFormCountsWhatItsEarlierComponentsWouldDo) {
    ScratchFolder folder;
    // Old is there at the start and Fresh is not. A dry run that looked at the store alone would
    // thus be wrong twice: it would refuse ConfigFresh and accept ConfigOld.
    StoreDsn(platform::DsnScope::User, "Old", {{"DBQ", "/d/old.mdb"}});
    std::string file = folder.Write("steps.dfm", FourStepsForm("/d/fresh.mdb", "/d/old.mdb")).string();

    CliResult dryRun = Run({"run", file, "--dry-run"});

    EXPECT_EQ(dryRun.status, 1) << dryRun.out;
    EXPECT_THAT(dryRun.out, HasSubstr("would fail: there is no user DSN 'Old' to configure"));
    EXPECT_EQ(Lines(dryRun.err).back(), "dunmere: " + file +
                                            ": would be done: AddFresh, ConfigFresh, RemoveOld; would "
                                            "fail: ConfigOld (line 15); not run: none");
    // The effects of the earlier steps are worked out without asking the installer for anything,
    // even for the three steps that would succeed.
    EXPECT_TRUE(fake_.installer.calls.empty());
}

// Form1, Button1 and Panel1 are of other classes, yet the search has to go on inside them: one
// component sits directly in the form and the other within the panel, after a list of strings that
// must be read past correctly.
TEST_F(CliOnDoubles, RunOfADesignerFormExecutesTheComponentsAndPassesOverTheRest) {
    ScratchFolder folder;
    std::string file = folder.Write("Unit1.dfm", kDesignerForm).string();
    // Gives the REMOVE_DSN component something to remove; without it the run would fail for want
    // of the DSN, as Ghost does above.
    StoreDsn(platform::DsnScope::User, "Stale");

    CliResult result = Run({"run", file});

    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(fake_.installer.calls.size(), 2u);
    EXPECT_EQ(fake_.installer.calls[0].request, 1);
    EXPECT_THAT(Pairs(fake_.installer.calls[0].attributes), Contains("Description=Sales figures"));
    // The form's True becomes 1 in the attribute, and optDSNReadOnly becomes ReadOnly: property
    // names and values are both translated on the way to the installer.
    EXPECT_THAT(Pairs(fake_.installer.calls[0].attributes), Contains("ReadOnly=1"));
    EXPECT_EQ(fake_.installer.calls[1].request, 3);
    // A removal sends the name and nothing else. The length is given because the text holds NULs,
    // at which a plain C string would end: 9 characters of DSN=Stale and the 2 NULs that close the
    // list make 11.
    EXPECT_EQ(fake_.installer.calls[1].attributes, std::string("DSN=Stale\0\0", 11));
}

// 1000 is not a multiple of 512 (512 + 488), so the value is replaced by 2048, which is 4 times
// 512. That is a warning on standard error and not a failure: the status stays 0 and the request
// carries the replaced value.
TEST_F(CliOnDoubles, AFormsBufferSizeBehavesAsOnLoading) {
    ScratchFolder folder;
    std::string file = folder.Write("setup.dfm",
                                    "object AccessDSNCreator1: TAccessDSNCreator\n"
                                    "  DSNNameOrAlias = 'Sales'\n  DatabaseFile = '/d/s.mdb'\n"
                                    "  optMaxBufferSize = 1000\nend\n")
                           .string();

    CliResult result = Run({"run", file});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(Lines(result.err),
                ElementsAre("dunmere: Value of optMaxBufferSize MUST be a multiple of 512! "
                            "Resetting value to default of 2048."));
    ASSERT_EQ(fake_.installer.calls.size(), 1u);
    EXPECT_THAT(Pairs(fake_.installer.calls[0].attributes), Contains("MaxBufferSize=2048"));
}

// The parameter says whether save writes the binary form (true) or the text form (false).
class SaveThenRun : public CliOnDoubles, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveThenRun, GivesTheRequestThatTheOptionsGiveDirectly) {
    const bool binary = GetParam();
    ScratchFolder folder;
    std::string file = (folder.Path() / "setup.dfm").string();
    // Both commands get this same list, so a difference in their output can come only from the
    // trip through the file. The description holds a quote and a number sign, which have a meaning
    // of their own in a form's strings and must come back as plain characters.
    std::vector<std::string> options{"--name",        "Sales",         "--description",
                                     "It's #1",       "--database",    kDatabase,
                                     "--workgroup",   "/d/sec.mdw",    "--dir",
                                     "/w/",           "--user",        "clerk",
                                     "--extended-ansi-sql", "1",       "--implicit-commit-sync",
                                     "Yes",           "--max-buffer-size", "4096",
                                     "--max-scan-rows", "0",           "--page-timeout",
                                     "10",            "--read-only",   "--exclusive",
                                     "--safe-transactions", "1",       "--threads",
                                     "1",             "--user-commit-sync", "no"};

    // The action and the scope go into the file here, since run is given neither below; the direct
    // command has to name them itself.
    std::vector<std::string> save{"save", file, "--action", "config", "--system"};
    save.insert(save.end(), options.begin(), options.end());
    if (binary) save.push_back("--binary");
    CliResult saved = Run(save);
    ASSERT_EQ(saved.status, 0) << saved.err;
    // --binary writes the file the designer opens: the resource header, then the stream.
    EXPECT_EQ(
        ReadBytes(file).rfind(std::string("\xFF\x0A\x00TACCESSDSNCREATOR\x00\x30\x10", 23), 0) == 0,
        binary);

    // A form's component sends every property: the command's --reset does the same.
    StoreDsn(platform::DsnScope::System, "Sales");
    // Config needs a DSN that exists, hence the one stored just above. Both commands that follow
    // are dry runs, so neither changes what the other finds.
    std::vector<std::string> direct{"config", "--system", "--reset"};
    direct.insert(direct.end(), options.begin(), options.end());
    direct.push_back("--dry-run");
    CliResult expected = Run(direct);
    CliResult run = Run({"run", file, "--dry-run"});

    ASSERT_EQ(expected.status, 0) << expected.err;
    ASSERT_EQ(run.status, 0) << run.err;
    // The run prints a heading with the component's name and then exactly what the direct command
    // prints, so a property lost or altered in the file would show up here.
    EXPECT_EQ(run.out, "component: AccessDSNCreator1\n" + expected.out);
    EXPECT_TRUE(fake_.installer.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(BothForms, SaveThenRun, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Binary" : "Text";
                         });

#ifdef _WIN32
const std::string kCafe = "Caf\xE9";  // the ANSI code page's (Windows-1252 in the tests' prefix)
#else
// The two bytes are 195 and 169 in decimal, the codes that the older file in the next test spells
// out; the single character they encode is number 233.
const std::string kCafe = "Caf\xC3\xA9";  // UTF-8
#endif

// The saved file is the same on both platforms; this project's older Linux files, which hold
// UTF-8 bytes as codes, still give the name they were saved with.
TEST_F(CliOnDoubles, ANameBeyondAsciiIsSavedAsItsCharactersAndRunsAsTheSameName) {
    ScratchFolder folder;
    const std::string saved = (folder.Path() / "saved.dfm").string();
    CliResult save = Run({"save", saved, "--name", kCafe, "--database", "/d/s.mdb"});
    ASSERT_EQ(save.status, 0) << save.err;
    // One code for the character, 233, whatever bytes the name had on the command line: two on
    // Linux, one on Windows.
    EXPECT_THAT(ReadBytes(saved), HasSubstr("  DSNNameOrAlias = 'Caf'#233\n"));

    const std::string older =
        folder
            .Write("older.dfm",
                   "object AccessDSNCreator1: TAccessDSNCreator\n  DSNNameOrAlias = 'Caf'#195#169\n"
                   "  DatabaseFile = '/d/s.mdb'\nend\n")
            .string();
    for (const std::string& file : {saved, older}) {
        SCOPED_TRACE(file);
        // The record still holds the call of the file before; without this the second pass would
        // count 2.
        fake_.installer.calls.clear();
        CliResult run = Run({"run", file});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(fake_.installer.calls.size(), 1u);
        EXPECT_EQ(Dsn(fake_.installer.calls[0]), "DSN=" + kCafe);
    }
}

TEST_F(CliOnDoubles, SaveLeavesOutDefaultsAndTheOptionsNotGiven) {
    ScratchFolder folder;
    std::string file = (folder.Path() / "setup.dfm").string();

    CliResult result = Run({"save", file, "--name", "Sales", "--database", kDatabase, "--threads",
                            "3", "--page-timeout", "9"});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "dunmere: wrote " + file + "\n");
    const std::string text = ReadBytes(file);
    EXPECT_EQ(text.rfind("object AccessDSNCreator1: TAccessDSNCreator\n", 0), 0u) << text;
    EXPECT_THAT(text, HasSubstr("  DSNNameOrAlias = 'Sales'\n"));
    EXPECT_THAT(text, HasSubstr("  DatabaseFile = '" + std::string(kDatabase) + "'\n"));
    EXPECT_THAT(text, HasSubstr("  optPageTimeout = 9\n"));
    // Given at its default, and not given at all.
    EXPECT_THAT(text, Not(HasSubstr("optThreads")));
    EXPECT_THAT(text, Not(HasSubstr("optMaxBufferSize")));
    EXPECT_THAT(text, Not(HasSubstr("Action")));
    EXPECT_THAT(text, Not(HasSubstr("Password")));
}

// Two copies of one frame, each owning a component of the same name, as the designer has it:
// every creator runs, in file order, named by its path through the frame.
constexpr const char* kTwoFrames =
    "object Form1: TForm1\n"
    "  inline Frame1: TDsnFrame\n"
    "    inherited AccessDSNCreator1: TAccessDSNCreator\n"
    "      DSNNameOrAlias = 'Sales'\n"
    "      DatabaseFile = '/d/sales.mdb'\n"
    "    end\n"
    "  end\n"
    "  inline Frame2: TDsnFrame\n"
    "    Left = 8\n"
    "    object Panel1: TPanel\n"
    "      inherited AccessDSNCreator1: TAccessDSNCreator\n"
    "        DSNNameOrAlias = 'Stock'\n"
    "        DatabaseFile = '/d/stock.mdb'\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "end\n";

TEST_F(CliOnDoubles, RunOfTwoFramesRunsEachFramesComponentNamedByItsPath) {
    ScratchFolder folder;
    const std::string file = folder.Write("frames.dfm", kTwoFrames).string();

    CliResult result = Run({"run", file});
    CliResult dryRun = Run({"run", file, "--dry-run", "--json"});

    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(fake_.installer.calls.size(), 2u);
    EXPECT_EQ(Dsn(fake_.installer.calls[0]), "DSN=Sales");
    EXPECT_EQ(Dsn(fake_.installer.calls[1]), "DSN=Stock");
    EXPECT_THAT(Lines(result.out),
                ElementsAre("dunmere: " + file + ": Frame1.AccessDSNCreator1: added user DSN 'Sales'",
                            "dunmere: " + file + ": Frame2.AccessDSNCreator1: added user DSN 'Stock'"));
    ASSERT_EQ(dryRun.status, 0) << dryRun.err;
    EXPECT_THAT(dryRun.out, HasSubstr("\"component\": \"Frame2.AccessDSNCreator1\""));

    // The summary names the failed one by its path, at its own line.
    fake_.installer.calls.clear();
    fake_.installer.respond = Storing([](const platform::testing::InstallerCall& call) {
        return call.attributes.find("DSN=Sales") != 0;
    });
    CliResult failed = Run({"run", file, "--keep-going"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_THAT(failed.err, HasSubstr(file + ": Frame1.AccessDSNCreator1: the ODBC installer refused"));
    EXPECT_EQ(Lines(failed.err).back(), "dunmere: " + file +
                                            ": done: Frame2.AccessDSNCreator1; failed: "
                                            "Frame1.AccessDSNCreator1 (line 3); not run: none");
}

// Two components of one name in one frame are refused, at the second one's place.
TEST_F(CliOnDoubles, RunRefusesTwoComponentsOfOneNameInOneFrame) {
    ScratchFolder folder;
    const std::string file = folder.Write("frame.dfm",
                                          "object Form1: TForm1\n"
                                          "  inline Frame1: TDsnFrame\n"
                                          "    object AccessDSNCreator1: TAccessDSNCreator\n"
                                          "    end\n"
                                          "    object accessdsncreator1: TAccessDSNCreator\n"
                                          "    end\n"
                                          "  end\n"
                                          "end\n")
                                 .string();

    CliResult result = Run({"run", file});

    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr(file + ": line 5, column 5: a component named "
                                             "accessdsncreator1 already exists (line 3, column 5)"));
    EXPECT_TRUE(fake_.installer.calls.empty());
}

#ifdef _WIN32
const std::string kAnadir = "A\xF1" "adir";  // Windows-1252, the tests' ANSI code page
#else
const std::string kAnadir = "A\xC3\xB1" "adir";
#endif

// A form of the designer's newer versions: the UTF-8 mark, and names beyond ASCII in classes,
// objects, events and the component itself.
TEST_F(CliOnDoubles, RunOfAUtf8FormWithNamesBeyondAsciiRunsItsComponents) {
    ScratchFolder folder;
    const std::string file =
        folder
            .Write("Unit1.dfm",
                   "\xEF\xBB\xBF"
                   "object FormularioPrincipal: TFormularioPrincipal\n"
                   "  Caption = 'Configuraci\xC3\xB3n'\n"
                   "  object Tama\xC3\xB1oModoTactilCtrl: TcxDBSpinEdit\n"
                   "    Properties.OnChange = Tama\xC3\xB1oCambiado\n"
                   "  end\n"
                   "  object ButtonDin\xC3\xA2mico: TButton\n"
                   "    OnClick = A\xC3\xB1" "adirDocumentosButtonClick\n"
                   "  end\n"
                   "  object CreadorA\xC3\xB1" "adir: TAccessDSNCreator\n"
                   "    DSNNameOrAlias = 'Ventas'\n"
                   "    DatabaseFile = '/d/ventas.mdb'\n"
                   "  end\n"
                   "end\n")
            .string();

    CliResult result = Run({"run", file});

    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(fake_.installer.calls.size(), 1u);
    EXPECT_EQ(result.out, "dunmere: " + file + ": Creador" + kAnadir + ": added user DSN 'Ventas'\n");
}

// save --component names the component by the same rule, as text (with the UTF-8 mark when
// the name needs it) or binary, and run reads the name back; a name that is none is refused
// before anything is written, and the DSN name keeps its own rules.
TEST_F(CliOnDoubles, SaveNamesTheComponentAndRunReadsTheNameBack) {
    ScratchFolder folder;
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string file = (folder.Path() / (binary ? "b.dfm" : "t.dfm")).string();
        std::vector<std::string> save = {"save", file, "--component", "Creador" + kAnadir,
                                         "--name", "Ventas", "--database", "/d/v.mdb"};
        if (binary) save.push_back("--binary");
        CliResult saved = Run(save);
        ASSERT_EQ(saved.status, 0) << saved.err;
        const std::string bytes = ReadBytes(file);
        if (binary) {
            EXPECT_THAT(bytes, HasSubstr("\x0E" "CreadorA\xC3\xB1" "adir"));
        } else {
            EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF" "object CreadorA\xC3\xB1" "adir: TAccessDSNCreator\n", 0),
                      0u)
                << bytes;
        }
        fake_.installer.calls.clear();
        dsns_.stored.clear();
        CliResult run = Run({"run", file});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "dunmere: " + file + ": Creador" + kAnadir + ": added user DSN 'Ventas'\n");
    }
    // An ASCII name keeps the ANSI form.
    const std::string ascii = (folder.Path() / "a.dfm").string();
    ASSERT_EQ(Run({"save", ascii, "--component", "Setup_2", "--name", "S", "--database", "/d/s.mdb"})
                  .status,
              0);
    EXPECT_EQ(ReadBytes(ascii).rfind("object Setup_2: TAccessDSNCreator\n", 0), 0u);

    struct Case {
        const char* what;
        std::string component;
        std::string name;
        const char* message;
    };
    const Case cases[] = {
        {"a blank", "Two words", "S", "--component: 'Two words' is no component name: it holds ' '"},
        {"a digit first", "1Setup", "S", "it starts with the digit '1'"},
        {"a dot", "Frame1.Setup", "S", "it holds '.'"},
        {"empty", "", "S", "it is empty"},
        {"a DSN name by its own rules", "Creador" + kAnadir, "Or=ders", "the DSN name 'Or=ders'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = (folder.Path() / "refused.dfm").string();
        CliResult result =
            Run({"save", file, "--component", c.component, "--name", c.name, "--database", "/d/s.mdb"});
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_THAT(result.err, HasSubstr(c.message));
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

}  // namespace
}  // namespace clitest
