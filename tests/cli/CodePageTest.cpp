// dunmere.exe started with a wide command line, as a Unicode shell starts it, under the
// ANSI code page this program was built to run in (1252 or 932, set through Wine's locale):
// what the code page holds arrives character for character, what it cannot hold is refused
// by name, and double-byte characters are never cut up at a trail byte.

#include "AccessDriverRegistration.h"
#include "ProcessRunner.h"
#include "RawRegistry.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <component/AccessDSNCreateUnit.h>
#include <platform/vcl/FormStreaming.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TextForm.h>

#include <windows.h>

#include <gmock/gmock.h>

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

}  // namespace
}  // namespace clitest
