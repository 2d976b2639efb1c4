// The message pump on the test thread's own queue, through a message-only window.

#include "MessageWindow.h"

#include <platform/win32/MessageLoop.h>

#include <gtest/gtest.h>

#include <vector>

namespace win32test {
namespace {

// MessageWindow hands its callback only messages from WM_APP upwards, so the test messages start
// there.
constexpr UINT kFirst = WM_APP + 1;
constexpr UINT kSecond = WM_APP + 2;
constexpr UINT kPostsAnother = WM_APP + 3;

class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(window_.Get(), nullptr); }

    // Looks at the whole thread's queue and leaves any message in place.
    static bool QueueEmpty() {
        MSG message;
        return !PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    }

    std::vector<UINT> received_;
    // Declared after received_, which its callback fills, so the window is destroyed before the
    // vector.
    MessageWindow window_{[this](UINT message) {
        received_.push_back(message);
        if (message == kPostsAnother) window_.Post(kSecond);
    }};
    platform::win32::MessageLoop loop_;
};

TEST_F(MessageLoopTest, DispatchesEveryPendingMessageInOrderThenReturns) {
    window_.Post(kFirst);
    window_.Post(kSecond);
    window_.Post(kFirst);
    loop_.ProcessMessages();
    EXPECT_EQ(received_, (std::vector<UINT>{kFirst, kSecond, kFirst}));
    EXPECT_TRUE(QueueEmpty());
}

// kSecond enters the queue only while kPostsAnother is being dispatched, so a pump that counted
// its messages beforehand would miss it.
TEST_F(MessageLoopTest, HandlesWhatTheHandlersPostOnTheWay) {
    window_.Post(kPostsAnother);
    loop_.ProcessMessages();
    EXPECT_EQ(received_, (std::vector<UINT>{kPostsAnother, kSecond}));
}

TEST_F(MessageLoopTest, ReturnsAtOnceWithNothingPending) {
    loop_.ProcessMessages();
    EXPECT_TRUE(received_.empty());
}

// The ordinary message is still handled, and WM_QUIT must be in the queue afterwards with its exit
// code, 7, in wParam. If the pump swallowed it, the application's main loop would never end.
TEST_F(MessageLoopTest, LeavesAQuitRequestForTheApplicationsLoop) {
    window_.Post(kFirst);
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
