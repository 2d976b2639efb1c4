// The path editors on the real file-open dialog under Wine, driven as a user would: a confirmed
// file is stored with its full path, a cancel leaves the property as it was.

#include <component/AccessDSNCreateUnit.h>
#include <design/AccessDSNCreateDesign.h>

#include <framework/designer/DesignRegistry.h>
#include <framework/forms/Application.h>

#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace design_window_tests {
namespace {

constexpr int kFileNameCombo = 0x47C;  // cmb13, the Explorer-style file name box
constexpr int kFileNameEdit = 0x480;   // edt1, the old style's
constexpr int kFileTypeCombo = 0x470;  // cmb1, the file types

// A scratch folder with two files in it, removed again afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        char temp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, temp);
        // The process id keeps test runs that overlap from sharing a folder. The path ends in a
        // backslash, so file names are simply appended to it.
        path_ =
            std::string(temp) + "dunmere-dialog-" + std::to_string(::GetCurrentProcessId()) + "\\";
        ::CreateDirectoryA(path_.c_str(), nullptr);
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete and no longer held open when the dialog looks for them.
        for (const char* name : {"orders.mdb", "notes.txt"}) std::ofstream(path_ + name) << "x";
    }
    ~ScratchFolder() {
        // The files go first, because a folder that still has something in it cannot be removed.
        for (const char* name : {"orders.mdb", "notes.txt"}) ::DeleteFileA((path_ + name).c_str());
        ::RemoveDirectoryA(path_.c_str());
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

TEST(OpenDialogWindow, ConfirmStoresTheFullPathAndCancelLeavesThePropertyAsItWas) {
    platform::designer::TDesignRegistry registry;
    platform::designer::ScopedDesigner bound(registry);
    AccessDSNCreateUnit::Register();
    // Outlives the cases below, whose expected paths point into it.
    ScratchFolder folder;
    const std::string orders = folder.Path() + "orders.mdb";
    const std::string notes = folder.Path() + "notes.txt";
    const struct {
        const char* what;
        const char* property;
        std::string before;
        // What goes into the file name box: a full path, or a bare name that the dialog completes
        // with its current folder. With orders.mdb proposed, "notes.txt" must come back as the
        // folder's full path to notes.txt.
        std::string typed;
        bool confirm;
        std::string after;
    } cases[] = {
        {"a database typed in full", "DatabaseFile", "", orders, true, orders},
        {"any file, by name in the proposed file's folder", "DatabaseFile", orders, "notes.txt",
         true, notes},
        {"a workgroup file", "WorkGroupFile", "", notes, true, notes},
        {"cancel", "DatabaseFile", orders, "notes.txt", false, orders},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AccessDSNCreateUnit::TAccessDSNCreator creator(nullptr);
        // Compared as a std::string, since comparing the two char pointers would compare
        // addresses.
        if (std::string(c.property) == "DatabaseFile") {
            creator.SetDatabaseFile(c.before);
        } else {
            creator.SetWorkGroupFile(c.before);
        }
        auto editor = registry.CreateEditor({&creator}, c.property);
        ASSERT_NE(editor, nullptr);
        HWND dialog = nullptr;
        bool typed = false;
        const DWORD mainThread = ::GetCurrentThreadId();
        {
            // The dialog runs its own loop inside Edit, so the typing and the button press have to
            // come from another thread.
            UserThread user([&] {
                // "#32770" is the window class of standard dialogs; the caption is left open.
                dialog = WaitForWindow("#32770", nullptr);
                if (dialog == nullptr) {
                    ::PostThreadMessageA(mainThread, WM_QUIT, 0, 0);
                    return;
                }
                ::Sleep(500);
                HWND name = ::GetDlgItem(dialog, kFileNameCombo);
                // The file name box has a different id in each dialog style, so the second is
                // tried when the first is absent.
                if (name == nullptr) name = ::GetDlgItem(dialog, kFileNameEdit);
                // SendMessage returns after the dialog has taken the text, so the name is in place
                // before the button is pressed. The result is checked later, on the main thread.
                typed = name != nullptr &&
                        ::SendMessageA(name, WM_SETTEXT, 0,
                                       reinterpret_cast<LPARAM>(c.typed.c_str())) != FALSE;
                // In the cancel case a name has been typed as well, so the test shows that it is
                // discarded.
                const int button = c.confirm ? IDOK : IDCANCEL;
                ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(dialog, button)));
            });
            editor->Edit();
        }
        ASSERT_NE(dialog, nullptr) << "no file dialog was shown";
        EXPECT_TRUE(typed);
        // Reads the property the case wrote to at the start, by the same comparison of names.
        const std::string stored = std::string(c.property) == "DatabaseFile"
                                       ? creator.GetDatabaseFile()
                                       : creator.GetWorkGroupFile();
        EXPECT_EQ(stored, c.after);
        // The dialog was owned by the application object and must be gone after a confirm as well
        // as after a cancel.
        EXPECT_EQ(platform::forms::Application().ComponentCount(), 0);
    }
}

// Carries the input and the result of the window search through the single LPARAM that the
// callback receives.
struct DialogSearch {
    HWND dialog;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOtherDialog(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<DialogSearch*>(param);
    char cls[16] = {};
    DWORD process = 0;
    ::GetClassNameA(window, cls, sizeof cls);
    ::GetWindowThreadProcessId(window, &process);
    // The warning has the same window class as the file dialog, so that one is excluded by handle,
    // and dialogs of other programs by their process id.
    if (window != search.dialog && std::string(cls) == "#32770" &&
        process == ::GetCurrentProcessId() && ::IsWindowVisible(window)) {
        search.found.push_back(window);
    }
    // TRUE keeps the enumeration going, so a match does not end the search.
    return TRUE;
}

// The dialogs of this process other than the one given.
std::vector<HWND> OtherDialogs(HWND dialog) {
    // Can live on the stack because EnumWindows does not return until the callbacks are done.
    DialogSearch search{dialog, {}};
    ::EnumWindows(&CollectOtherDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(OpenDialogWindow, TheRealDialogShowsTheFilterAndAcceptsOnlyAFileThatExists) {
    platform::designer::TDesignRegistry registry;
    platform::designer::ScopedDesigner bound(registry);
    AccessDSNCreateUnit::Register();
    ScratchFolder folder;
    AccessDSNCreateUnit::TAccessDSNCreator creator(nullptr);
    auto editor = registry.CreateEditor({&creator}, "DatabaseFile");
    ASSERT_NE(editor, nullptr);
    HWND dialog = nullptr;
    // Starts false, like warned, so a user thread that gives up early leaves the checks below
    // failing.
    bool stayedOpen = false;
    bool warned = false;
    std::vector<std::string> fileTypes;
    const DWORD mainThread = ::GetCurrentThreadId();
    {
        UserThread user([&] {
            dialog = WaitForWindow("#32770", nullptr);
            if (dialog == nullptr) {
                ::PostThreadMessageA(mainThread, WM_QUIT, 0, 0);
                return;
            }
            ::Sleep(500);
            HWND types = ::GetDlgItem(dialog, kFileTypeCombo);
            // The entries are read from the combo box itself, which shows how the dialog split the
            // filter text.
            const LRESULT count = ::SendMessageA(types, CB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i) {
                char text[256] = {};
                ::SendMessageA(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                fileTypes.push_back(text);
            }
            HWND name = ::GetDlgItem(dialog, kFileNameCombo);
            if (name == nullptr) name = ::GetDlgItem(dialog, kFileNameEdit);
            // The folder exists and the file does not, so what the dialog objects to is the file.
            const std::string missing = folder.Path() + "missing.mdb";
            ::SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(missing.c_str()));
            ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
            // The dialog answers with a warning of its own and stays open.
            for (int i = 0; i < 100 && !warned; ++i) {
                ::Sleep(50);
                // Looks up to 100 times, 50 ms apart, so for about five seconds. The first round
                // that finds a dialog sets warned, which ends the wait, and the posted OK
                // dismisses the warning.
                for (HWND other : OtherDialogs(dialog)) {
                    warned = true;
                    ::PostMessageA(other, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                }
            }
            ::Sleep(300);
            // Checked after the warning has had time to close and before Cancel is posted, which
            // would close the dialog anyway. Without that Cancel, Edit would not return.
            stayedOpen = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
            ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
        });
        editor->Edit();
    }
    ASSERT_NE(dialog, nullptr) << "no file dialog was shown";
    EXPECT_TRUE(warned) << "no warning about the missing file";
    EXPECT_TRUE(stayedOpen);
    // Neither the refused name nor the cancel may have reached the property.
    EXPECT_EQ(creator.GetDatabaseFile(), "");
    // The filter's descriptions, and no empty entry for its closing "|".
    EXPECT_EQ(fileTypes,
              (std::vector<std::string>{"MS Access Databases (*.mdb)", "Any File (*.*)"}));
}

// A chosen file whose name the code page cannot hold ("Дом.mdb" under 1252) was stored with
// "?" in its place and named no file: the dialog says why it refuses it and stays open.
TEST(OpenDialogWindow, AFileWhoseNameTheCodePageCannotHoldIsRefusedWithAWord) {
    if (::GetACP() != 1252) GTEST_SKIP() << "the sample name is one code page 1252 cannot hold";
    platform::designer::TDesignRegistry registry;
    platform::designer::ScopedDesigner bound(registry);
    AccessDSNCreateUnit::Register();
    ScratchFolder folder;
    const std::wstring unheld =
        std::wstring(folder.Path().begin(), folder.Path().end()) + L"\u0414\u043E\u043C.mdb";
    { std::ofstream(std::filesystem::path(unheld)) << "x"; }
    AccessDSNCreateUnit::TAccessDSNCreator creator(nullptr);
    creator.SetDatabaseFile(folder.Path() + "orders.mdb");
    auto editor = registry.CreateEditor({&creator}, "DatabaseFile");
    ASSERT_NE(editor, nullptr);
    HWND dialog = nullptr;
    std::wstring warning;
    bool stayedOpen = false;
    const DWORD mainThread = ::GetCurrentThreadId();
    {
        UserThread user([&] {
            dialog = WaitForWindow("#32770", nullptr);
            if (dialog == nullptr) {
                ::PostThreadMessageA(mainThread, WM_QUIT, 0, 0);
                return;
            }
            ::Sleep(500);
            HWND name = ::GetDlgItem(dialog, kFileNameCombo);
            if (name == nullptr) name = ::GetDlgItem(dialog, kFileNameEdit);
            ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(unheld.c_str()));
            ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
            for (int i = 0; i < 100 && warning.empty(); ++i) {
                ::Sleep(50);
                for (HWND other : OtherDialogs(dialog)) {
                    // The message box's text is its static control (0xFFFF).
                    wchar_t text[1024] = {};
                    ::GetDlgItemTextW(other, 0xFFFF, text, 1024);
                    warning = text;
                    ::PostMessageA(other, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                }
            }
            ::Sleep(300);
            stayedOpen = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
            ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
        });
        editor->Edit();
    }
    ::DeleteFileW(unheld.c_str());
    ASSERT_NE(dialog, nullptr) << "no file dialog was shown";
    EXPECT_NE(warning.find(L"code page 1252 cannot hold"), std::wstring::npos)
        << "no warning naming the code page";
    EXPECT_NE(warning.find(L"\u0414\u043E\u043C.mdb"), std::wstring::npos)
        << "the file is not named";
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(creator.GetDatabaseFile(), folder.Path() + "orders.mdb");
}

}  // namespace
}  // namespace design_window_tests
