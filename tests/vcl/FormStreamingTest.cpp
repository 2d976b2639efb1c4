#include "FormSamples.h"
#include "SystemTextSamples.h"
#include "TestComponent.h"
#include "TestPrinting.h"

#include <framework/vcl/BinaryForm.h>
#include <framework/vcl/FormStreaming.h>
#include <framework/vcl/TextForm.h>
#include <framework/vcl/TypInfo.h>
#include <platform/TextEncoding.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vcltest {
namespace {

using namespace platform::vcl;

class FormStreamingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        // The count is a baseline instead of an assumed zero, so a component left over from an
        // earlier test is not blamed on this one.
        liveBefore_ = TGaugeComponent::liveInstances;
    }
    void TearDown() override {
        // TearDown runs after the locals of the test body are destroyed, so components held by a
        // unique_ptr or a stack owner are gone by now.
        EXPECT_EQ(TGaugeComponent::liveInstances, liveBefore_) << "components leaked";
    }

    static std::unique_ptr<TComponent> LoadText(const std::string& text,
                                                const LoadOptions& options = {}) {
        return LoadComponent(ParseTextForm(text, "test.dfm"), options);
    }

    template <class T>
    static T& As(TComponent& c) {
        // A reference cast throws std::bad_cast when the loader made another class, so the test
        // fails there and does not read a wrong object.
        return dynamic_cast<T&>(c);
    }

    static std::string SaveText(const TComponent& c) { return WriteTextForm(SaveComponent(c)); }

    int liveBefore_ = 0;
};

// Written by hand as the host writes it.
constexpr const char* kHandWritten = R"(object Gauge1: TGaugeComponent
  Tag = 5
  Gauge = gkLarge
  Caption = 'Fuel''s gauge'#13#10'(litres)'
  BlockSize = 100
  Count = 12
  Offset = -3
  Enabled = False
  Visible = True
  Secret = 'hunter2'
  Reference = nil
  Left = 24
  Top = 16
end
)";

TEST_F(FormStreamingTest, AHandWrittenTextFormLoadsThroughTheSetters) {
    const auto loaded = LoadText(kHandWritten);
    auto& g = As<TGaugeComponent>(*loaded);
    EXPECT_EQ(g.GetName(), "Gauge1");
    EXPECT_EQ(g.GetTag(), 5);
    EXPECT_EQ(g.GetGauge(), TGauge::gkLarge);
    // The setter counts its calls, so 1 shows that the value came through SetGauge, and just once.
    EXPECT_EQ(g.gaugeSets, 1);
    EXPECT_EQ(g.GetCaption(), "Fuel's gauge\r\n(litres)");
    EXPECT_EQ(g.GetBlockSize(), 64);  // 100 broke the setter's rule
    // 100 % 16 is 4, so the setter refused it; the count tells this apart from a block size that
    // still has its initial 64.
    EXPECT_EQ(g.rejectedBlockSizes, 1);
    EXPECT_EQ(g.Count, 12);
    EXPECT_EQ(g.Offset, -3);
    // Enabled starts as true and Visible as false, so both checks would fail if the properties had
    // not been assigned.
    EXPECT_FALSE(g.Enabled);
    EXPECT_TRUE(g.Visible);
    EXPECT_EQ(g.Secret, "hunter2");  // never stored, but read
    EXPECT_EQ(g.Reference, nullptr);
    EXPECT_EQ(g.DesignLeft(), 24);
    EXPECT_EQ(g.DesignTop(), 16);
    EXPECT_EQ(g.Owner(), nullptr);
}

TEST_F(FormStreamingTest, LoadingStateLastsUntilLoadedWhichRunsOnceAfterAllProperties) {
    const auto loaded = LoadText(kHandWritten);
    auto& g = As<TGaugeComponent>(*loaded);
    EXPECT_TRUE(g.loadingSeenBySetter);
    // True when loadedCalls was still 0 as SetBlockSize ran, which puts the property assignment
    // before Loaded.
    EXPECT_TRUE(g.blockSizeSetBeforeLoaded);
    EXPECT_EQ(g.loadedCalls, 1);
    EXPECT_TRUE(g.loadingSeenInLoaded);
    EXPECT_FALSE(g.designingSeenBySetter);
    EXPECT_TRUE(g.ComponentState().Empty());
}

TEST_F(FormStreamingTest, LoadedRunsOnEveryComponentAfterTheWholeTreeIsAssigned) {
    const auto loaded = LoadText(R"(object Group1: TGaugeGroup
  Title = 'Main'
  object Gauge1: TGaugeComponent
    BlockSize = 32
  end
  object Gauge2: TGaugeComponent
    Count = 1
  end
end
)");
    ASSERT_EQ(loaded->ComponentCount(), 2);
    auto& group = As<TGaugeGroup>(*loaded);
    auto& first = As<TGaugeComponent>(*loaded->Components(0));
    EXPECT_EQ(group.Title, "Main");
    EXPECT_EQ(first.GetName(), "Gauge1");
    EXPECT_EQ(first.Owner(), loaded.get());
    EXPECT_EQ(first.GetBlockSize(), 32);
    EXPECT_EQ(group.loadedCalls, 1);
    EXPECT_TRUE(group.loadingSeenInLoaded);  // its children were loading too when it ran
    EXPECT_EQ(first.loadedCalls, 1);
    EXPECT_EQ(As<TGaugeComponent>(*loaded->Components(1)).Count, 1);
}

TEST_F(FormStreamingTest, LoadingInTheDesignerMakesComponentsDesigningBeforeTheirProperties) {
    // The second option turns on the designing state; the first, lenient loading, stays off.
    const auto loaded =
        LoadText("object G: TGaugeComponent\n  BlockSize = 48\nend\n", LoadOptions{false, true});
    auto& g = As<TGaugeComponent>(*loaded);
    EXPECT_TRUE(g.designingSeenBySetter);
    EXPECT_TRUE(g.ComponentState().Contains(csDesigning));

    TComponent designer(nullptr);
    designer.SetDesigning(true);
    // No options are passed here: the new component takes the designing state from its owner,
    // again before its properties.
    const auto made = LoadComponents(
        ParseTextForm("object G: TGaugeComponent\n  BlockSize = 48\nend\n", "d.dfm"), designer);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(As<TGaugeComponent>(*made[0]).designingSeenBySetter);
    EXPECT_EQ(made[0]->Owner(), &designer);
}

TEST_F(FormStreamingTest, SavingOmitsDefaultsAndNeverStoredPropertiesButKeepsTheDesignPosition) {
    TGaugeComponent g(nullptr);
    g.SetName("G1");
    // Properties without a declared default are always written; the rest only when changed.
    EXPECT_EQ(SaveText(g),
              "object G1: TGaugeComponent\n"
              "  Caption = 'Gauge'\n"
              "  Offset = 0\n"
              "  Visible = False\n"
              "end\n");
    // Assigning a value does not make it stored; the saver compares the current value with the
    // declared default.
    g.Count = 7;  // equal to its default
    g.Secret = "hunter2";
    TReference ref;
    g.Reference = nullptr;
    EXPECT_EQ(SaveText(g).find("Secret"), std::string::npos);
    EXPECT_EQ(SaveText(g).find("Count"), std::string::npos);
    g.Count = 8;
    g.SetGauge(TGauge::gkSmall);
    g.SetTag(-1);
    g.Enabled = false;
    g.SetDesignLeft(24);
    g.SetDesignTop(16);
    // The inherited Tag comes first, then the properties in the order of their registration, and
    // the design position last. BlockSize is missing because it still equals its default 64,
    // Reference because it is null, and Secret because it is registered with Stored(false).
    EXPECT_EQ(SaveText(g),
              "object G1: TGaugeComponent\n"
              "  Tag = -1\n"
              "  Gauge = gkSmall\n"
              "  Caption = 'Gauge'\n"
              "  Count = 8\n"
              "  Offset = 0\n"
              "  Enabled = False\n"
              "  Visible = False\n"
              "  Left = 24\n"
              "  Top = 16\n"
              "end\n");
    g.Reference = &ref;
    EXPECT_THROW(SaveComponent(g), EFilerError);  // form files hold no object references
}

TEST_F(FormStreamingTest, WriteReadWriteIsStableInBothForms) {
    TGaugeGroup group(nullptr);
    group.SetName("Group1");
    // The title mixes what a writer has to quote, encode or split: a tab, a character outside
    // ASCII, pairs of quotes, and a run of 80 letters that makes it longer than one 64-character
    // piece.
    group.Title = "tab\there " + kSystemEAcute + " and ''quotes''" + std::string(80, 'x');
    // -1024 % 16 is 0, so the setter keeps the negative value and does not fall back to 64.
    group.SetBlockSize(-1024);
    group.Count = 2147483647;
    // The smallest 32-bit value is written as a difference because 2147483648 does not fit in an
    // int before the minus is applied.
    group.Offset = -2147483647 - 1;
    group.SetDesignLeft(300);
    auto* child = new TGaugeComponent(&group);
    child->SetName("Gauge1");
    child->SetGauge(TGauge::gkLarge);
    child->Visible = true;
    child->SetCaption("");

    const FormTree saved = SaveComponent(group);
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string first = binary ? WriteBinaryForm(saved) : WriteTextForm(saved);
        const FormTree parsed =
            binary ? ParseBinaryForm(first, "g.dfm") : ParseTextForm(first, "g.dfm");
        const auto loaded = LoadComponent(parsed);
        const FormTree again = SaveComponent(*loaded);
        EXPECT_EQ(binary ? WriteBinaryForm(again) : WriteTextForm(again), first);
        auto& back = As<TGaugeGroup>(*loaded);
        EXPECT_EQ(back.Title, group.Title);
        EXPECT_EQ(back.GetBlockSize(), -1024);
        EXPECT_EQ(back.Offset, group.Offset);
        EXPECT_EQ(back.DesignLeft(), 300);
        ASSERT_EQ(back.ComponentCount(), 1);
        EXPECT_EQ(As<TGaugeComponent>(*back.Components(0)).GetGauge(), TGauge::gkLarge);
        // A new component starts with the caption Gauge, so a caption that was dropped on the way
        // would show here.
        EXPECT_EQ(As<TGaugeComponent>(*back.Components(0)).GetCaption(), "");
    }
    EXPECT_EQ(WriteTextForm(ParseBinaryForm(WriteBinaryForm(saved), "g.dfm")),
              WriteTextForm(saved));
}

TEST_F(FormStreamingTest, ADesignerFormIsRefusedStrictlyAndItsKnownComponentsLoadLeniently) {
    const FormTree tree = ParseTextForm(kDesignerForm, "Unit1.dfm");
    try {
        LoadComponents(tree);
        ADD_FAILURE() << "a form of unknown classes loaded strictly";
    } catch (const EFilerError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Unit1.dfm: line 1, column 1: class TForm1 not found (object Form1)");
    }

    const auto loaded = LoadComponents(tree, LoadOptions{true, false});
    ASSERT_EQ(loaded.size(), 2u);
    auto& gauge1 = As<TGaugeComponent>(*loaded[0]);
    EXPECT_EQ(gauge1.GetName(), "Gauge1");
    EXPECT_EQ(gauge1.GetCaption(), "Fuel");
    EXPECT_EQ(gauge1.Count, 3);
    EXPECT_EQ(gauge1.DesignLeft(), 24);
    EXPECT_EQ(gauge1.loadedCalls, 1);
    EXPECT_EQ(As<TGaugeComponent>(*loaded[1]).GetName(), "Gauge2");  // from inside an unknown panel
    EXPECT_EQ(As<TGaugeComponent>(*loaded[1]).GetGauge(), TGauge::gkSmall);
}

// Lenient loading passes over classes it does not know, never over a property of one it knows:
// there an unknown name is a typo.
TEST_F(FormStreamingTest,
       LenientLoadingPassesOverUnknownClassesButNotUnknownPropertiesOrBadValues) {
    const LoadOptions lenient{true, false};
    const auto loaded = LoadText(
        "object G: TGaugeComponent\n  Count = 4\n  object P: TPanel\n    Font.Name = 'Arial'\n"
        "  end\nend\n",
        lenient);
    EXPECT_EQ(As<TGaugeComponent>(*loaded).Count, 4);
    try {
        LoadText("object G: TGaugeComponent\n  Font.Name = 'Arial'\n  Count = 4\nend\n", lenient);
        ADD_FAILURE() << "an unknown property of a known class was passed over";
    } catch (const EFilerError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "test.dfm: line 2, column 3: class TGaugeComponent has no property 'Font.Name'");
    }
    EXPECT_THROW(LoadText("object G: TGaugeComponent\n  Count = 'four'\nend\n", lenient),
                 EFilerError);
    EXPECT_THROW(LoadComponent(ParseTextForm("object F: TForm1\nend\n", "f.dfm"), lenient),
                 EFilerError);
}

// Leniently, a component inside an unknown control belongs to the nearest known one: there it
// meets its siblings' names.
TEST_F(FormStreamingTest, NamesAreUniqueUnderTheOwnerALenientLoadGives) {
    const std::string text =
        "object Group1: TGaugeGroup\n  object Gauge1: TGaugeComponent\n  end\n"
        "  object Panel1: TPanel\n    object gauge1: TGaugeComponent\n    end\n  end\nend\n";
    try {
        LoadText(text, LoadOptions{true, false});
        ADD_FAILURE() << "loaded";
    } catch (const EFilerError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "test.dfm: line 5, column 5: a component named gauge1 already exists (line 2, "
                  "column 3)");
    }
}

// Each bad file is loaded into an owner that already holds a component; the failed load must
// leave the owner as it was and no component of its own behind.
// A wide string in a form file (a character above #255) reaches a string property in the
// system's ANSI code page, character for character; one the code page cannot hold is refused
// with its place, never put in as a look-alike or as the UTF-8 it is held in.
TEST_F(FormStreamingTest, AWideStringGoesIntoTheAnsiCodePageWholeOrNotAtAll) {
    auto caption = [](const std::string& value) {
        return "object Gauge1: TGaugeComponent\n  Caption = " + value + "\nend\n";
    };
#ifdef _WIN32
    ASSERT_EQ(platform::AnsiCodePageName(), "code page 1252");  // the suite's Wine locale
    const std::string cafe = "Caf\xE9", euro = "Caf\xE9\x80", dataWithMacron;  // U+20AC is 0x80
#else
    const std::string cafe = "Caf\xC3\xA9", euro = "Caf\xC3\xA9\xE2\x82\xAC",
                      dataWithMacron = "D\xC4\x81ta";
#endif
    // Below #256 the characters are the code page's own, as before.
    EXPECT_EQ(As<TGaugeComponent>(*LoadText(caption("'Caf'#233"))).GetCaption(), cafe);
    // The code 8364 is above 255 and makes the whole string wide, so #233 now counts as the code
    // point U+00E9 and is converted along with the euro sign.
    EXPECT_EQ(As<TGaugeComponent>(*LoadText(caption("'Caf'#233#8364"))).GetCaption(), euro);
    // dataWithMacron is given a value just where the system text can hold the character, so this
    // picks between refusal and a plain load.
    if (dataWithMacron.empty()) {
        try {
            LoadText(caption("'D'#257'ta'"));
            ADD_FAILURE() << "a character the code page cannot hold was loaded";
        } catch (const EFilerError& error) {
            EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what())
                          .find("property 'Caption': the character U+0101 cannot be held"),
                      std::string::npos)
                << error.what();
        }
        EXPECT_EQ(TGaugeComponent::liveInstances, liveBefore_);
    } else {
        EXPECT_EQ(As<TGaugeComponent>(*LoadText(caption("'D'#257'ta'"))).GetCaption(),
                  dataWithMacron);
    }
}

TEST_F(FormStreamingTest, BadInputGivesOneErrorNamingFileAndPlaceAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        std::string data;  // text, or binary when it starts with TPF0
        std::string where;
        const char* message;
    };
    const std::string good =
        "object Group1: TGaugeGroup\n  object Gauge1: TGaugeComponent\n    Count = 1\n  end\n";
    auto second = [&](const std::string& props) {
        return good + "  object Gauge2: TGaugeComponent\n" + props + "  end\nend\n";
    };
    std::string binaryOutOfRange =
        WriteBinaryForm(ParseTextForm(second("    Count = 2147483648\n"), "x"));
    const Case cases[] = {
        {"unknown class", good + "  object Thing1: TThing\n  end\nend\n", "line 5, column 3",
         "class TThing not found"},
        {"unknown property", second("    Colour = 3\n"), "line 6, column 5",
         "class TGaugeComponent has no property 'Colour'"},
        {"dotted property", second("    Font.Name = 'Arial'\n"), "line 6, column 5",
         "no property 'Font.Name'"},
        {"string for Integer", second("    Count = 'x'\n"), "line 6, column 5",
         "'Count' needs an Integer, not string"},
        {"float for Integer", second("    Count = 1.5\n"), "line 6, column 5", "needs an Integer"},
        {"Integer above range", second("    Count = 2147483648\n"), "line 6, column 5",
         "2147483648 is out of range"},
        {"Integer below range", second("    Offset = -2147483649\n"), "line 6, column 5",
         "out of range for Integer"},
        {"design position out of range", second("    Left = 4294967296\n"), "line 6, column 5",
         "out of range"},
        {"integer for Boolean", second("    Visible = 1\n"), "line 6, column 5",
         "'Visible' needs True or False"},
        {"unknown enumerator", second("    Gauge = gkHuge\n"), "line 6, column 5",
         "'gkHuge' is not an enumerator of TGauge"},
        {"string for enumeration", second("    Gauge = 'gkLarge'\n"), "line 6, column 5",
         "needs an enumerator of TGauge"},
        {"identifier for string", second("    Caption = Fuel\n"), "line 6, column 5",
         "'Caption' needs a string"},
        {"object for class reference", second("    Reference = Form1.Ref\n"), "line 6, column 5",
         "needs nil"},
        {"no end", good + "  object Gauge2: TGaugeComponent\n", "line 5, column 33",
         "has no 'end'"},
        {"two siblings of one name", good + "  object GAUGE1: TGaugeComponent\n  end\nend\n",
         "line 5, column 3", "a component named GAUGE1 already exists (line 2, column 3)"},

        {"syntax", second("    Count == 1\n"), "line 6, column 12", "expected a value"},
        {"binary out of range", binaryOutOfRange,
         "offset " + std::to_string(binaryOutOfRange.find("Count", 60) - 1), "out of range"},
        {"binary truncated", WriteBinaryForm(ParseTextForm(good + "end\n", "x")).substr(0, 40),
         "offset 40", "truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TComponent owner(nullptr);
        auto* existing = new TGaugeComponent(&owner);
        const int live = TGaugeComponent::liveInstances;
        try {
            const FormTree tree = IsBinaryForm(c.data) ? ParseBinaryForm(c.data, "bad.dfm")
                                                       : ParseTextForm(c.data, "bad.dfm");
            LoadComponents(tree, owner);
            ADD_FAILURE() << "bad input loaded";
        } catch (const EFilerError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("bad.dfm: " + c.where + ": ", 0), 0u) << e.what();
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(TGaugeComponent::liveInstances, live);
        ASSERT_EQ(owner.ComponentCount(), 1);
        EXPECT_EQ(owner.Components(0), existing);
    }
}

// Each frame owns its components, as the designer has it: two copies of one frame may each
// hold a Gauge1. Leniently, a frame of an unknown class stands in as that owner, and what an
// unknown control inside it holds stays under the frame. The places come out in file order.
TEST_F(FormStreamingTest, FramesOwnTheirComponentsAndEachFramesNamesAreItsOwn) {
    const FormTree tree = ParseTextForm(kUtf8Form, "Unit1.dfm");
    std::vector<std::pair<const TComponent*, FormPlace>> places;
    const auto loaded = LoadComponents(tree, {.Lenient = true, .Places = &places});
    ASSERT_EQ(loaded.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto* frame = dynamic_cast<const TFrameStandIn*>(loaded[i].get());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetName(), i == 0 ? "Frame1" : "Frame2");
        EXPECT_EQ(frame->FrameClassName(), "TDsnFrame");
        ASSERT_EQ(frame->ComponentCount(), 1);
        EXPECT_EQ(frame->Components(0)->GetName(), "Gauge1");
        EXPECT_EQ(As<TGaugeComponent>(*frame->Components(0)).GetCaption(),
                  i == 0 ? "Ventas" : "Existencias");
        EXPECT_EQ(frame->FindComponent("gauge1"), frame->Components(0));
    }
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(places[0],
              std::make_pair<const TComponent*>(loaded[0].get(), FormPlace::AtLine(11, 3)));
    EXPECT_EQ(places[1].second, FormPlace::AtLine(12, 5));
    EXPECT_EQ(places[3].first, loaded[1]->Components(0));
    EXPECT_EQ(places[3].second, FormPlace::AtLine(18, 7));

    // Strictly the unknown frame is refused; two of one name in one frame are refused.
    EXPECT_THROW(LoadComponents(tree), EFilerError);
    try {
        LoadComponents(ParseTextForm("object F: TForm1\n  inline Frame1: TDsnFrame\n"
                                     "    object Gauge1: TGaugeComponent\n    end\n"
                                     "    object GAUGE1: TGaugeComponent\n    end\n  end\nend\n",
                                     "f.dfm"),
                       {.Lenient = true});
        ADD_FAILURE() << "loaded";
    } catch (const EFilerError& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "f.dfm: line 5, column 5: a component named GAUGE1 already exists (line 3, column 5)");
    }
}

// A name beyond ASCII becomes the component's name in the system's text, and goes back into
// a form as UTF-8, marked; on Windows a name the code page cannot hold is refused at its place.
TEST_F(FormStreamingTest, ANameBeyondAsciiLoadsAndSavesAsTheSameCharacters) {
    const std::string mark = "\xEF\xBB\xBF";
    const auto gauge =
        LoadText(mark + "object Medidor\xC3\xB1: TGaugeComponent\n  Count = 2\nend\n");
    EXPECT_EQ(gauge->GetName(), "Medidor" + kSystemNTilde);
    EXPECT_EQ(SaveText(*gauge).rfind(mark + "object Medidor\xC3\xB1: TGaugeComponent\n", 0), 0u);
    EXPECT_EQ(ParseBinaryForm(WriteBinaryForm(SaveComponent(*gauge)), "g.dfm").Root.Name,
              "Medidor\xC3\xB1");

    const std::string cyrillic = mark + "object \xD0\x94\xD0\xBE\xD0\xBC: TGaugeComponent\nend\n";
#ifdef _WIN32
    try {
        LoadText(cyrillic);
        ADD_FAILURE() << "a name the code page cannot hold was loaded";
    } catch (const EFilerError& e) {
        EXPECT_EQ(e.Place(), FormPlace::AtLine(1, 1)) << e.what();
        EXPECT_NE(std::string(e.what()).find("U+0414 cannot be held"), std::string::npos)
            << e.what();
    }
#else
    EXPECT_EQ(LoadText(cyrillic)->GetName(), "\xD0\x94\xD0\xBE\xD0\xBC");
#endif
}

}  // namespace
}  // namespace vcltest
