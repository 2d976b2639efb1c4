// TAboutProperty.Edit: the About box it fills, shows and frees.

#include "DesignTestSupport.h"

#include <design/TavixAbout.h>
#include <platform/TextEncoding.h>

#include <stdexcept>

namespace design_tests {
namespace {

using AccessDSNCreateUnit::TAccessDSNCreator;
using TavixAbout::TTavixAboutForm;

TEST_F(DesignTest, AboutShowsTheFilledBoxModallyOnceAndFreesIt) {
    TAccessDSNCreator creator(nullptr);
    std::vector<std::string> captions;
    int ownedWhileShown = -1;
    windows.onShowModal = [&](platform::forms::TForm& form) {
        auto& about = dynamic_cast<TTavixAboutForm&>(form);
        ownedWhileShown = platform::forms::Application().ComponentCount();
        EXPECT_EQ(about.Owner(), &platform::forms::Application());
        for (auto* label : {about.lblComponent, about.lblVersion, about.lblAuthor,
                            about.lblCopyRight, about.lblURL}) {
            captions.push_back(label->GetCaption());
        }
        about.btnOK->Click();
    };
    EditorFor({&creator}, "About")->Edit();
    EXPECT_EQ(windows.modalCaptions, std::vector<std::string>{"About TAccessDSNCreator v1.0.2"});
    ASSERT_EQ(captions.size(), 5u);
    EXPECT_EQ(captions[0], "TAccessDSNCreator");
    EXPECT_EQ(captions[1], "v1.0.2");
    EXPECT_EQ(captions[2].rfind("by ", 0), 0u);
    EXPECT_GT(captions[2].size(), 3u);
    // The copyright sign as the system's code page holds it (UTF-8 on Linux), a blank and the
    // holder; code page 932 has no such sign.
    const std::string sign = platform::AnsiCodePageName() == "UTF-8"           ? "\xC2\xA9"
                             : platform::AnsiCodePageName() == "code page 932" ? "(C)"
                                                                               : "\xA9";
    EXPECT_EQ(captions[3].rfind(sign + " ", 0), 0u) << "the copyright sign, a blank and the holder";
    EXPECT_GT(captions[3].size(), 2u);
    EXPECT_EQ(captions[4].rfind("https://", 0), 0u);
    EXPECT_EQ(ownedWhileShown, 1);
    EXPECT_EQ(TavixAbout::TavixAboutForm, nullptr);
}

TEST_F(DesignTest, TheModalResultDoesNotMatter) {
    TAccessDSNCreator creator(nullptr);
    // 7 is there as a result that is neither OK nor Cancel.
    for (auto result : {platform::forms::mrOk, platform::forms::mrCancel, 7}) {
        windows.onShowModal = [result](platform::forms::TForm& form) {
            form.SetModalResult(result);
        };
        EXPECT_NO_THROW(EditorFor({&creator}, "About")->Edit());
    }
    EXPECT_EQ(windows.modalCaptions.size(), 3u);
}

TEST_F(DesignTest, TheBoxIsFreedWhenFillingOrShowingItFails) {
    TAccessDSNCreator creator(nullptr);
    const struct {
        const char* what;
        bool failFilling;
    } cases[] = {{"SetLabels raises", true}, {"ShowModal raises", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        windows.modalCaptions.clear();
        // Both hooks are cleared because windows outlives a round; the first case's hook would
        // otherwise throw in the second too.
        windows.onMeasure = nullptr;
        windows.onShowModal = nullptr;
        if (c.failFilling) {
            windows.onMeasure = [](const std::string& text) {
                // The template's own captions do not contain this text, so the form is built first
                // and the throw comes while the labels are filled.
                if (text == "TAccessDSNCreator") throw std::runtime_error("cannot measure");
            };
        } else {
            windows.onShowModal = [](platform::forms::TForm&) {
                throw std::runtime_error("cannot show");
            };
        }
        auto editor = EditorFor({&creator}, "About");
        EXPECT_THROW(editor->Edit(), std::runtime_error);
        EXPECT_EQ(platform::forms::Application().ComponentCount(), 0);
        EXPECT_EQ(windows.windowsAlive, 0);
        // The caption is recorded before the hook runs, so a failing show still counts as one,
        // while a failed filling never gets that far.
        EXPECT_EQ(windows.modalCaptions.size(), c.failFilling ? 0u : 1u);
    }
}

}  // namespace
}  // namespace design_tests
