// The message pump on the test thread's own queue, through a message-only window.

#include <platform/win32/MessageLoop.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace win32test {
namespace {

constexpr UINT kFirst = WM_APP + 1;
constexpr UINT kSecond = WM_APP + 2;
constexpr UINT kPostsAnother = WM_APP + 3;

class MessageLoopTest : public ::testing::Test {
protected:
    MessageLoopTest() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &MessageLoopTest::Record;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "DunmereMessageLoopTest";
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, windowClass.hInstance, nullptr);
        received_.clear();
    }
    ~MessageLoopTest() override {
        DestroyWindow(window_);
        UnregisterClassA("DunmereMessageLoopTest", GetModuleHandleA(nullptr));
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {}
    }

    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message >= WM_APP) {
            received_.push_back(message);
            if (message == kPostsAnother) PostMessageA(window, kSecond, 0, 0);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    static bool QueueEmpty() {
        MSG message;
        return !PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    }

    HWND window_ = nullptr;
    platform::win32::MessageLoop loop_;
    static inline std::vector<UINT> received_;
};

TEST_F(MessageLoopTest, DispatchesEveryPendingMessageInOrderThenReturns) {
    ASSERT_NE(window_, nullptr);
    PostMessageA(window_, kFirst, 0, 0);
    PostMessageA(window_, kSecond, 0, 0);
    PostMessageA(window_, kFirst, 0, 0);
    loop_.ProcessMessages();
    EXPECT_EQ(received_, (std::vector<UINT>{kFirst, kSecond, kFirst}));
    EXPECT_TRUE(QueueEmpty());
}

TEST_F(MessageLoopTest, HandlesWhatTheHandlersPostOnTheWay) {
    ASSERT_NE(window_, nullptr);
    PostMessageA(window_, kPostsAnother, 0, 0);
    loop_.ProcessMessages();
    EXPECT_EQ(received_, (std::vector<UINT>{kPostsAnother, kSecond}));
}

TEST_F(MessageLoopTest, ReturnsAtOnceWithNothingPending) {
    loop_.ProcessMessages();
    EXPECT_TRUE(received_.empty());
}

TEST_F(MessageLoopTest, LeavesAQuitRequestForTheApplicationsLoop) {
    ASSERT_NE(window_, nullptr);
    PostMessageA(window_, kFirst, 0, 0);
    PostQuitMessage(7);
    loop_.ProcessMessages();
    EXPECT_EQ(received_, (std::vector<UINT>{kFirst}));
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
}

}  // namespace
}  // namespace win32test
