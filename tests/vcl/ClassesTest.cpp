#include <framework/vcl/Classes.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vcltest {
namespace {

using namespace platform::vcl;

// Records the order in which components go.
class TRecorder : public TComponent {
public:
    TRecorder(TComponent* AOwner, std::string tag, std::vector<std::string>& log)
        : TComponent(AOwner), tag_(std::move(tag)), log_(log) {}
    // Runs before the base destructor, so a component logs its tag ahead of those it owns.
    ~TRecorder() override { log_.push_back(tag_); }

private:
    std::string tag_;
    // The log must outlive each recorder, so the tests declare it before the root.
    std::vector<std::string>& log_;
};

TEST(ClassesTest, OwnerFreesWhatItOwnsNewestFirst) {
    std::vector<std::string> log;
    {
        TRecorder root(nullptr, "root", log);
        auto* a = new TRecorder(&root, "a", log);
        // No pointer is kept, because the owner frees it.
        new TRecorder(a, "a1", log);
        new TRecorder(&root, "b", log);
        // Counts direct components only: "a1" belongs to a, which leaves 2 and not 3.
        EXPECT_EQ(root.ComponentCount(), 2);
        EXPECT_EQ(root.Components(0), a);
        EXPECT_EQ(a->Owner(), &root);
    }
    // Each destructor body runs before the base frees what that component owns.
    EXPECT_EQ(log, (std::vector<std::string>{"root", "b", "a", "a1"}));
}

TEST(ClassesTest, FreeingAnOwnedComponentTakesItOutOfItsOwner) {
    std::vector<std::string> log;
    TRecorder root(nullptr, "root", log);
    auto* a = new TRecorder(&root, "a", log);
    auto* b = new TRecorder(&root, "b", log);
    delete a;
    // Had the owner kept the deleted pointer, it would free it a second time at the end of the
    // test. The remaining component moves down to index 0.
    ASSERT_EQ(root.ComponentCount(), 1);
    EXPECT_EQ(root.Components(0), b);
    EXPECT_THROW(root.Components(1), std::out_of_range);
}

TEST(ClassesTest, DesigningReachesWhatTheComponentOwnsNowAndLater) {
    TComponent root(nullptr);
    auto* before = new TComponent(&root);
    root.SetDesigning(true);
    auto* after = new TComponent(&root);
    EXPECT_TRUE(before->ComponentState().Contains(csDesigning));
    EXPECT_TRUE(after->ComponentState().Contains(csDesigning));
    root.SetDesigning(false);
    EXPECT_FALSE(before->ComponentState().Contains(csDesigning));
    EXPECT_FALSE(after->ComponentState().Contains(csDesigning));
}

TEST(ClassesTest, LoadedEndsTheLoadingState) {
    TComponent c(nullptr);
    c.SetLoading(true);
    EXPECT_TRUE(c.ComponentState().Contains(csLoading));
    EXPECT_FALSE(c.ComponentState().Contains(csDesigning));
    c.Loaded();
    // Empty, rather than merely without csLoading, shows that no other state is left behind.
    EXPECT_TRUE(c.ComponentState().Empty());
}

TEST(ClassesTest, FindComponentMatchesNamesCaseInsensitively) {
    TComponent root(nullptr);
    auto* a = new TComponent(&root);
    a->SetName("Button1");
    // Never given a name, so the empty search below has something it could wrongly match.
    new TComponent(&root);
    EXPECT_EQ(root.FindComponent("BUTTON1"), a);
    EXPECT_EQ(root.FindComponent("Button2"), nullptr);
    EXPECT_EQ(root.FindComponent(""), nullptr);
}

}  // namespace
}  // namespace vcltest
