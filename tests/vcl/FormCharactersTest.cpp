// The one character rule of form files, through real components on each platform. The same
// fixtures run on Linux and under Wine: a file one platform writes is the file the other reads.

#include "SystemTextSamples.h"
#include "TestComponent.h"
#include "TestPrinting.h"

#include <framework/vcl/BinaryForm.h>
#include <framework/vcl/FormStreaming.h>
#include <framework/vcl/TextForm.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vcltest {
namespace {

using namespace platform::vcl;

const std::string kMark = "\xEF\xBB\xBF";

std::string GaugeForm(const std::string& caption, const std::string& mark = "") {
    return mark + "object G: TGaugeComponent\n  Caption = " + caption +
           "\n  Offset = 0\n  Visible = False\nend\n";
}

class FormCharactersTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestClasses(); }

    static std::string Loaded(const std::string& text) {
        const std::unique_ptr<TComponent> c = LoadComponent(ParseTextForm(text, "chars.dfm"));
        return dynamic_cast<const TGaugeComponent&>(*c).GetCaption();
    }

    static std::string Saved(const std::string& caption) {
        TGaugeComponent g(nullptr);
        g.SetName("G");
        g.SetCaption(caption);
        return WriteTextForm(SaveComponent(g));
    }
};

// Written on either platform, the file is the same; read on either, it gives the characters.
TEST_F(FormCharactersTest, AComponentsTextIsWrittenAndReadAsTheSameCharacters) {
    struct Case {
        const char* what;
        std::string system;  // the caption as the component holds it here
        std::string file;    // the form file, the same on both platforms
    };
    const Case cases[] = {
        {"ASCII", "Caf'e", GaugeForm("'Caf''e'")},
        {"a Latin-1 letter is its code page byte", "Caf" + kSystemEAcute, GaugeForm("'Caf'#233")},
        {"the euro sign is Windows-1252's byte", kSystemEuro, GaugeForm("#128")},
#ifdef _WIN32
        {"code page bytes that look like UTF-8 go as Unicode", "Caf\xC3\xA9",
         GaugeForm("'Caf'#195#169", kMark)},
#else
        {"code page bytes that look like UTF-8 go as Unicode", "Caf\xC3\x83\xC2\xA9",
         GaugeForm("'Caf'#195#169", kMark)},
        {"a character the code page lacks goes as Unicode", "Caf" + kUtf8Cyrillic,
         GaugeForm("'Caf'#1046")},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Saved(c.system), c.file);
        EXPECT_EQ(Loaded(c.file), c.system);
    }
}

// Files from elsewhere: the designer's, this project's older ones, binary ones.
TEST_F(FormCharactersTest, StringValuesBecomeTheSystemsText) {
    struct Case {
        const char* what;
        std::string file;
        std::string system;
    };
    const Case cases[] = {
        {"UTF-8 bytes as codes, as this project once saved them on Linux",
         GaugeForm("'Caf'#195#169"), "Caf" + kSystemEAcute},
        {"a Unicode string", GaugeForm("'Caf'#233#8364"), "Caf" + kSystemEAcute + kSystemEuro},
        {"a UTF-8 file", GaugeForm("'Caf\xC3\xA9 \xE2\x82\xAC'", kMark),
         "Caf" + kSystemEAcute + " " + kSystemEuro},
        {"a binary wide string",
         WriteBinaryForm(ParseTextForm(GaugeForm("'caf'#233#8364"), "w.dfm")),
         "caf" + kSystemEAcute + kSystemEuro},
        {"a binary UTF-8 string",
         std::string("TPF0\x0FTGaugeComponent\x01G\x07"
                     "Caption\x14\x05\0\0\0caf\xC3\xA9\0\0",
                     42),
         "caf" + kSystemEAcute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FormTree tree = IsBinaryForm(c.file) ? ParseBinaryForm(c.file, "chars.dfm")
                                                   : ParseTextForm(c.file, "chars.dfm");
        const std::unique_ptr<TComponent> loaded = LoadComponent(tree);
        EXPECT_EQ(dynamic_cast<const TGaugeComponent&>(*loaded).GetCaption(), c.system);
    }
}

// A character the system's text cannot hold is an error at its line, never a '?'.
TEST_F(FormCharactersTest, ACharacterTheSystemCannotHoldIsAnErrorAtItsLine) {
    struct Case {
        const char* what;
        std::string caption;
        const char* message;
    };
    const Case cases[] = {
        {"a lone surrogate", "'a'#55357", "U+D83D cannot be held"},
#ifdef _WIN32
        {"a letter Windows-1252 lacks", "'Caf'#1046", "U+0416 cannot be held"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Loaded(GaugeForm(c.caption));
            ADD_FAILURE() << "loaded";
        } catch (const EFilerError& e) {
            EXPECT_EQ(e.Place(), FormPlace::AtLine(2, 3)) << e.what();
            EXPECT_NE(e.Message().find("property 'Caption'"), std::string::npos) << e.what();
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
        }
    }
}

#ifndef _WIN32
TEST_F(FormCharactersTest, TextThatIsNotUtf8IsRefusedOnSavingNamingComponentAndProperty) {
    TGaugeComponent g(nullptr);
    g.SetName("G");
    g.SetCaption("Caf\xE9");
    try {
        SaveComponent(g);
        ADD_FAILURE() << "saved";
    } catch (const EFilerError& e) {
        EXPECT_NE(e.Message().find("component G: property 'Caption'"), std::string::npos)
            << e.what();
        EXPECT_NE(e.Message().find("not valid"), std::string::npos) << e.what();
    }
}
#endif

// The binary form of the same component is the same bytes on both platforms.
TEST_F(FormCharactersTest, TheBinaryFormOfAComponentsTextIsTheSameOnBothPlatforms) {
    TGaugeComponent g(nullptr);
    g.SetName("G");
    g.SetCaption("Caf" + kSystemEAcute);
    const std::string binary = WriteBinaryForm(SaveComponent(g));
    EXPECT_NE(binary.find(std::string("\x07"
                                      "Caption\x06\x04"
                                      "Caf\xE9",
                                      14)),
              std::string::npos);
}

}  // namespace
}  // namespace vcltest
