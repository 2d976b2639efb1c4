// The About box as a real window under Wine: the editor shows it, its labels stand where the
// centring rule puts them with the widths the real fonts give, Enter and the close command
// end it, and a screenshot is saved for a person to look at.

#include <component/AccessDSNCreateUnit.h>
#include <design/AccessDSNCreateDesign.h>
#include <design/TavixAbout.h>

#include <framework/designer/DesignRegistry.h>
#include <framework/forms/Application.h>
#include <framework/shell/Shell.h>
#include <framework/shell/testing/RecordingShell.h>

#include "ScreenCapture.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace design_window_tests {
namespace {

using namespace platform::forms;

// WaitForWindow finds the box by this text in both tests, so a changed caption shows up as a box
// that was not shown.
constexpr const char* kBoxCaption = "About TAccessDSNCreator v1.0.2";

// A copy of what a child window showed, taken while the box was open. Text and rectangle stay
// usable afterwards; the handle does not, once the box is gone.
struct ShownChild {
    std::string className;
    std::string text;
    RECT rect;
    HWND window;
};

// Filled in by the user thread while the main thread is held inside Edit, and read after Edit has
// returned and the window no longer exists.
struct Seen {
    HWND box = nullptr;
    RECT client{};
    std::vector<ShownChild> children;
    // A failed capture is kept as text, so that Enter is still posted and the failure is reported
    // from the main thread.
    std::string screenshotError;
};

// Walks the direct children in their stacking order, which need not be their order on screen; that
// is why the tests look them up by position or text.
std::vector<ShownChild> ChildrenOf(HWND parent) {
    std::vector<ShownChild> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        char cls[64] = {};
        // Texts longer than 255 characters would be cut to fit, with the closing null.
        char text[256] = {};
        ::GetClassNameA(child, cls, sizeof cls);
        ::GetWindowTextA(child, text, sizeof text);
        children.push_back({cls, text, ChildRect(child), child});
    }
    return children;
}

// A text's width in a font, measured here with GDI's text extent rather than DrawText.
int MeasuredWidth(const std::string& text, const char* face, int height, BYTE charset,
                  bool underline = false) {
    std::string drawn;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Follows the label rule for "&": a single one is dropped and a pair gives one, so "Tom &&
        // Jerry" is measured as "Tom & Jerry".
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') drawn += text[++i];
            continue;
        }
        drawn += text[i];
    }
    // A negative height asks for a character height, not a cell height, so -11 means 11 units
    // without the internal leading.
    HFONT font = ::CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE, charset,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, face);
    HDC dc = ::CreateCompatibleDC(nullptr);
    // The old font is kept and selected back before the clean-up, because a font must not be
    // deleted while a device context still has it selected.
    HGDIOBJ previous = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32A(dc, drawn.c_str(), static_cast<int>(drawn.size()), &size);
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    ::DeleteObject(font);
    return size.cx;
}

// Finds a child by its exact top edge and gives null if none stands there. The result points into
// seen.children, so that list must not change while it is in use.
const ShownChild* AtTop(const Seen& seen, LONG top) {
    for (const ShownChild& child : seen.children) {
        if (child.rect.top == top) return &child;
    }
    return nullptr;
}

TEST(AboutBoxWindow, TheAboutEditorShowsTheBoxWithEveryTextCentredAndEnterClosesIt) {
    platform::designer::TDesignRegistry registry;
    // Bound before Register runs, so that the registrations land in this registry and CreateEditor
    // can find the About editor.
    platform::designer::ScopedDesigner bound(registry);
    AccessDSNCreateUnit::Register();
    AccessDSNCreateUnit::TAccessDSNCreator creator(nullptr);
    auto editor = registry.CreateEditor({&creator}, "About");
    ASSERT_NE(editor, nullptr);

    Seen seen;
    // Read here because the same call inside the lambda would give the user thread's id.
    const DWORD mainThread = ::GetCurrentThreadId();
    {
        // Edit blocks in the modal loop until the box closes, so the user has to act from a second
        // thread, started beforehand. The surrounding scope ends that thread's object before the
        // results are checked.
        UserThread user([&] {
            seen.box = WaitForWindow("DunmereForm", kBoxCaption);
            // With no box to press Enter in, WM_QUIT ends the main thread's message loop;
            // otherwise a failed search could leave the test hanging.
            if (seen.box == nullptr) {
                ::PostThreadMessageA(mainThread, WM_QUIT, 0, 0);
                return;
            }
            // Painted in full before it is read and captured, however busy the machine is.
            ::RedrawWindow(seen.box, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
            ::Sleep(200);
            ::GetClientRect(seen.box, &seen.client);
            seen.children = ChildrenOf(seen.box);
            try {
                SaveWindowPng(seen.box, DUNMERE_SCREENSHOT_DIR "/about-box.png");
            } catch (const std::exception& e) {
                seen.screenshotError = e.what();
            }
            // Enter, pressed on the focused control.
            for (const ShownChild& child : seen.children) {
                // Posted to the button itself, found by window class, and not to the form.
                if (child.className == "Button") {
                    ::PostMessageA(child.window, WM_KEYDOWN, VK_RETURN, 0);
                    ::PostMessageA(child.window, WM_KEYUP, VK_RETURN, 0);
                }
            }
        });
        editor->Edit();
    }
    ASSERT_NE(seen.box, nullptr) << "the About box was not shown";
    EXPECT_FALSE(::IsWindow(seen.box)) << "the box's window outlives the editor";
    EXPECT_EQ(Application().ComponentCount(), 0);
    EXPECT_EQ(seen.screenshotError, "");
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    EXPECT_EQ(seen.client.right, 332);
    EXPECT_EQ(seen.client.bottom, 250);
    // The component name, the four labels in the table below, the bevel and the button.
    ASSERT_EQ(seen.children.size(), 7u);

    const ShownChild* component = AtTop(seen, 25);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->text, "TAccessDSNCreator");
    // This label is measured with DEFAULT_CHARSET, the other four with ANSI_CHARSET; the charset
    // takes part in choosing the font and so can change the width.
    const int componentWidth =
        MeasuredWidth(component->text, "MS Sans Serif", -11, DEFAULT_CHARSET);
    std::cout << "TAccessDSNCreator in MS Sans Serif -11: " << componentWidth << " px\n";
    EXPECT_EQ(component->rect.right - component->rect.left, componentWidth);
    // Centred in the band that starts at 47 and is 237 wide, the same band the bevel fills. A
    // width of 97 gives 47 + 140 / 2 = 117.
    const int componentLeft = 47 + (237 - componentWidth) / 2;
    EXPECT_EQ(component->rect.left, componentLeft);

    const struct {
        LONG top;
        LONG height;
        const char* face;
        int fontHeight;
        bool underline;
        // Just the beginning is compared, so the rest of the text can change without touching the
        // test; the width is measured from the full text shown.
        const char* textStart;
    } labels[] = {
        {53, 22, "Arial", -19, false, "v1.0.2"},
        {101, 16, "Arial", -13, false, "by "},
        {136, 14, "Arial", -11, false, "\xA9 "},
        {168, 16, "Arial", -13, true, "https://"},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.textStart);
        const ShownChild* label = AtTop(seen, l.top);
        ASSERT_NE(label, nullptr);
        // rfind with position 0 can match at the start alone, which makes this a prefix test.
        EXPECT_EQ(label->text.rfind(l.textStart, 0), 0u) << label->text;
        EXPECT_EQ(label->rect.bottom - label->rect.top, l.height);
        const int width =
            MeasuredWidth(label->text, l.face, l.fontHeight, ANSI_CHARSET, l.underline);
        EXPECT_EQ(label->rect.right - label->rect.left, width);
        // These labels are centred on the component label, not in the band. With that label at 117
        // and 97 wide, a width of 41 gives 117 + 28 = 145, and a wider one of 197 gives 117 - 50 =
        // 67.
        EXPECT_EQ(label->rect.left, componentLeft + (componentWidth - width) / 2);
    }
    const ShownChild* bevel = AtTop(seen, 192);
    ASSERT_NE(bevel, nullptr);
    EXPECT_EQ(bevel->rect.left, 47);
    EXPECT_EQ(bevel->rect.right - bevel->rect.left, 237);
    const ShownChild* button = AtTop(seen, 200);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->className, "Button");
    EXPECT_EQ(button->text, "OK");
    EXPECT_EQ(button->rect.left, 207);
}

TEST(AboutBoxWindow, EnterEndsTheShowWithOKTheCloseCommandWithCancelAndTheLinkOpensTheAddress) {
    // Takes the requests in place of the real shell, so clicking the link opens nothing. It lives
    // across both cases, hence the clear at the start of each.
    platform::shell::testing::RecordingShell shell;
    const struct {
        const char* what;
        bool closeCommand;
        TModalResult result;
    } cases[] = {{"Enter", false, mrOk}, {"the close command", true, mrCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shell.requests.clear();
        TavixAbout::TTavixAboutForm form(&Application());
        // The form is filled directly here, without the editor, so the author can contain an "&&"
        // and the link a known address.
        form.SetLabels("TAccessDSNCreator", "1.0.2", "Tom && Jerry", "\xA9 me",
                       "https://link.example.org/");
        HWND box = nullptr;
        // Stays at -1 if no child has the author's text, which the width check then reports.
        LONG authorWidth = -1;
        const DWORD mainThread = ::GetCurrentThreadId();
        TModalResult result = mrNone;
        {
            UserThread user([&] {
                box = WaitForWindow("DunmereForm", kBoxCaption);
                if (box == nullptr) {
                    ::PostThreadMessageA(mainThread, WM_QUIT, 0, 0);
                    return;
                }
                for (const ShownChild& child : ChildrenOf(box)) {
                    // A window's text keeps both ampersands; they become one when the label is
                    // drawn.
                    if (child.text == "by Tom && Jerry") {
                        authorWidth = child.rect.right - child.rect.left;
                    }
                    if (child.text == "https://link.example.org/") {
                        ::PostMessageA(child.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
                        ::PostMessageA(child.window, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
                    }
                }
                ::Sleep(300);
                // The click was posted first and has had time to be handled, so the box is still
                // open when the link is followed.
                if (c.closeCommand) {
                    ::PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
                } else {
                    for (const ShownChild& child : ChildrenOf(box)) {
                        if (child.className == "Button") {
                            ::PostMessageA(child.window, WM_KEYDOWN, VK_RETURN, 0);
                        }
                    }
                }
            });
            // Returns once the posted Enter or close command has ended the modal loop, and its
            // result tells the two apart.
            result = form.ShowModal();
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(result, c.result);
        // "&&" is drawn, and measured, as one ampersand.
        EXPECT_EQ(authorWidth, MeasuredWidth("by Tom && Jerry", "Arial", -13, ANSI_CHARSET));
        ASSERT_EQ(shell.requests.size(), 1u) << "the link was not clicked";
        // The request must name the box as its owner window. The handle is compared as a value,
        // which still works after the window is gone.
        EXPECT_EQ(shell.requests[0].owner, reinterpret_cast<platform::TWindowHandle>(box));
        EXPECT_EQ(shell.requests[0].verb, "open");
        EXPECT_EQ(shell.requests[0].file, "https://link.example.org/");
        // An optional without a value would not compare equal, so this also requires that a
        // parameters text was passed at all.
        EXPECT_EQ(shell.requests[0].parameters, std::optional<std::string>(""));
        EXPECT_EQ(shell.requests[0].directory, std::optional<std::string>(""));
        EXPECT_EQ(shell.requests[0].showCommand, SW_SHOWNORMAL);
    }
}

// Calls the native shell directly, without a recording one in its place, so the error code comes
// from the system.
TEST(AboutBoxWindow, TheRealShellReportsAnAddressItCannotOpen) {
    // A document that is not there: the shell answers with an error code (32 or less) and
    // opens nothing.
    const std::intptr_t result = platform::shell::NativeShell()->ShellExecuteA(
        0, "open", "Z:\\no\\such\\folder\\document.dunmere", "", "", SW_SHOWNORMAL);
    EXPECT_LE(result, 32);
}

}  // namespace
}  // namespace design_window_tests
