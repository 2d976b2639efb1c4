// Reading form templates: a template that does not fit its form class is refused with the
// template's name, and the form frees what it had made.

#include "DesignTestSupport.h"

#include <framework/vcl/BinaryForm.h>
#include <framework/vcl/FilerError.h>
#include <framework/vcl/TextForm.h>

namespace design_tests {
namespace {

using namespace platform::forms;

// Feeds small templates to a form class of its own to see how published fields and events are
// bound, and how a template that does not fit is refused. The constructor turns the text into the
// binary form and reads that, so a bad template shows up as an exception from construction. The
// tests then look for the template's name and the offending word in the message, and for a form
// that left nothing behind with the application.
class TProbeForm : public TForm {
public:
    TProbeForm(const std::string& text) : TForm(&Application()) {
        const std::string binary =
            platform::vcl::WriteBinaryForm(platform::vcl::ParseTextForm(text, "probe.dfm"));
        ReadTemplateData(binary, "PROBE", Members());
    }
    TLabel* lblText = nullptr;
    int clicks = 0;
    void lblTextClick(platform::vcl::TComponent* sender) {
        ++clicks;
        EXPECT_EQ(sender, lblText);
    }

private:
    static const TFormMembers& Members() {
        // Built on the first call and shared by all later forms. The names given here are the ones
        // a template must use.
        static const TFormMembers members = PublishedFormMembers<TProbeForm>()
                                                .Field("lblText", &TProbeForm::lblText)
                                                .Method("lblTextClick", &TProbeForm::lblTextClick)
                                                .Take();
        return members;
    }
};

// The inner lines go inside lblText, so they have to bring their own indentation and line end. A
// different label class puts another kind of control under the same name.
std::string Probe(const std::string& inner, const std::string& label = "TLabel") {
    return "object ProbeForm: TProbeForm\n  Caption = 'Probe'\n  object lblText: " + label +
           "\n    Caption = 'x'\n" + inner + "  end\nend\n";
}

TEST_F(DesignTest, AFittingTemplateBindsFieldsAndEvents) {
    TProbeForm form(Probe("    OnClick = lblTextClick\n"));
    ASSERT_NE(form.lblText, nullptr);
    form.lblText->Click();
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.GetCaption(), "Probe");
}

TEST_F(DesignTest, ATemplateThatDoesNotFitItsFormIsRefused) {
    // The last column is the word the message has to contain, so that the error points at the
    // culprit. TButton fails on lblText because the field is a TLabel, while TMemo fails on the
    // class name itself.
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"an unknown event handler", Probe("    OnClick = lblOtherClick\n"), "lblOtherClick"},
        {"an unknown property", Probe("    Flavour = 3\n"), "Flavour"},
        {"a value of the wrong kind", Probe("    Transparent = 'yes'\n"), "Transparent"},
        {"an unknown colour", Probe("    Font.Color = clChartreuse\n"), "clChartreuse"},
        {"a field's control of another kind", Probe("", "TButton"), "lblText"},
        {"an unknown control class", Probe("", "TMemo"), "TMemo"},
        {"no control for a field", "object ProbeForm: TProbeForm\n  Caption = 'Probe'\nend\n",
         "lblText"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Caught by hand instead of with EXPECT_THROW, because the text of the message is checked
        // as well.
        try {
            TProbeForm form(c.text);
            ADD_FAILURE() << "read without error";
        } catch (const platform::vcl::EFilerError& e) {
            EXPECT_NE(std::string(e.what()).find("PROBE"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The constructor threw, so no destructor of TProbeForm ran; its base still has to take
        // the form off the application's list.
        EXPECT_EQ(Application().ComponentCount(), 0);
    }
}

TEST_F(DesignTest, AMissingTemplateResourceIsNamed) {
    class TMissing : public TForm {
    public:
        // No members are needed, since the resource is missing before there is anything to bind.
        TMissing() : TForm(nullptr) { ReadTemplate("TNOSUCHFORM", {}); }
    };
    try {
        TMissing form;
        ADD_FAILURE() << "made without its template";
    } catch (const platform::vcl::EFilerError& e) {
        EXPECT_NE(std::string(e.what()).find("TNOSUCHFORM"), std::string::npos) << e.what();
    }
}

TEST_F(DesignTest, ALabelsWidthFollowsItsCaptionAsDrawnInItsOwnFont) {
    TProbeForm form(Probe("    Font.Height = -20\n    ParentFont = False\n"));
    TLabel& label = *form.lblText;
    // The second number counts characters drawn. "&&" draws one ampersand, and a single "&" marks
    // the next character and is not drawn, so "&&&x" gives "&" and "x", which is 2. A caption that
    // draws nothing counts as one blank.
    const struct {
        const char* caption;
        std::int32_t drawn;
    } cases[] = {
        {"abc", 3}, {"A&&B", 3}, {"&File", 4}, {"&&&x", 2}, {"", 1}, {"&", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        label.SetCaption(c.caption);
        // The recorder makes each character as wide as the font is high, so "abc" at height 20 is
        // 60 wide.
        EXPECT_EQ(label.GetWidth(), c.drawn * 20);
    }
    // Going back to the form's font (-11) sizes it again.
    label.SetCaption("abcd");
    label.SetParentFont(true);
    EXPECT_EQ(label.GetWidth(), 4 * 11);
    // With automatic sizing off, the eight characters set next leave the width at 44 instead of
    // making it 88.
    label.SetAutoSize(false);
    label.SetCaption("abcdefgh");
    EXPECT_EQ(label.GetWidth(), 4 * 11);
}

}  // namespace
}  // namespace design_tests
