// dunmere.exe started with a wide command line, as a Unicode shell starts it, under the
// ANSI code page this program was built to run in (1252 or 932, set through Wine's locale):
// what the code page holds arrives character for character, what it cannot hold is refused
// by name, and double-byte characters are never cut up at a trail byte.

#include "AccessDriverRegistration.h"
#include "ProcessRunner.h"
#include "RawRegistry.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <component/AccessDSNCreateUnit.h>
#include <platform/DsnOwnership.h>
#include <platform/OdbcNames.h>
#include <framework/vcl/FormStreaming.h>
#include <framework/vcl/SysUtils.h>
#include <framework/vcl/TextForm.h>

#include <windows.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace clitest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using win32test::DsnKey;
using win32test::RootKey;
using win32test::StringValue;

constexpr const char* kAccessDriver = "Microsoft Access Driver (*.mdb)";
constexpr const char* kDataSources = "Software\\ODBC\\ODBC.INI\\ODBC Data Sources";

// UTF-8 in the ANSI code page, for texts the code page holds; empty when it does not.
std::optional<std::string> Ansi(const std::string& utf8) {
    const int wideLength =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        wideLength);
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                           nullptr, 0, nullptr, &usedDefault);
    std::string ansi(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, ansi.data(), length,
                        nullptr, &usedDefault);
    if (usedDefault) return std::nullopt;
    return ansi;
}

TEST(CodePage, IsTheOneThisSuiteWasBuiltFor) { EXPECT_EQ(GetACP(), DUNMERE_EXPECTED_CODE_PAGE); }

struct ArgumentCase {
    const char* label;
    std::string name, database, databaseOption;  // UTF-8; the option "--database" or "--database="
    std::string folder;                          // the DefaultDir derived, UTF-8
    const char* refusedUnder1252;                // the option named, or nullptr when accepted
    const char* refusedUnder932;
};

std::ostream& operator<<(std::ostream& out, const ArgumentCase& c) { return out << c.label; }

const ArgumentCase kArguments[] = {
    // Best fit made "Dāta" of "Data" and "Данные" of "??????": another file or a name refused
    // for its "?", both without a word about the real cause.
    {"LatinAccents", "Dunmere Café", "C:\\Café\\nwind.mdb", "--database", "C:\\Café\\", nullptr,
     "--name"},
    {"MacronInTheName", "Dunmere Dāta", "C:\\Data\\nwind.mdb", "--database", "C:\\Data\\", "--name",
     "--name"},
    {"MacronInThePath", "Dunmere Data", "C:\\Dāta\\n.mdb", "--database", "C:\\Dāta\\", "--database",
     "--database"},
    {"CyrillicPathJoined", "Dunmere Data", "C:\\Данные\\nwind.mdb", "--database=", "C:\\Данные\\",
     "--database", nullptr},
    {"CyrillicName", "Дом", "C:\\Data\\nwind.mdb", "--database", "C:\\Data\\", "--name", nullptr},
    // Under 932 the trail bytes of these are "\", "[" and "{": whole characters all the same.
    {"KatakanaWithBackslashTrail", "ソフト", "C:\\データ\\表.mdb", "--database", "C:\\データ\\",
     "--name", nullptr},
    {"KatakanaWithBracketTrail", "データ", "C:\\Data\\nwind.mdb", "--database", "C:\\Data\\",
     "--name", nullptr},
    {"KanjiWithBraceTrail", "日本", "C:\\日本\\表.mdb", "--database", "C:\\日本\\", "--name",
     nullptr},
};

class WideArguments : public ::testing::TestWithParam<ArgumentCase> {
protected:
    WideArguments() { Forget(); }
    ~WideArguments() override { Forget(); }

    void Forget() const {
        if (std::optional<std::string> dsn = Ansi(GetParam().name)) {
            win32test::DeleteTree(RootKey::CurrentUser, DsnKey(*dsn));
            win32test::DeleteValue(RootKey::CurrentUser, kDataSources, *dsn);
        }
    }

    const char* RefusedOption() const {
        return GetACP() == 932 ? GetParam().refusedUnder932 : GetParam().refusedUnder1252;
    }

    win32test::DriverRegistration driver_{kAccessDriver,
                                          {{"Driver", WindowsPath(DUNMERE_TEST_SETUP)},
                                           {"Setup", WindowsPath(DUNMERE_TEST_SETUP)},
                                           {"DriverODBCVer", "02.50"}}};
};

TEST_P(WideArguments, ArriveWholeOrAreRefusedByName) {
    const ArgumentCase& c = GetParam();
    std::vector<std::string> arguments{"add", "--name", c.name};
    if (c.databaseOption.back() == '=') {
        arguments.push_back(c.databaseOption + c.database);
    } else {
        arguments.push_back(c.databaseOption);
        arguments.push_back(c.database);
    }
    const auto before = win32test::TakeSnapshot(RootKey::CurrentUser, win32test::kOdbcIni);

    ProcessResult result = RunProcessWide(DUNMERE_PROGRAM, arguments);

    if (const char* option = RefusedOption()) {
        EXPECT_EQ(result.status, 2) << result.out << result.err;
        ASSERT_EQ(Lines(result.err).size(), 1u) << result.err;
        EXPECT_EQ(result.err.rfind(std::string("dunmere: ") + option + ": ", 0), 0u) << result.err;
        EXPECT_THAT(result.err,
                    HasSubstr("code page " + std::to_string(GetACP()) + " cannot hold"));
        EXPECT_EQ(win32test::TakeSnapshot(RootKey::CurrentUser, win32test::kOdbcIni), before);
        return;
    }
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string dsn = Ansi(c.name).value();
    EXPECT_EQ(StringValue(RootKey::CurrentUser, kDataSources, dsn), kAccessDriver);
    EXPECT_EQ(StringValue(RootKey::CurrentUser, DsnKey(dsn), "DBQ"), Ansi(c.database));
    EXPECT_EQ(StringValue(RootKey::CurrentUser, DsnKey(dsn), "DefaultDir"), Ansi(c.folder));
}

INSTANTIATE_TEST_SUITE_P(Cases, WideArguments, ::testing::ValuesIn(kArguments),
                         [](const auto& info) { return std::string(info.param.label); });

// The rules themselves, in-process: bytes of this code page.
TEST(CodePage, NameRuleAndFolderStepOverDoubleByteCharacters) {
    if (GetACP() != 932) {
        // One byte a character: a byte that is "\" is one, whatever precedes it.
        EXPECT_FALSE(AccessDSNCodeUnit::IsValidDSNName("\x83\\"));
        EXPECT_EQ(platform::vcl::ExtractFilePath("C:\\\x83\\x.mdb"), "C:\\\x83\\");
        return;
    }
    for (const char* name : {"ソフト", "データ", "日本"})
        EXPECT_TRUE(AccessDSNCodeUnit::IsValidDSNName(Ansi(name).value())) << name;
    // A reserved character after a double-byte one still counts.
    EXPECT_FALSE(AccessDSNCodeUnit::IsValidDSNName(Ansi("ソ\\フト").value()));
    EXPECT_FALSE(AccessDSNCodeUnit::IsValidDSNName(Ansi("日本[").value()));
    EXPECT_EQ(platform::vcl::ExtractFilePath(Ansi("C:\\データ\\表.mdb").value()),
              Ansi("C:\\データ\\").value());
    EXPECT_EQ(platform::vcl::ExtractFilePath(Ansi("C:/ソフト/表.mdb").value()),
              Ansi("C:/ソフト/").value());
    EXPECT_EQ(platform::vcl::ExtractFilePath(Ansi("表.mdb").value()), "");
}

// Names compare as the installers compare them: without regard to the case of a single-byte
// letter. Under 932 "\x83\x41" and "\x83\x61" are two katakana whose trail bytes are "A"
// and "a"; under 1252 they are "ƒA" and "ƒa", one name. The rule that tells another driver's
// DSN compares so too.
TEST(CodePage, NamesFoldOnlyTheirSingleByteLetters) {
    const bool doubleByte = GetACP() == 932;
    EXPECT_EQ(platform::SameOdbcName("\x83\x41", "\x83\x61"), !doubleByte);
    EXPECT_TRUE(platform::SameOdbcName("\x83\x41 Driver", "\x83\x41 DRIVER"));
    EXPECT_FALSE(platform::SameOdbcName("\x83\x41", "\x83\x41 "));
    EXPECT_EQ(platform::OtherDriverOf(std::string("\x83\x61 Driver"), "\x83\x41 Driver",
                                      [] { return std::string(); })
                  .has_value(),
              doubleByte);
}

// Form files carry such names as character codes; they come in as this code page's bytes.
TEST(CodePage, AFormFilesWideStringComesInAsTheCodePagesCharacters) {
    AccessDSNCreateUnit::RegisterClasses();
    const std::string form =
        "object AccessDSNCreator1: TAccessDSNCreator\n"
        "  DSNNameOrAlias = #12477#12501#12488\n"  // ソフト
        "  DatabaseFile = 'C:\\'#12487#12540#12479'\\'#34920'.mdb'\n"
        "end\n";
    auto load = [&] {
        return platform::vcl::LoadComponent(platform::vcl::ParseTextForm(form, "setup.dfm"));
    };
    if (GetACP() != 932) {
        EXPECT_THROW(load(), platform::vcl::EFilerError);
        return;
    }
    const auto loaded = load();
    auto& creator = dynamic_cast<AccessDSNCreateUnit::TAccessDSNCreator&>(*loaded);
    EXPECT_EQ(creator.GetDSNNameOrAlias(), Ansi("ソフト").value());
    EXPECT_EQ(creator.GetDatabaseFile(), Ansi("C:\\データ\\表.mdb").value());
}

std::string Utf8(const std::wstring& wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length,
                        nullptr, nullptr);
    return utf8;
}

std::wstring Wide(const std::string& utf8) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

// A console of this test's own, whose text can be read back as the user would see it.
class OwnConsole {
public:
    OwnConsole() {
        FreeConsole();
        if (!AllocConsole()) return;
        screen_ =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    ~OwnConsole() {
        if (screen_ != INVALID_HANDLE_VALUE) CloseHandle(screen_);
        FreeConsole();
    }
    OwnConsole(const OwnConsole&) = delete;
    OwnConsole& operator=(const OwnConsole&) = delete;

    bool Usable() const {
        DWORD mode = 0;
        return screen_ != INVALID_HANDLE_VALUE && GetConsoleMode(screen_, &mode);
    }

    // Every character on the screen, each row trimmed and ended by a line feed, in UTF-8.
    std::string Text() const {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(screen_, &info);
        std::string text;
        for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
            std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
            DWORD read = 0;
            ReadConsoleOutputCharacterW(screen_, line.data(), static_cast<DWORD>(line.size()),
                                        COORD{0, row}, &read);
            line.resize(read);
            while (!line.empty() && line.back() == L' ') line.pop_back();
            text += Utf8(line) + "\n";
        }
        return text;
    }

    // Types the text (UTF-8) and Enter into the console's input, as a user would.
    static bool Type(const std::string& utf8) {
        HANDLE input =
            CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
        if (input == INVALID_HANDLE_VALUE) return false;
        std::vector<INPUT_RECORD> records;
        for (wchar_t c : Wide(utf8) + L"\r") {
            for (BOOL down : {TRUE, FALSE}) {
                INPUT_RECORD record{};
                record.EventType = KEY_EVENT;
                record.Event.KeyEvent.bKeyDown = down;
                record.Event.KeyEvent.wRepeatCount = 1;
                record.Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : 0;
                record.Event.KeyEvent.uChar.UnicodeChar = c;
                records.push_back(record);
            }
        }
        DWORD written = 0;
        const bool typed = WriteConsoleInputW(input, records.data(),
                                              static_cast<DWORD>(records.size()), &written) &&
                           written == records.size();
        CloseHandle(input);
        return typed;
    }

    // Runs the program on this console, its arguments given in UTF-8, and gives its status.
    static int Run(const std::vector<std::string>& arguments) {
        std::wstring line = L"\"" + Wide(WindowsPath(DUNMERE_PROGRAM)) + L"\"";
        for (const std::string& argument : arguments) line += L" \"" + Wide(argument) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process))
            return -1;
        WaitForSingleObject(process.hProcess, 60000);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return static_cast<int>(code);
    }

private:
    HANDLE screen_ = INVALID_HANDLE_VALUE;
};

// Bytes of the ANSI code page written to a console of another code page would show as other
// characters ("CafΘ" under the OEM code page 437): both streams write wide text there.
TEST(CodePage, AConsoleShowsTheTextWhateverItsOwnCodePage) {
    OwnConsole console;
    if (!console.Usable())
        GTEST_SKIP() << "Wine gives no console without a display (run with --xvfb)";
    ASSERT_TRUE(SetConsoleOutputCP(437));
    const std::string name = GetACP() == 932 ? "ソフト" : "Café";

    // 0, or 1 where the shared prefix holds no Access driver now (the dry run then says the
    // real run would fail); the report is written either way.
    EXPECT_NE(OwnConsole::Run({"remove", "--name", name, "--dry-run"}), 2);
    EXPECT_EQ(OwnConsole::Run({"remove", "--name", name + ";", "--dry-run"}), 2);

    const std::string text = console.Text();
    EXPECT_THAT(text, HasSubstr("\nDSN=" + name + "\n"));                     // standard output
    EXPECT_THAT(text, HasSubstr("the DSN name '" + name + ";' is refused"));  // standard error
}

// A password typed on the console is read as wide text too: one the code page cannot hold
// stops the command instead of going out with "?" in it.
TEST(CodePage, APasswordTypedOnTheConsoleIsHeldByTheCodePageOrRefused) {
    OwnConsole console;
    if (!console.Usable())
        GTEST_SKIP() << "Wine gives no console without a display (run with --xvfb)";
    const std::string unheld = GetACP() == 932 ? "Dāta" : "Дом";

    ASSERT_TRUE(OwnConsole::Type(unheld));
    EXPECT_EQ(OwnConsole::Run({"add", "--name", "Dunmere Console", "--database", "C:\\a.mdb",
                               "--password-stdin", "--dry-run"}),
              2);
    std::string screen = console.Text();
    std::erase(screen, '\n');  // the line is longer than the console is wide
    EXPECT_THAT(screen, HasSubstr("--password-stdin: the console input holds a character that "
                                  "code page " +
                                  std::to_string(GetACP()) + " cannot hold"));
    // What is typed for a password is not shown.
    EXPECT_THAT(screen, Not(HasSubstr(unheld)));
}

// A file gets the code page's own bytes, as before.
TEST(CodePage, AFileGetsTheAnsiBytes) {
    const std::string name = GetACP() == 932 ? "ソフト" : "Café";
    ProcessResult result = RunProcessWide(DUNMERE_PROGRAM, {"remove", "--name", name, "--dry-run"});
    ASSERT_NE(result.status, 2) << result.err;  // 1 where the shared prefix holds no Access driver
    EXPECT_THAT(Lines(result.out), ::testing::Contains("DSN=" + Ansi(name).value()));
}

// ---- Names and paths beyond ASCII, end to end: each row runs the command with a wide
// command line under this code page and checks the registry or the disk.

// Texts of this code page's own: what it holds (a folder, a file, a DSN name whose last byte
// under 932 is a trail byte 0x5C), what it cannot hold, and a name of more than 32 bytes.
struct Samples {
    std::string folder, file, dsn, unheld, unheldCodePoints, longName;
    std::size_t longBytes;
};

const Samples& OwnSamples() {
    static const Samples latin{"Données",
                               "été.mdb",
                               "Café Données",
                               "ソフト",
                               "U+30BD U+30D5 U+30C8",
                               std::string() +
                                   [] {
                                       std::string name;
                                       for (int i = 0; i < 33; ++i) name += "é";
                                       return name;
                                   }(),
                               33};
    static const Samples japanese{"表",
                                  "ソフト.mdb",
                                  "ソフト",
                                  "Café",
                                  "U+0043 U+0061 U+0066 U+00E9",
                                  [] {
                                      std::string name;
                                      for (int i = 0; i < 20; ++i) name += "ソ";
                                      return name;
                                  }(),
                                  40};
    return GetACP() == 932 ? japanese : latin;
}

// A folder of the test's own under the temporary folder (by its wide name), removed with
// everything in it; while the object lives it is the current folder, which the command
// inherits.
class ScratchFolder {
public:
    ScratchFolder() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + L"dunmere-text-" + std::to_wstring(GetCurrentProcessId());
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_);
        wchar_t current[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, current);
        previous_ = current;
        SetCurrentDirectoryW(path_.c_str());
    }
    ~ScratchFolder() {
        SetCurrentDirectoryW(previous_.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder in UTF-8, with a closing backslash.
    std::string Utf8Path() const { return Utf8(path_) + "\\"; }
    std::filesystem::path Wide(const std::string& utf8Relative) const {
        return std::filesystem::path(path_) / clitest::Wide(utf8Relative);
    }
    void Make(const std::string& utf8Relative) const {
        const std::filesystem::path file = Wide(utf8Relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    // The names in the folder, in UTF-8.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_))
            names.push_back(Utf8(entry.path().lexically_relative(path_).native()));
        return names;
    }

private:
    std::wstring path_, previous_;
};

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TextRows;
struct TextRow {
    const char* label;
    void (*check)(TextRows& fixture);
};

std::ostream& operator<<(std::ostream& out, const TextRow& row) { return out << row.label; }

class TextRows : public ::testing::TestWithParam<TextRow> {
public:
    TextRows() { Forget(); }
    ~TextRows() override { Forget(); }

    const Samples& samples = OwnSamples();
    ScratchFolder scratch;

    std::string Dsn() const { return Ansi(samples.dsn).value(); }
    std::optional<std::string> Value(const std::string& name) const {
        return StringValue(RootKey::CurrentUser, DsnKey(Dsn()), name);
    }
    static ProcessResult Dunmere(const std::vector<std::string>& utf8Arguments) {
        return RunProcessWide(DUNMERE_PROGRAM, utf8Arguments);
    }

private:
    void Forget() const {
        for (RootKey root : {RootKey::CurrentUser, RootKey::LocalMachine}) {
            win32test::DeleteTree(root, DsnKey(Dsn()));
            win32test::DeleteValue(root, kDataSources, Dsn());
        }
    }

    win32test::DriverRegistration driver_{kAccessDriver,
                                          {{"Driver", WindowsPath(DUNMERE_TEST_SETUP)},
                                           {"Setup", WindowsPath(DUNMERE_TEST_SETUP)},
                                           {"DriverODBCVer", "02.50"}}};
};

TEST_P(TextRows, HoldUnderThisCodePage) { GetParam().check(*this); }

// A name of the registry's list written wide, as another program may write it, removed again.
class WideListEntry {
public:
    explicit WideListEntry(const std::string& utf8Name) : name_(Wide(utf8Name)) {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\ODBC\\ODBC.INI\\ODBC Data Sources", 0,
                        nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
        const std::wstring driver = Wide(kAccessDriver);
        RegSetValueExW(key, name_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(driver.c_str()),
                       static_cast<DWORD>((driver.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    ~WideListEntry() {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\ODBC\\ODBC.INI\\ODBC Data Sources", 0,
                          KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return;
        RegDeleteValueW(key, name_.c_str());
        RegCloseKey(key);
    }
    WideListEntry(const WideListEntry&) = delete;
    WideListEntry& operator=(const WideListEntry&) = delete;

private:
    std::wstring name_;
};

const TextRow kTextRows[] = {
    // A relative path was joined to the current folder as UTF-8 and stored garbled
    // ("DonnÃ©es"), with the run reported a success.
    {"RelativePathsAreStoredAsTyped",
     [](TextRows& t) {
         const Samples& s = t.samples;
         ProcessResult result =
             t.Dunmere({"add", "--name", s.dsn, "--database", s.folder + "\\" + s.file,
                        "--workgroup", s.folder + "\\secured.mdw", "--dir", s.folder});
         ASSERT_EQ(result.status, 0) << result.err;
         const std::string folder = t.scratch.Utf8Path() + s.folder;
         EXPECT_EQ(t.Value("DBQ"), Ansi(folder + "\\" + s.file));
         EXPECT_EQ(t.Value("SystemDB"), Ansi(folder + "\\secured.mdw"));
         EXPECT_EQ(t.Value("DefaultDir"), Ansi(folder));
     }},
    // save and export could not write such a path ("cannot write the file"), and left a
    // temporary file of a garbled name behind.
    {"SaveAndExportWriteSuchFilesAndLeaveNoTemporaryOne",
     [](TextRows& t) {
         const Samples& s = t.samples;
         const std::string saved = t.scratch.Utf8Path() + "Bob’s.dfm";
         ProcessResult save = t.Dunmere(
             {"save", saved, "--name", s.dsn, "--database", t.scratch.Utf8Path() + s.file});
         ASSERT_EQ(save.status, 0) << save.err;
         EXPECT_THAT(ReadFile(t.scratch.Wide("Bob’s.dfm")), HasSubstr("DSNNameOrAlias = "));
         ProcessResult runSaved = t.Dunmere({"run", saved, "--dry-run"});
         EXPECT_EQ(runSaved.status, 0) << runSaved.err;
         EXPECT_THAT(Lines(runSaved.out), ::testing::Contains("DSN=" + t.Dsn()));

         ASSERT_EQ(t.Dunmere({"add", "--name", s.dsn, "--database", "C:\\x.mdb"}).status, 0);
         const std::string exported = s.folder + "\\" + "export.dfm";
         std::filesystem::create_directories(t.scratch.Wide(s.folder));
         ProcessResult exportRun = t.Dunmere({"export", s.dsn, exported});
         ASSERT_EQ(exportRun.status, 0) << exportRun.err;
         EXPECT_THAT(ReadFile(t.scratch.Wide(exported)), HasSubstr("DatabaseFile = 'C:\\x.mdb'"));
         // And read back by its name.
         ProcessResult run = t.Dunmere({"run", exported, "--dry-run"});
         EXPECT_EQ(run.status, 0) << run.err;
         EXPECT_THAT(t.scratch.Names(), ::testing::UnorderedElementsAre("Bob’s.dfm", s.folder,
                                                                        s.folder + "\\export.dfm"));
     }},
    // Under 932 a name whose trail byte is 0x5C could not be shown, configured or exported,
    // and a second add said "added".
    {"ADsnOfSuchANameIsShownConfiguredReplacedAndRemoved",
     [](TextRows& t) {
         const Samples& s = t.samples;
         ASSERT_EQ(t.Dunmere({"add", "--name", s.dsn, "--database", "C:\\x.mdb"}).status, 0);
         ProcessResult again = t.Dunmere({"add", "--name", s.dsn, "--database", "C:\\y.mdb"});
         ASSERT_EQ(again.status, 0) << again.err;
         EXPECT_THAT(again.out, HasSubstr("replaced"));
         ProcessResult show = t.Dunmere({"show", s.dsn});
         ASSERT_EQ(show.status, 0) << show.err;
         EXPECT_THAT(Lines(show.out), ::testing::Contains("DBQ=C:\\y.mdb"));
         ProcessResult config = t.Dunmere({"config", "--name", s.dsn, "--read-only"});
         ASSERT_EQ(config.status, 0) << config.err;
         EXPECT_EQ(t.Value("ReadOnly"), "1");
         EXPECT_EQ(t.Value("DBQ"), "C:\\y.mdb");
         ProcessResult dryRun = t.Dunmere({"remove", "--name", s.dsn, "--dry-run"});
         EXPECT_EQ(dryRun.status, 0) << dryRun.out << dryRun.err;
         EXPECT_THAT(dryRun.out, Not(HasSubstr("would fail")));
         ASSERT_EQ(t.Dunmere({"remove", "--name", s.dsn}).status, 0);
         EXPECT_FALSE(win32test::KeyExists(RootKey::CurrentUser, DsnKey(t.Dsn())));
     }},
    // "The database file does not exist" for files that exist.
    {"AnExistingDatabaseFileOfSuchANameIsFound",
     [](TextRows& t) {
         const Samples& s = t.samples;
         for (const std::string& file : {s.folder + "\\" + s.file, std::string("Bob’s.mdb")}) {
             t.scratch.Make(file);
             ProcessResult result = t.Dunmere({"add", "--name", s.dsn, "--database", file});
             ASSERT_EQ(result.status, 0) << result.err;
             EXPECT_THAT(result.err, Not(HasSubstr("does not exist"))) << file;
             EXPECT_EQ(t.Value("DBQ"), Ansi(t.scratch.Utf8Path() + file));
         }
         ProcessResult missing = t.Dunmere({"add", "--name", s.dsn, "--database", "missing.mdb"});
         EXPECT_THAT(missing.err, HasSubstr("does not exist"));
     }},
    // list showed look-alikes ("???", "Cafe") of names the code page cannot hold.
    {"ListShowsANameTheCodePageCannotHoldByItsCodePoints",
     [](TextRows& t) {
         const Samples& s = t.samples;
         WideListEntry unheld(s.unheld);
         ASSERT_EQ(t.Dunmere({"add", "--name", s.dsn, "--database", "C:\\x.mdb"}).status, 0);
         ProcessResult text = t.Dunmere({"list"});
         ASSERT_EQ(text.status, 0) << text.err;
         const std::string codePage = "code page " + std::to_string(GetACP());
         EXPECT_THAT(Lines(text.out),
                     ::testing::IsSupersetOf({"user\t" + s.unheldCodePoints + " (not in " +
                                                  codePage + ")\t" + kAccessDriver,
                                              "user\t" + t.Dsn() + "\t" + kAccessDriver}));
         ProcessResult json = t.Dunmere({"list", "--json"});
         ASSERT_EQ(json.status, 0) << json.err;
         EXPECT_THAT(json.out, HasSubstr("\"name\": \"" + s.unheld + "\","));
         EXPECT_THAT(json.out, HasSubstr("\"inCodePage\": false"));
         EXPECT_THAT(json.out, HasSubstr("\"name\": \"" + s.dsn + "\","));
     }},
    // A stored value read through the code page came back with "?" in place of what it cannot
    // hold, and config would have written it back so.
    {"AStoredValueTheCodePageCannotHoldIsNeverSentBack",
     [](TextRows& t) {
         const Samples& s = t.samples;
         ASSERT_EQ(t.Dunmere({"add", "--name", s.dsn, "--database", "C:\\x.mdb"}).status, 0);
         const std::wstring database = L"C:\\" + Wide(s.unheld) + L".mdb";
         const std::wstring dsnKey = L"Software\\ODBC\\ODBC.INI\\" + Wide(s.dsn);
         ASSERT_EQ(
             RegSetKeyValueW(HKEY_CURRENT_USER, dsnKey.c_str(), L"DBQ", REG_SZ, database.c_str(),
                             static_cast<DWORD>((database.size() + 1) * sizeof(wchar_t))),
             ERROR_SUCCESS);
         auto storedDatabase = [&] {
             wchar_t value[MAX_PATH] = {};
             DWORD size = sizeof value;
             RegGetValueW(HKEY_CURRENT_USER, dsnKey.c_str(), L"DBQ", RRF_RT_REG_SZ, nullptr, value,
                          &size);
             return std::wstring(value);
         };
         const std::string refusal = "holds a value of DBQ that the system's code page " +
                                     std::to_string(GetACP()) + " cannot hold";
         ProcessResult show = t.Dunmere({"show", s.dsn});
         EXPECT_EQ(show.status, 1);
         EXPECT_THAT(show.err, HasSubstr(refusal));
         ProcessResult config = t.Dunmere({"config", "--name", s.dsn, "--read-only"});
         EXPECT_EQ(config.status, 1);
         EXPECT_THAT(config.err, HasSubstr(refusal));
         EXPECT_EQ(storedDatabase(), database);
         // An add replaces it whole.
         ProcessResult add = t.Dunmere({"add", "--name", s.dsn, "--database", "C:\\y.mdb"});
         EXPECT_EQ(add.status, 0) << add.err;
         EXPECT_THAT(add.out, HasSubstr("replaced"));
         EXPECT_EQ(storedDatabase(), L"C:\\y.mdb");
     }},
    // The dry run said "not registered" where the driver's key is there but may not be read.
    {"DryRunTellsADeniedDriverKeyFromAMissingOne",
     [](TextRows& t) {
         win32test::DeniedKey denied(RootKey::LocalMachine,
                                     std::string(win32test::kOdbcInstIni) + "\\" + kAccessDriver);
         ProcessResult result =
             t.Dunmere({"add", "--name", t.samples.dsn, "--database", "C:\\x.mdb", "--dry-run"});
         EXPECT_EQ(result.status, 1) << result.out << result.err;
         EXPECT_THAT(result.out, HasSubstr("could not be read: its key"));
         EXPECT_THAT(result.out, HasSubstr("could not be opened"));
         EXPECT_THAT(result.out, Not(HasSubstr("not registered")));
     }},
    // drivers cut a long Driver path without a word.
    {"DriversSaysWhenTheDriverPathIsCut",
     [](TextRows& t) {
         const std::string library = "C:\\" + std::string(140, 'd') + ".dll";
         win32test::DriverRegistration excel{"Microsoft Excel Driver (*.xls)",
                                             {{"Driver", library}}};
         ProcessResult result = t.Dunmere({"drivers"});
         ASSERT_EQ(result.status, 0) << result.err;
         EXPECT_THAT(Lines(result.out),
                     ::testing::Contains("  (cut: the registered Driver is " +
                                         std::to_string(library.size()) +
                                         " characters long; a DSN's Driver takes the first 127)"));
     }},
    // The limit is 32 bytes of the code page, which the message called characters.
    {"TheNameLimitCountsTheCodePagesBytes",
     [](TextRows& t) {
         const Samples& s = t.samples;
         ProcessResult result = t.Dunmere({"add", "--name", s.longName, "--database", "C:\\x.mdb"});
         EXPECT_EQ(result.status, 2);
         EXPECT_THAT(result.err,
                     HasSubstr("is " + std::to_string(s.longBytes) + " bytes long in code page " +
                               std::to_string(GetACP()) + ": a DSN name takes at most 32"));
     }},
    // "\data\a.mdb" stayed relative to whatever drive was current when the DSN was opened.
    {"APathWithoutItsDriveGetsTheCurrentOne",
     [](TextRows& t) {
         const Samples& s = t.samples;
         const std::string drive = t.scratch.Utf8Path().substr(0, 2);
         ASSERT_EQ(t.Dunmere({"add", "--name", s.dsn, "--database", "\\data\\" + s.file}).status,
                   0);
         EXPECT_EQ(t.Value("DBQ"), Ansi(drive + "\\data\\" + s.file));
         ASSERT_EQ(t.Dunmere({"add", "--name", s.dsn, "--database", drive + s.file}).status, 0);
         EXPECT_EQ(t.Value("DBQ"), Ansi(t.scratch.Utf8Path() + s.file));
         // A share is absolute as it stands.
         ASSERT_EQ(t.Dunmere({"add", "--name", s.dsn, "--database", "\\\\server\\share\\" + s.file})
                       .status,
                   0);
         EXPECT_EQ(t.Value("DBQ"), Ansi("\\\\server\\share\\" + s.file));
     }},
    // A path longer than the system takes went into the DSN without a word.
    {"APathLongerThanTheSystemTakesIsRefused",
     [](TextRows& t) {
         const auto before = win32test::TakeSnapshot(RootKey::CurrentUser, win32test::kOdbcIni);
         ProcessResult result = t.Dunmere({"add", "--name", t.samples.dsn, "--database",
                                           "C:\\" + std::string(300, 'a') + ".mdb"});
         EXPECT_EQ(result.status, 2);
         EXPECT_EQ(result.err.rfind("dunmere add: --database: 'C:\\", 0), 0u) << result.err;
         EXPECT_THAT(result.err, HasSubstr("the system takes at most 259"));
         EXPECT_EQ(win32test::TakeSnapshot(RootKey::CurrentUser, win32test::kOdbcIni), before);
     }},
    // The component's notice said the value was reset, and the command stopped.
    {"MaxBufferSizeOfNoMultipleSaysNothingWasDone",
     [](TextRows& t) {
         ProcessResult result = t.Dunmere({"add", "--name", t.samples.dsn, "--database",
                                           "C:\\x.mdb", "--max-buffer-size", "1000"});
         EXPECT_EQ(result.status, 2);
         EXPECT_THAT(result.err, HasSubstr("--max-buffer-size 1000: the value must be a multiple "
                                           "of 512; nothing was done"));
         EXPECT_THAT(result.err, Not(HasSubstr("Resetting")));
         EXPECT_FALSE(win32test::KeyExists(RootKey::CurrentUser, DsnKey(t.Dsn())));
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextRows, ::testing::ValuesIn(kTextRows),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace clitest
