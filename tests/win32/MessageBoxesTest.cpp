// The message functions as real message boxes: a hook on the test thread looks at each
// box as it opens and answers it by pressing one of its buttons. Boxes need a display:
// run under Xvfb (tools/ci/run-win32-tests.sh --xvfb).

#include <platform/win32/MessageBoxes.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace platform;

namespace win32test {
namespace {

// Copied while the box is open, because its windows are gone by the time the test looks at the
// result.
struct SeenBox {
    std::string caption;
    std::vector<std::string> texts;  // of the static controls
    std::set<int> buttons;           // control IDs of the visible buttons
    bool icon = false;
};

// Watches the boxes that open on this thread while it lives, pressing `answer` in each.
class BoxAnswerer {
public:
    // Must be built before the call that opens the box, since that call blocks until the box is
    // answered. The instance pointer is set before the hook so that the first callback finds it.
    // No module handle is needed for a hook procedure in this process on its own thread.
    explicit BoxAnswerer(int answer) : answer_(answer) {
        current_ = this;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROCRET, &BoxAnswerer::AfterMessage, nullptr,
                                  GetCurrentThreadId());
    }
    ~BoxAnswerer() {
        if (hook_) UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    const std::vector<SeenBox>& Seen() const { return seen_; }

private:
    static LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam) {
        auto* message = reinterpret_cast<CWPRETSTRUCT*>(lParam);
        // This hook type runs after the window procedure has handled the message, so at
        // WM_INITDIALOG the box has already set up its texts and buttons.
        if (code == HC_ACTION && message->message == WM_INITDIALOG && current_)
            current_->Answer(message->hwnd);
        // Passed on in every case, as other hooks may be in the chain and a negative code must not
        // be handled here.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static BOOL CALLBACK Collect(HWND child, LPARAM lParam) {
        auto& box = *reinterpret_cast<SeenBox*>(lParam);
        char className[32] = {};
        char text[512] = {};
        GetClassNameA(child, className, sizeof className);
        GetWindowTextA(child, text, sizeof text);
        LONG style = GetWindowLongA(child, GWL_STYLE);
        // Tests the control's own style bit. IsWindowVisible would also require a visible parent,
        // and the box is not yet on screen during WM_INITDIALOG. Returning TRUE goes on to the
        // next child.
        if (!(style & WS_VISIBLE)) return TRUE;
        if (lstrcmpiA(className, "Button") == 0) {
            box.buttons.insert(GetDlgCtrlID(child));
        } else if (lstrcmpiA(className, "Static") == 0) {
            // The static type is a number in the low style bits, so it is masked and compared. An
            // icon control counts only if it holds an icon.
            if ((style & SS_TYPEMASK) == SS_ICON)
                box.icon = box.icon || SendMessageA(child, STM_GETICON, 0, 0) != 0;
            else if (text[0])
                box.texts.emplace_back(text);
        }
        return TRUE;
    }

    void Answer(HWND box) {
        SeenBox seen;
        char caption[256] = {};
        GetWindowTextA(box, caption, sizeof caption);
        seen.caption = caption;
        EnumChildWindows(box, &BoxAnswerer::Collect, reinterpret_cast<LPARAM>(&seen));
        seen_.push_back(seen);
        // Posted, not sent: the box is still being initialised, and its own message loop picks the
        // click up afterwards. The parameters are those a button gives its parent when it is
        // pressed.
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer_, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, answer_)));
    }

    // A hook procedure receives no user pointer, so the active instance is found here. Only one
    // BoxAnswerer may live at a time.
    static inline BoxAnswerer* current_ = nullptr;
    int answer_;
    HHOOK hook_ = nullptr;
    std::vector<SeenBox> seen_;
};

class MessageBoxesTest : public ::testing::Test {
protected:
    // The probe is never shown. Skipping here keeps the test body from running, so a missing
    // display is not reported as a wrong answer.
    void SetUp() override {
        // Without a display no window can be made, and a message box returns at once.
        HWND probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     nullptr, nullptr);
        if (!probe) GTEST_SKIP() << "no display for windows; run the suite under Xvfb";
        DestroyWindow(probe);
    }

    win32::MessageBoxes messages_;
};

TEST_F(MessageBoxesTest, ShowMessageIsAnOKBoxWithoutIconTitledAfterTheProgram) {
    BoxAnswerer answerer(IDOK);
    messages_.ShowMessage("Database file not found");
    ASSERT_EQ(answerer.Seen().size(), 1u);
    const SeenBox& box = answerer.Seen().front();
    // The expected caption is this test program's name; renaming the executable breaks this test
    // and the CustomHasNoIcon case.
    EXPECT_EQ(box.caption, "win32_platform_tests");
    EXPECT_EQ(box.texts, std::vector<std::string>{"Database file not found"});
    EXPECT_EQ(box.buttons, std::set<int>{IDOK});
    EXPECT_FALSE(box.icon);
}

// Here `pressed` is the Windows control ID to click and `result` the host's bit expected for it,
// such as IDNO and mbNo. `shown` lists all buttons that must be visible, so a surplus one fails
// too.
struct DialogCase {
    const char* name;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    const char* caption;
    bool icon;
    std::set<int> shown;
    int pressed;
    int32_t result;
};

class MessageDlgCases : public MessageBoxesTest,
                        public ::testing::WithParamInterface<DialogCase> {};

// MessageDlg returns only after the posted click has closed the box, so what was seen is complete
// when it is examined. Exactly one box must have opened.
TEST_P(MessageDlgCases, ShowsTheBoxAndReturnsThePressedButton) {
    const DialogCase& dialog = GetParam();
    BoxAnswerer answerer(dialog.pressed);
    EXPECT_EQ(messages_.MessageDlg("Value out of range", dialog.type, dialog.buttons, 0),
              dialog.result);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    const SeenBox& box = answerer.Seen().front();
    EXPECT_EQ(box.caption, dialog.caption);
    EXPECT_EQ(box.texts, std::vector<std::string>{"Value out of range"});
    EXPECT_EQ(box.buttons, dialog.shown);
    EXPECT_EQ(box.icon, dialog.icon);
}

// The captions follow the dialog type, except for mtCustom, which has no icon and takes the
// program's name.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, MessageDlgCases,
    ::testing::Values(
        DialogCase{"ErrorOK", TMsgDlgType::mtError, mbOK, "Error", true, {IDOK}, IDOK, mbOK},
        DialogCase{"ConfirmAnsweredNo", TMsgDlgType::mtConfirmation, mbYes | mbNo, "Confirm",
                   true, {IDYES, IDNO}, IDNO, mbNo},
        DialogCase{"WarningCancelled", TMsgDlgType::mtWarning, mbOK | mbCancel, "Warning", true,
                   {IDOK, IDCANCEL}, IDCANCEL, mbCancel},
        DialogCase{"CustomHasNoIcon", TMsgDlgType::mtCustom, mbOK, "win32_platform_tests", false,
                   {IDOK}, IDOK, mbOK}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace win32test
