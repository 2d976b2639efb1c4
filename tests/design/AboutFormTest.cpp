// The About box: its template, SetLabels' centring and texts, the link and closing.

#include "DesignTestSupport.h"

#include <design/TavixAbout.h>

namespace design_tests {
namespace {

using namespace platform::forms;
using TavixAbout::TTavixAboutForm;
using Rule = platform::forms::testing::RecordingWindowSystem;

// Checks the About form directly, without the property editor: what its template builds, how
// SetLabels fills and places the labels, what the link asks of the shell and which result closes
// it. A form is made for each test with the application as owner, and the recording window system
// supplies text widths, so positions can be worked out exactly. SetLabels comes before the link
// and closing checks, because the address opened is the one it was given.
class AboutFormTest : public DesignTest {
protected:
    std::unique_ptr<TTavixAboutForm> form = std::make_unique<TTavixAboutForm>(&Application());

    // The form has to go first: the base TearDown expects the application to own nothing and no
    // window to be alive, but members are destroyed only after TearDown.
    void TearDown() override {
        form.reset();
        DesignTest::TearDown();
    }

    // In the template's order, since the template test compares this list with Controls() index by
    // index.
    std::vector<TControl*> All() const {
        return {form->lblVersion,   form->lblAuthor,    form->lblURL, form->bvlSepBar,
                form->lblComponent, form->lblCopyRight, form->btnOK};
    }
};

// The copyright sign as the system's text holds it: the ANSI code page on Windows, UTF-8 here.
#ifdef _WIN32
constexpr const char* kCopyright = "\xA9 The dunmere developers";
#else
constexpr const char* kCopyright = "\xC2\xA9 The dunmere developers";
#endif

TEST_F(AboutFormTest, TheTemplateMakesTheFormAndEveryControlAsDesigned) {
    EXPECT_EQ(form->GetName(), "TavixAboutForm");
    EXPECT_EQ(form->GetCaption(), "About $component$ v$version$");
    EXPECT_EQ(form->BorderStyle, TFormBorderStyle::bsDialog);
    EXPECT_EQ(form->Position, TPosition::poScreenCenter);
    EXPECT_EQ(form->Left, 402);
    EXPECT_EQ(form->Top, 258);
    EXPECT_EQ(form->ClientWidth, 332);
    EXPECT_EQ(form->ClientHeight, 250);
    EXPECT_EQ(form->Color, clBtnFace);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(form->GetFont(), (TFont{"MS Sans Serif", -11, DEFAULT_CHARSET, clWindowText, {}}));
    EXPECT_EQ(form->PixelsPerInch, 96);
    EXPECT_EQ(form->TextHeight, 13);
    EXPECT_TRUE(form->OldCreateOrder);

    const TFont arial19{"Arial", -19, ANSI_CHARSET, clWindowText, {}};
    const TFont arial13{"Arial", -13, ANSI_CHARSET, clWindowText, {}};
    const TFont link{"Arial", -13, ANSI_CHARSET, clBlue, {TFontStyle::fsUnderline}};
    const TFont arial11{"Arial", -11, ANSI_CHARSET, clWindowText, {}};
    // One row per control in template order. Where parentFont is true, the font expected is the
    // form's own.
    const struct {
        const char* name;
        std::int32_t left, top, height;
        const char* caption;
        bool parentFont;
        TFont font;  // the font drawn in
    } controls[] = {
        {"lblVersion", 119, 53, 22, "v$version$", false, arial19},
        {"lblAuthor", 131, 101, 16, "by $author$", false, arial13},
        {"lblURL", 96, 168, 16, "https://dunmere.example.org/", false, link},
        {"bvlSepBar", 47, 192, 2, "", true, form->GetFont()},
        {"lblComponent", 87, 25, 13, "", true, form->GetFont()},
        {"lblCopyRight", 60, 136, 14, kCopyright, false, arial11},
        {"btnOK", 207, 200, 25, "OK", true, form->GetFont()},
    };
    // Must hold before the loop, which uses the same index for the table, Controls() and All().
    ASSERT_EQ(form->Controls().size(), std::size(controls));
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        const auto& want = controls[i];
        SCOPED_TRACE(want.name);
        const TControl& control = *form->Controls()[i];
        EXPECT_EQ(control.GetName(), want.name) << "template order";
        EXPECT_EQ(&control, All()[i]) << "the published field refers to it";
        EXPECT_EQ(control.Owner(), form.get());
        EXPECT_EQ(control.GetLeft(), want.left);
        EXPECT_EQ(control.GetTop(), want.top);
        EXPECT_EQ(control.GetHeight(), want.height);
        EXPECT_EQ(control.GetCaption(), want.caption);
        EXPECT_EQ(control.GetParentFont(), want.parentFont);
        EXPECT_EQ(control.EffectiveFont(), want.font);
        // The bevel and the button are not labels; their widths are fixed by the template and
        // checked after the loop.
        if (auto* label = dynamic_cast<const TLabel*>(&control)) {
            EXPECT_TRUE(label->GetAutoSize());
            // In this template the labels with a font of their own are the transparent ones;
            // lblComponent has neither.
            EXPECT_EQ(label->GetTransparent(), !want.parentFont);
            // Sized to the design caption once the template was read; an empty one as a blank.
            const std::string drawn = want.caption[0] ? want.caption : " ";
            EXPECT_EQ(label->GetWidth(), Rule::RuleWidth(drawn, want.font));
        }
    }
    EXPECT_EQ(form->bvlSepBar->GetWidth(), 237);
    EXPECT_EQ(form->btnOK->GetWidth(), 75);
    EXPECT_EQ(form->lblURL->GetCursor(), crHandPoint);
    EXPECT_EQ(form->lblVersion->GetCursor(), crDefault);
    EXPECT_TRUE(form->btnOK->Default);
    EXPECT_EQ(form->btnOK->ModalResult, mrOk);
    EXPECT_EQ(form->btnOK->TabOrder, 0);
    EXPECT_TRUE(form->btnOK->OnClick);
    EXPECT_TRUE(form->lblURL->OnClick);
    EXPECT_FALSE(form->lblVersion->OnClick);
    EXPECT_EQ(form->bvlSepBar->Shape, TBevelShape::bsBox);
    EXPECT_EQ(form->bvlSepBar->Style, TBevelStyle::bsLowered);
}

// The widths the window system is told to report for the five texts, in pixels.
struct Widths {
    std::int32_t component, version, author, copyright, url;
};

TEST_F(AboutFormTest, SetLabelsCentresEachTextTruncatingTowardZero) {
    // The name is centred over the bevel, which starts at 47 and is 237 wide, and the other labels
    // are centred on the name. In the second row the name lands at 47 + 137 div 2 = 115 and the
    // version at 115 - 52 = 63; rounding down instead of toward zero would give 62.
    const struct {
        const char* what;
        Widths widths;
        std::int32_t component, version, author, copyright, url;  // left edges
    } cases[] = {
        // 47 + (237 - 101) div 2 = 115; 115 + (101 - 40) div 2 = 145.
        {"the worked example", {101, 40, 101, 101, 101}, 115, 145, 115, 115, 115},
        // 205 wide under 100: -105 div 2 = -52.
        {"a label wider than the name", {100, 205, 100, 100, 100}, 115, 63, 115, 115, 115},
        // 47 + (237 - 333) div 2 = -1.
        {"a name wider than the form", {333, 333, 333, 333, 333}, -1, -1, -1, -1, -1},
        {"a name wider than the bevel", {241, 241, 241, 241, 241}, 45, 45, 45, 45, 45},
        // 61 div 2 = 30 and -3 div 2 = -1.
        {"odd differences", {101, 40, 104, 101, 98}, 115, 145, 114, 115, 116},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh form puts every label back at its design position, so no case depends on the one
        // before.
        form = std::make_unique<TTavixAboutForm>(&Application());
        // Keyed by the text as drawn, so the "v" and "by " that SetLabels puts in front are part
        // of the key.
        windows.widthOf = {{"Name", c.widths.component},
                           {"vVer", c.widths.version},
                           {"by Author", c.widths.author},
                           {"Copy", c.widths.copyright},
                           {"Url", c.widths.url}};
        form->SetLabels("Name", "Ver", "Author", "Copy", "Url");
        // Confirms that the width set above was really used before the positions derived from it
        // are compared.
        EXPECT_EQ(form->lblComponent->GetWidth(), c.widths.component);
        EXPECT_EQ(form->lblComponent->GetLeft(), c.component);
        EXPECT_EQ(form->lblVersion->GetLeft(), c.version);
        EXPECT_EQ(form->lblAuthor->GetLeft(), c.author);
        EXPECT_EQ(form->lblCopyRight->GetLeft(), c.copyright);
        EXPECT_EQ(form->lblURL->GetLeft(), c.url);
    }
}

TEST_F(AboutFormTest, SetLabelsSetsTheTextsUnchangedAndMovesOnlyLeftEdges) {
    struct Bounds {
        std::int32_t top, height;
    };
    // Recorded before SetLabels and in the order of All(), so that index i means the same control
    // afterwards.
    std::vector<Bounds> before;
    for (TControl* control : All()) before.push_back({control->GetTop(), control->GetHeight()});
    const std::int32_t buttonLeft = form->btnOK->GetLeft();

    // Awkward input on purpose: outer and doubled blanks, an empty version, an escaped ampersand
    // and a blank in the address. None of it may be trimmed or rewritten.
    form->SetLabels(" Spaced  name ", "", "A && B", "\xA9 Holder", "https://example.org/a b");
    // "About " meets the name's leading blank, its trailing blank meets " v", and the empty
    // version adds nothing.
    EXPECT_EQ(form->GetCaption(), "About  Spaced  name  v");
    EXPECT_EQ(form->lblComponent->GetCaption(), " Spaced  name ");
    EXPECT_EQ(form->lblVersion->GetCaption(), "v");
    EXPECT_EQ(form->lblAuthor->GetCaption(), "by A && B");
    EXPECT_EQ(form->lblCopyRight->GetCaption(), "\xA9 Holder");
    EXPECT_EQ(form->lblURL->GetCaption(), "https://example.org/a b");
    // "&&" draws one ampersand: "by A & B" is 8 characters in Arial -13.
    EXPECT_EQ(form->lblAuthor->GetWidth(), 8 * 13);

    for (std::size_t i = 0; i < All().size(); ++i) {
        SCOPED_TRACE(All()[i]->GetName());
        // Widths are left out here because the labels size themselves to their new texts.
        EXPECT_EQ(All()[i]->GetTop(), before[i].top);
        EXPECT_EQ(All()[i]->GetHeight(), before[i].height);
    }
    EXPECT_EQ(form->bvlSepBar->GetLeft(), 47);
    EXPECT_EQ(form->bvlSepBar->GetWidth(), 237);
    EXPECT_EQ(form->btnOK->GetLeft(), buttonLeft);
}

TEST_F(AboutFormTest, TheLinkOpensTheAddressGivenToSetLabelsAndIgnoresTheResult) {
    form->SetLabels("TAccessDSNCreator", "1.0.2", "me", "\xA9 me", "https://given.example.org/");
    // By the convention of ShellExecute, results above 32 mean success, so 42 is a success and 2
    // and 0 are failures. The click has to behave alike for all three.
    for (std::intptr_t result : {42, 2, 0}) {
        SCOPED_TRACE(result);
        // Cleared each round, so the single request expected below comes from this click.
        shell.requests.clear();
        shell.result = result;
        EXPECT_NO_THROW(form->lblURL->Click());
        ASSERT_EQ(shell.requests.size(), 1u);
        const auto& request = shell.requests[0];
        EXPECT_EQ(request.owner, form->Handle());
        EXPECT_NE(request.owner, 0u);
        EXPECT_EQ(request.verb, "open");
        EXPECT_EQ(request.file, "https://given.example.org/") << "never the design caption";
        // An empty string, not a missing value; the optional keeps the two apart.
        EXPECT_EQ(request.parameters, std::optional<std::string>(""));
        EXPECT_EQ(request.directory, std::optional<std::string>(""));
        EXPECT_EQ(request.showCommand, 1);
        EXPECT_EQ(form->GetCaption(), "About TAccessDSNCreator v1.0.2");
    }
}

TEST_F(AboutFormTest, EnterAndTheOKButtonCloseWithOKTheCloseCommandWithCancel) {
    // Enter gives mrOk because the template makes btnOK the default button with that modal result.
    // The close command does not go through the button and ends in mrCancel.
    const struct {
        const char* what;
        std::function<void(TTavixAboutForm&)> user;
        TModalResult result;
    } cases[] = {
        {"Enter", [](TTavixAboutForm& f) { f.DialogKey(nullptr); }, mrOk},
        {"the OK button", [](TTavixAboutForm& f) { f.btnOK->Click(); }, mrOk},
        {"the close command", [](TTavixAboutForm& f) { f.Close(); }, mrCancel},
    };
    form->SetLabels("TAccessDSNCreator", "1.0.2", "me", "\xA9 me", "https://a.example.org/");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        windows.onShowModal = [&](TForm& f) { c.user(dynamic_cast<TTavixAboutForm&>(f)); };
        // The same form is shown three times, so the mrCancel of the last row also shows that an
        // earlier mrOk does not linger.
        EXPECT_EQ(form->ShowModal(), c.result);
        EXPECT_FALSE(form->Modal());
    }
}

}  // namespace
}  // namespace design_tests
