#include "FormSamples.h"
#include "SystemTextSamples.h"

#include "TestPrinting.h"

#include <framework/vcl/BinaryForm.h>
#include <framework/vcl/FormCharacters.h>
#include <framework/vcl/FormLimits.h>
#include <framework/vcl/TextForm.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vcltest {
namespace {

using namespace platform::vcl;
using K = FormValue::TKind;

FormValue ParseValue(const std::string& valueText) {
    const FormTree tree = ParseTextForm("object T\n  P = " + valueText + "\nend\n", "v.dfm");
    EXPECT_EQ(tree.Root.Properties.size(), 1u);
    return tree.Root.Properties.at(0).Value;
}

// The writer's own layout of every kind of value; parsing it and writing it again gives it back.
constexpr const char* kCanonical = R"(object Form1: TForm1
  Caption = 'It''s'#13#10'done'
  Count = -12
  Ratio = 1.5
  Scale = 1000.0
  Weight = 2.5s
  Price = 15000c
  When = 45000.5d
  Flag = True
  Off = False
  Color = clBtnFace
  Ref = Form2.Button1
  Nothing = nil
  Void = Null
  Font.Style = [fsBold, fsItalic]
  NoStyle = []
  Lines.Strings = (
    'one'
    2
    (
      'nested'))
  Empty = ()
  Items = <
    item
      Width = 50
    end
    item [2]
      Text = 'Ready'
    end>
  NoItems = <>
  Data = {
    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
    20}
  NoData = {}
  Wide = 'x'#1234
  inherited Frame1: TFrame1 [1]
  end
  object TTimer
  end
end
)";

TEST(TextFormTest, TheWritersLayoutReadsBackAndWritesTheSame) {
    const FormTree tree = ParseTextForm(kCanonical, "canon.dfm");
    EXPECT_EQ(tree.FileName, "canon.dfm");
    EXPECT_EQ(WriteTextForm(tree), kCanonical);

    const FormObject& root = tree.Root;
    EXPECT_EQ(root.Kind, FormObject::TKind::Object);
    EXPECT_EQ(root.Name, "Form1");
    EXPECT_EQ(root.ClassName, "TForm1");
    ASSERT_EQ(root.Children.size(), 2u);
    EXPECT_EQ(root.Children[0].Kind, FormObject::TKind::Inherited);
    EXPECT_EQ(root.Children[0].ChildPos, 1);
    EXPECT_EQ(root.Children[1].Name, "");
    EXPECT_EQ(root.Children[1].ClassName, "TTimer");
    EXPECT_EQ(root.Children[1].Place, FormPlace::AtLine(38, 3));
    EXPECT_EQ(root.Properties[0].Place, FormPlace::AtLine(2, 3));

    const FormProperty* items = root.FindProperty("items");
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->Value.Kind(), K::Collection);
    const auto& collection = items->Value.As<FormValue::Collection>().Items;
    ASSERT_EQ(collection.size(), 2u);
    EXPECT_EQ(collection[1].Order, 2);
    EXPECT_EQ(collection[1].Properties[0].Value, FormValue::MakeString("Ready"));
    EXPECT_EQ(root.FindProperty("Font.Style")->Value, FormValue::MakeSet({"fsBold", "fsItalic"}));
    EXPECT_EQ(root.FindProperty("Data")->Value.As<FormValue::Binary>().Bytes.size(), 33u);
    EXPECT_EQ(root.FindProperty("Ref")->Value, FormValue::MakeIdent("Form2.Button1"));
    EXPECT_EQ(root.FindProperty("Wide")->Value, FormValue::MakeString("x\xD3\x92", K::WString));
}

TEST(TextFormTest, ValuesReadAsTheHostWritesThem) {
    struct Case {
        const char* text;
        FormValue value;
    };
    const Case cases[] = {
        {"'it''s'", FormValue::MakeString("it's")},
        {"''", FormValue::MakeString("")},
        {"'a'#13#10'b'", FormValue::MakeString("a\r\nb")},
        {"#$41#66", FormValue::MakeString("AB")},
        {"#0", FormValue::MakeString(std::string(1, '\0'))},
        {"#233", FormValue::MakeString("\xE9")},
        {"'ab' +\n    'cd' +\n    #33", FormValue::MakeString("abcd!")},
        {"'x'#1234", FormValue::MakeString("x\xD3\x92", K::WString)},
        {"-12", FormValue::MakeInteger(-12)},
        {"$FF", FormValue::MakeInteger(255)},
        {"-$10", FormValue::MakeInteger(-16)},
        {"9223372036854775807", FormValue::MakeInteger(INT64_MAX)},
        {"-9223372036854775808", FormValue::MakeInteger(INT64_MIN)},
        {"-$8000000000000000", FormValue::MakeInteger(INT64_MIN)},
        {"#$10000", FormValue::MakeString("\xF0\x90\x80\x80", K::WString)},
        {"#$10FFFF", FormValue::MakeString("\xF4\x8F\xBF\xBF", K::WString)},
        {"1.5", FormValue::MakeFloat(K::Extended, 1.5)},
        {"1e3", FormValue::MakeFloat(K::Extended, 1000.0)},
        {"-2.5E-1", FormValue::MakeFloat(K::Extended, -0.25)},
        {"0.1s", FormValue::MakeFloat(K::Single, static_cast<float>(0.1))},
        {"15000c", FormValue::MakeCurrency(15000)},
        {"45000.5d", FormValue::MakeFloat(K::Date, 45000.5)},
        {"true", FormValue::MakeBoolean(true)},
        {"FALSE", FormValue::MakeBoolean(false)},
        {"nil", FormValue::MakeNil()},
        {"Null", FormValue::MakeNull()},
        {"gkLarge", FormValue::MakeIdent("gkLarge")},
        {"Form2 . Button1", FormValue::MakeIdent("Form2.Button1")},
        {"[ akLeft,akTop ]", FormValue::MakeSet({"akLeft", "akTop"})},
        {"( 1 'a' )", FormValue::MakeList({FormValue::MakeInteger(1), FormValue::MakeString("a")})},
        {"{ 0a 0B\n 0c }", FormValue::MakeBinary({0x0A, 0x0B, 0x0C})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseValue(c.text), c.value);
    }
}

TEST(TextFormTest, KeywordsAndLineEndsAreReadAsTheHostWritesThem) {
    const FormTree tree = ParseTextForm("OBJECT G1: TGauge\r\n  Count = 1\r\nEnd\r\n", "crlf.dfm");
    EXPECT_EQ(tree.Root.Name, "G1");
    EXPECT_EQ(tree.Root.Properties.at(0).Place, FormPlace::AtLine(2, 3));
    // A tab is a blank, as an editor may indent with one.
    const FormTree tabbed = ParseTextForm("object G1:\tTGauge\n\tCount\t=\t1\n\tobject\tC\n\tend\nend\n", "tab.dfm");
    ASSERT_EQ(tabbed.Root.Properties.size(), 1u);
    EXPECT_EQ(tabbed.Root.Properties[0].Value, FormValue::MakeInteger(1));
    EXPECT_EQ(tabbed.Root.Children.size(), 1u);
    EXPECT_EQ(ParseTextForm("inline F: TFrame1\nend", "i.dfm").Root.Kind,
              FormObject::TKind::Inline);
}

TEST(TextFormTest, LongStringsAreSplitWithContinuationsAsTheHostDoes) {
    struct Case {
        const char* what;
        std::string value;
        std::string text;
    };
    // A piece holds at most 64 characters, so this string just fits on the line of its property.
    const std::string a64(64, 'a');
    // 150 characters give pieces of 64, 64 and 22, and a split value starts on the line below the
    // property name. In the third case 63 letters and the carriage return fill the first piece, so
    // #13 counts as one character although it takes three in the text.
    const Case cases[] = {
        {"exactly one line", a64, "  P = '" + a64 + "'\n"},
        {"three pieces", std::string(150, 'a'),
         "  P = \n    '" + a64 + "' +\n    '" + a64 + "' +\n    '" + std::string(22, 'a') + "'\n"},
        {"a code ends the first piece", std::string(63, 'a') + "\r" + std::string(10, 'b'),
         "  P = \n    '" + std::string(63, 'a') + "'#13 +\n    '" + std::string(10, 'b') + "'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormTree tree;
        tree.Root.ClassName = "T";
        tree.Root.Properties.push_back({"P", FormValue::MakeString(c.value), {}});
        const std::string text = WriteTextForm(tree);
        EXPECT_EQ(text, "object T\n" + c.text + "end\n");
        EXPECT_EQ(ParseTextForm(text, "long.dfm").Root, tree.Root);
    }
}

TEST(TextFormTest, ADesignerWrittenFormParsesInFull) {
    const FormTree tree = ParseTextForm(kDesignerForm, "Unit1.dfm");
    const FormObject& form = tree.Root;
    EXPECT_EQ(form.ClassName, "TForm1");
    EXPECT_EQ(form.FindProperty("Left")->Value, FormValue::MakeInteger(192));
    EXPECT_EQ(form.FindProperty("Caption")->Value, FormValue::MakeString("Customer 'orders'"));
    EXPECT_EQ(form.FindProperty("Font.Name")->Value, FormValue::MakeString("MS Sans Serif"));
    EXPECT_EQ(form.FindProperty("Font.Height")->Value, FormValue::MakeInteger(-11));
    // A dotted name is a property of its own, so the four Font entries count one by one towards
    // the 13.
    EXPECT_EQ(form.Properties.size(), 13u);
    ASSERT_EQ(form.Children.size(), 5u);
    EXPECT_EQ(form.Children[0].FindProperty("Anchors")->Value,
              FormValue::MakeSet({"akLeft", "akTop"}));
    EXPECT_EQ(form.Children[0].FindProperty("OnClick")->Value,
              FormValue::MakeIdent("Button1Click"));
    // The hexadecimal digits run on over two lines, 8 bytes and then 3, and form one block of 11.
    EXPECT_EQ(form.Children[1].FindProperty("Picture.Data")->Value,
              FormValue::MakeBinary({0x07, 'T', 'B', 'i', 't', 'm', 'a', 'p', 0x0A, 0x0B, 0x0C}));
    const FormObject& bar = form.Children[2];
    EXPECT_EQ(bar.FindProperty("Panels")->Value.As<FormValue::Collection>().Items.size(), 2u);
    EXPECT_EQ(bar.FindProperty("Ratio")->Value, FormValue::MakeFloat(K::Extended, 1.5));
    EXPECT_EQ(bar.FindProperty("Scale")->Value, FormValue::MakeFloat(K::Extended, 1000.0));
    EXPECT_EQ(bar.FindProperty("Weight")->Value, FormValue::MakeFloat(K::Single, 2.5));
    EXPECT_EQ(bar.FindProperty("Price")->Value, FormValue::MakeCurrency(15000));
    EXPECT_EQ(bar.FindProperty("When")->Value, FormValue::MakeFloat(K::Date, 45000.5));
    EXPECT_EQ(bar.FindProperty("Memo.Strings")->Value.As<FormValue::List>().Items.size(), 2u);
    EXPECT_EQ(bar.FindProperty("Empty")->Value, FormValue::MakeList({}));
    EXPECT_EQ(bar.FindProperty("NoItems")->Value, FormValue::MakeCollection({}));
    EXPECT_EQ(bar.FindProperty("Nothing")->Value, FormValue::MakeNil());
    // The parser needs no class to be registered, so a gauge inside the unknown panel keeps its
    // place in the tree.
    EXPECT_EQ(form.Children[4].Children.at(0).Name, "Gauge2");
}

// The place is the offending token's line and column (columns count characters: a UTF-8
// file's, not its bytes; a tab is one); a missing value is named just after its '=', and a file
// that ends too soon where its text ends.
TEST(TextFormTest, BadTextGivesOneErrorNamingFileAndLine) {
    struct Case {
        const char* text;
        std::size_t line;
        std::size_t column;
        std::string message;
    };
    const Case cases[] = {
        {"object G1: TGaugeComponent\n  Count = 3\n", 2, 12,
         "object G1: TGaugeComponent (line 1, column 1) has no 'end': the file ends first"},
        {"object A: TA\n  object B: TB\n  end\n", 3, 6,
         "object A: TA (line 1, column 1) has no 'end'"},
        {"object Form1: TForm1\n  object B: TB\n    Caption = 'x'\n  end\n\n\n", 4, 6,
         "object Form1: TForm1 (line 1, column 1) has no 'end'"},
        {"object T\n  P = 'abc\nend\n", 2, 7, "unterminated string"},
        {"object T\n  P 3\nend\n", 2, 5, "expected '='"},
        {"object T\n  P = )\nend\n", 2, 7, "expected a value"},
        {"object T\n\tP = )\nend\n", 2, 6, "expected a value"},
        {"object T\nend\nobject U\nend\n", 3, 1, "after the end"},
        {"object T\n  P = {0A1}\nend\n", 2, 8, "odd number of hex digits (3 in the run here)"},
        // A digit lost in the middle of a block: the line that lost it, not the block's end.
        {"object T\n  P = {\n    0A0B\n    0C0D0\n    0E0F}\nend\n", 4, 5, "odd number"},
        {"object T\n  P = {0A\n", 2, 10,
         "the file ends in the binary data opened at line 2, column 7 (its closing '}' is "
         "missing)"},
        {"object T\n  P = {0G}\nend\n", 2, 9, "invalid character in binary"},
        {"object T\n  P = [a, ]\nend\n", 2, 11, "expected a set element"},
        {"object T\n  P = (1 2\n", 2, 11, "the file ends in the list opened at line 2, column 7"},
        {"object T\n  P = <\n    item\n      A = 1\n", 4, 12,
         "the collection item at line 3, column 5 has no 'end'"},
        {"object T\n  P = < 1 >\nend\n", 2, 9, "expected 'item'"},
        {"object T\n  P = 99999999999999999999\nend\n", 2, 7, "out of range"},
        {"object T\n  P = $10000000000000000\nend\n", 2, 7, "out of range"},
        {"object T\n  P = - 1\nend\n", 2, 7, "'-' without"},
        {"object T\n  P = 1.5x\nend\n", 2, 10, "invalid number"},
        {"object T\n  P = 'a' +\nend\n", 3, 1, "expected a string after '+'"},
        {"object T\n  P = #\nend\n", 2, 7, "'#' without"},
        {"object T\n  P = #1114112\nend\n", 2, 7, "character code out of range"},
        {"object T\n  P = #$110000\nend\n", 2, 7, "character code out of range"},
        {"object T\n  P = -$8000000000000001\nend\n", 2, 7, "out of range"},
        {"object T\n  P = 1\x01\nend\n", 2, 8, "invalid character #1"},
        {"object T [x]\nend\n", 1, 11, "expected a child position"},
        {"", 1, 1, "expected 'object'"},
        {"object T\n  = 1\nend\n", 2, 3, "expected a property, an object or 'end'"},
        // A missing value, named where it should stand, whatever comes after it.
        {"object T\n  A =\nend\n", 2, 6, "expected a value for 'A' but found 'end'"},
        {"object T\n  A = \n  object U\n  end\nend\n", 2, 6, "expected a value for 'A'"},
        {"object T\n  A =", 2, 6, "expected a value for 'A' but the file ends"},
        {"object T\n  Height =\n  Width = 3\nend\n", 2, 11,
         "expected a value for 'Height' but found 'Width'"},
        {"object T\n  Height =\n  Font.Name = 'Arial'\nend\n", 2, 11,
         "expected a value for 'Height' but found 'Font'"},
        {"object T\n  P = 1e39s\nend\n", 2, 7, "single out of range"},
        {"object T\n  P = 1e5000\nend\n", 2, 7, "floating-point number out of range"},
        {"object T\n  P = 9223372036854775808c\nend\n", 2, 7, "currency out of range"},
        {"object T\n  P = -9223372036854775809c\nend\n", 2, 7, "currency out of range"},
        {"object T\n  P = 1e19c\nend\n", 2, 7, "currency out of range"},
        {"object T\n  P = [1, a, -]\nend\n", 2, 14, "'-' without a number"},
        {"\xEF\xBB\xBFobject T\n  P = 'caf\xE9'\nend\n", 2, 7, "not UTF-8"},
        {"\xFF\xFEo\0b\0", 1, 1, "invalid character #255"},
        // Names beyond ASCII: in an ANSI form the byte is shown with the character it is in the
        // code page, or, where it starts one, in UTF-8; in a UTF-8 form the character itself.
        {"object Tama\xF1o: TX\nend\n", 1, 12,
         "invalid character #241 ('" + kSystemNTilde +
             "' (U+00F1) in the form's code page): a form holds names beyond ASCII only when it "
             "starts with the UTF-8 mark"},
        {"object Tama\xC3\xB1o: TX\nend\n", 1, 12,
         "invalid character #195 (with the byte after it, the UTF-8 of '" + kSystemNTilde +
             "' (U+00F1)): a form holds names beyond ASCII only when it starts with the UTF-8 "
             "mark"},
        {"object A\xE6\x9D\xB1: TX\nend\n", 1, 9, "(with the 2 bytes after it, the UTF-8 of "},
        {"object X: TX\n  Price = 5\x80\nend\n", 2, 12,
         "invalid character #128 ('" + kSystemEuro + "' (U+20AC) in the form's code page)"},
        {"\xEF\xBB\xBFobject A\xE2\x86\x92"
         "B: TX\nend\n",
         1, 9, "U+2192"},
        {"\xEF\xBB\xBFobject A\xFF: TX\nend\n", 1, 9, "the byte #255 is no UTF-8"},
        {"\xEF\xBB\xBFobject \xD9\xA3"
         "A: TX\nend\n",
         1, 8, "a name starts with a letter or '_'"},
        {"\xEF\xBB\xBFobject Tama\xC3\xB1o: TX ]\nend\n", 1, 19,
         "expected a property, an object or 'end'"},
        {"\xEF\xBB\xBFobject Tama\xC3\xB1o: TX\n  P = 12\xC3\xB1\nend\n", 2, 9, "invalid number"},
        // A binary form whose resource header a line-end conversion damaged, read as text.
        {"\xFF\x0D\x0A", 1, 1, "damaged by a conversion of line ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseTextForm(c.text, "bad.dfm");
            ADD_FAILURE() << "bad text parsed";
        } catch (const EFilerError& e) {
            EXPECT_EQ(e.FileName(), "bad.dfm");
            EXPECT_EQ(e.Place(), FormPlace::AtLine(c.line, c.column)) << e.what();
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("bad.dfm: line " + std::to_string(c.line) +
                                                      ", column " + std::to_string(c.column) + ": ",
                                                  0),
                      0u)
                << e.what();
        }
    }
}

// Values text cannot hold are refused, and the error names the object and the property.
TEST(TextFormTest, ValuesTextCannotHoldAreRefusedNamingObjectAndProperty) {
    struct Case {
        const char* what;
        FormValue value;
        const char* message;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"infinite extended", FormValue::MakeFloat(K::Extended, inf), "infinite or NaN number"},
        {"NaN single", FormValue::MakeFloat(K::Single, std::nan("")), "NaN single"},
        {"infinite date", FormValue::MakeFloat(K::Date, -inf), "NaN date"},
        {"unnormal extended", FormValue::MakeExtended({0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F}),
         "infinite or NaN number"},
        {"identifier with a space", FormValue::MakeIdent("two words"), "no identifier"},
        {"set element with a sign", FormValue::MakeSet({"-1"}), "neither an identifier"},
        {"a keyword for a value", FormValue::MakeIdent("End"), "reads as its own word"},
        {"a keyword first in a dotted value", FormValue::MakeIdent("inline.Frame"),
         "reads as its own word"},
        {"wide string of bad UTF-8", FormValue::MakeString("\xC0\xAF", K::WString),
         "not valid UTF-8"},
        {"in a list", FormValue::MakeList({FormValue::MakeFloat(K::Extended, inf)}), "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormTree tree;
        tree.FileName = "ext.dfm";
        tree.Root.ClassName = "TForm1";
        tree.Root.Name = "Form1";
        FormObject child;
        child.ClassName = "TRuler";
        child.Name = "Ruler1";
        child.Properties.push_back({"Scale", c.value, {}});
        tree.Root.Children.push_back(child);
        try {
            WriteTextForm(tree);
            ADD_FAILURE() << "written";
        } catch (const EFilerError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(
                          "ext.dfm: object Ruler1: TRuler, property 'Scale': ", 0),
                      0u)
                << e.what();
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(TextFormTest, ValuesLongerThanTheLimitAreRefusedAtTheirLine) {
    const std::string half(kMaxFormValueLength / 2 + 1, 'a');
    try {
        ParseTextForm("object T\n  P = '" + half + "' +\n '" + half + "'\nend\n", "long.dfm");
        ADD_FAILURE() << "parsed";
    } catch (const EFilerError& e) {
        EXPECT_EQ(e.Place(), FormPlace::AtLine(2, 7)) << e.Message().substr(0, 100);
        EXPECT_NE(e.Message().find("a form value may hold"), std::string::npos);
    }
}

// Deeper than the readers allow: a clear error at the first level too many, never a crash.
TEST(TextFormTest, DeepNestingIsRefusedAtItsLineNotOverflowed) {
    std::string objects;
    for (int i = 0; i < 20000; ++i) objects += "object A: TComponent\n";
    for (int i = 0; i < 20000; ++i) objects += "end\n";
    std::string lists = "object T\n  P = ";
    for (int i = 0; i < 20000; ++i) lists += "(";
    const struct {
        const char* what;
        std::string text;
        std::size_t line;
        std::size_t column;
    } cases[] = {{"objects", objects, kMaxFormNesting + 1, 1},
                 {"lists", lists, 2, 7 + kMaxFormNesting - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseTextForm(c.text, "deep.dfm");
            ADD_FAILURE() << "parsed";
        } catch (const EFilerError& e) {
            EXPECT_EQ(e.Place(), FormPlace::AtLine(c.line, c.column)) << e.what();
            EXPECT_NE(e.Message().find("nested too deeply"), std::string::npos) << e.what();
        }
    }
    // As deep as allowed still reads.
    std::string deepest;
    for (int i = 0; i < kMaxFormNesting; ++i) deepest += "object A: TComponent\n";
    for (int i = 0; i < kMaxFormNesting; ++i) deepest += "end\n";
    EXPECT_NO_THROW(ParseTextForm(deepest, "deep.dfm"));
}

// Each string's kind and characters as the text holds them (the code points, as UTF-8, of the
// wide ones; the bytes of the 8-bit ones).
TEST(TextFormTest, StringsReadByTheCharacterRule) {
    struct Case {
        const char* what;
        std::string text;  // the file, or after "P = " when it has no "object"
        FormValue value;
    };
    const std::string mark = "\xEF\xBB\xBF";
    const Case cases[] = {
        {"codes up to 255 are bytes", "'Caf'#233", FormValue::MakeString("Caf\xE9")},
        {"UTF-8 bytes as codes stay bytes", "'Caf'#195#169", FormValue::MakeString("Caf\xC3\xA9")},
        {"a code above 255 makes the string Unicode", "'Caf'#233#8364",
         FormValue::MakeString("Caf\xC3\xA9\xE2\x82\xAC", K::WString)},
        {"in a Unicode string each code is a code point", "'Caf'#195#169#8364",
         FormValue::MakeString("Caf\xC3\x83\xC2\xA9\xE2\x82\xAC", K::WString)},
        {"quoted bytes of a Unicode string are the code page's", "'Caf\xE9'#8364",
         FormValue::MakeString("Caf\xC3\xA9\xE2\x82\xAC", K::WString)},
        {"a surrogate pair is one character", "#55357#56832",
         FormValue::MakeString("\xF0\x9F\x98\x80", K::WString)},
        {"a lone surrogate is kept", "'a'#55357'b'",
         FormValue::MakeString("a\xED\xA0\xBD"
                               "b",
                               K::WString)},
        {"marked file: UTF-8 text is Unicode", mark + "object T\n  P = 'Caf\xC3\xA9'\nend\n",
         FormValue::MakeString("Caf\xC3\xA9", K::WString)},
        {"marked file: codes are code points", mark + "object T\n  P = 'Caf'#233\nend\n",
         FormValue::MakeString("Caf\xC3\xA9", K::WString)},
        {"marked file: ASCII stays 8-bit", mark + "object T\n  P = 'Cafe'\nend\n",
         FormValue::MakeString("Cafe")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text.find("object") == std::string::npos) {
            EXPECT_EQ(ParseValue(c.text), c.value);
        } else {
            const FormTree tree = ParseTextForm(c.text, "chars.dfm");
            ASSERT_EQ(tree.Root.Properties.size(), 1u);
            EXPECT_EQ(tree.Root.Properties[0].Value, c.value);
            EXPECT_EQ(tree.Root.Properties[0].Place, FormPlace::AtLine(2, 3));
        }
    }
}

// Each value written reads back as the same kind and the same bits.
TEST(TextFormTest, ExactValuesSurviveTextBothWays) {
    struct Case {
        const char* what;
        FormValue value;
        std::string text;
    };
    // Built from the raw bits, so no conversion from a double can round the value before the test.
    const auto single = [](std::uint32_t bits) { return FormValue{FormValue::Single{bits}}; };
    const TExtendedBytes tenthNearest = {0xCD, 0xCC, 0xCC, 0xCC, 0xCC,
                                         0xCC, 0xCC, 0xCC, 0xFB, 0x3F};
    // The double 0.1 widened to an extended: its low 11 mantissa bits are zero because a double
    // has 53 of the 64. It differs from the nearest extended, so it needs more digits than 0.1 to
    // read back as itself.
    const TExtendedBytes tenthOfDouble = {0x00, 0xD0, 0xCC, 0xCC, 0xCC,
                                          0xCC, 0xCC, 0xCC, 0xFB, 0x3F};
    // 1e400 lies beyond the largest double, about 1.8e308, so neither direction can go through a
    // double.
    const TExtendedBytes e400 = {0xE6, 0xF9, 0x9F, 0xCB, 0xC8, 0x3F, 0x76, 0xDA, 0x2F, 0x45};
    // 1234567890123456789 needs more than the 53 bits of a double, so currency has to stay an
    // integer on the way. Negative zero equals zero in arithmetic, so its sign has to be written
    // for the bits to come back.
    const Case cases[] = {
        {"currency beyond a double's digits", FormValue::MakeCurrency(1234567890123456789),
         "1234567890123456789c"},
        {"largest currency", FormValue::MakeCurrency(INT64_MAX), "9223372036854775807c"},
        {"smallest currency", FormValue::MakeCurrency(INT64_MIN), "-9223372036854775808c"},
        {"single whose shortest text a double would round", single(0x15AE43FD), "7.038531e-26s"},
        {"largest single", single(0x7F7FFFFF), "3.4028235e+38s"},
        {"smallest single", single(0x00000001), "1e-45s"},
        {"extended nearest 0.1", FormValue::MakeExtended(tenthNearest), "0.1"},
        {"the double 0.1 as an extended", FormValue::MakeExtended(tenthOfDouble),
         "0.10000000000000000555"},
        {"extended beyond a double", FormValue::MakeExtended(e400), "1e+400"},
        {"negative zero", FormValue::MakeFloat(K::Extended, -0.0), "-0.0"},
        {"numeric set", FormValue::MakeSet({"0", "7", "255"}), "[0, 7, 255]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormTree tree;
        tree.Root.ClassName = "T";
        tree.Root.Properties.push_back({"P", c.value, {}});
        const std::string text = WriteTextForm(tree);
        EXPECT_EQ(text, "object T\n  P = " + c.text + "\nend\n");
        EXPECT_EQ(ParseValue(c.text), c.value);
    }
    // Text that is no writer's: rounded to the kind's nearest value.
    EXPECT_EQ(ParseValue("1.5c"), FormValue::MakeCurrency(2));
    // A tie goes to the even neighbour: 1.5 rises to 2 and 2.5 falls to 2.
    EXPECT_EQ(ParseValue("2.5c"), FormValue::MakeCurrency(2));
    // Just beyond the tie, so it goes to -3; the small rest must not be lost before rounding.
    EXPECT_EQ(ParseValue("-2.50001c"), FormValue::MakeCurrency(-3));
    EXPECT_EQ(ParseValue("1.5e4c"), FormValue::MakeCurrency(15000));
    EXPECT_EQ(ParseValue("0.1"), FormValue::MakeExtended(tenthNearest));
    EXPECT_EQ(ParseValue("$1F"), FormValue::MakeInteger(31));
    // A number in a set is kept as decimal text, so $1F becomes 31.
    EXPECT_EQ(ParseValue("[$1F, fsBold]"), FormValue::MakeSet({"31", "fsBold"}));
}

// A UTF-8 form's names are read by the Unicode rule and held as UTF-8; writing it gives it
// back, mark and all, and so does a trip through the binary form.
TEST(TextFormTest, AUtf8FormsNamesBeyondAsciiReadAndWriteBackExactly) {
    const FormTree tree = ParseTextForm(kUtf8Form, "Unit1.dfm");
    const FormObject& spin = tree.Root.Children.at(0);
    EXPECT_EQ(spin.Name, "Tama\xC3\xB1oModoTactilCtrl");
    EXPECT_EQ(spin.Properties.at(0).Value, FormValue::MakeIdent("Tama\xC3\xB1oCambiado"));
    EXPECT_EQ(spin.Properties.at(1).Name, "Marco.Tama\xC3\xB1o");
    EXPECT_EQ(spin.Properties.at(2).Value, FormValue::MakeSet({"Negrita", "Cursiva\xC3\xB1"}));
    EXPECT_EQ(tree.Root.Children.at(1).Properties.at(0).Value,
              FormValue::MakeIdent("A\xC3\xB1"
                                   "adirDocumentosButtonClick"));
    EXPECT_EQ(tree.Root.Children.at(4).Name,
              "\xD0\x94\xD0\xB0\xD1\x82\xD1\x87\xD0\xB8\xD0\xBA"
              "1");

    EXPECT_EQ(WriteTextForm(tree), kUtf8Form);
    const FormTree back = ParseBinaryForm(WriteBinaryForm(tree), "Unit1.dfm");
    EXPECT_EQ(back.Root, tree.Root);
    EXPECT_EQ(WriteTextForm(back), kUtf8Form);
}

// The writer puts the UTF-8 mark ahead of a form whose names need it and of no other, and
// refuses a name that is none by the Unicode rule, naming it.
TEST(TextFormTest, TheWriterMarksAFormWhoseNamesNeedItAndRefusesNonNames) {
    auto form = [](const std::string& objectName, FormValue value) {
        FormTree tree;
        tree.FileName = "w.dfm";
        tree.Root.ClassName = "TForm1";
        tree.Root.Name = objectName;
        tree.Root.Properties.push_back({"Caption", FormValue::MakeString("Caf\xE9"), {}});
        tree.Root.Properties.push_back({"OnClick", std::move(value), {}});
        return tree;
    };
    const std::string ascii = WriteTextForm(form("Form1", FormValue::MakeIdent("Go")));
    EXPECT_EQ(ascii, "object Form1: TForm1\n  Caption = 'Caf'#233\n  OnClick = Go\nend\n");
    // A name beyond ASCII anywhere marks the file; the 8-bit string then goes as its
    // characters, which read back as the same text.
    for (const FormTree& tree : {form("Formulario\xC3\xB1", FormValue::MakeIdent("Go")),
                                 form("Form1", FormValue::MakeIdent("A\xC3\xB1"
                                                                    "adir")),
                                 form("Form1", FormValue::MakeSet({"\xC3\xB1"}))}) {
        const std::string text = WriteTextForm(tree);
        SCOPED_TRACE(text);
        EXPECT_EQ(text.rfind("\xEF\xBB\xBF"
                             "object ",
                             0),
                  0u);
        const FormTree back = ParseTextForm(text, "w.dfm");
        EXPECT_EQ(back.Root.Name, tree.Root.Name);
        EXPECT_EQ(back.Root.Properties.at(1).Value, tree.Root.Properties.at(1).Value);
        EXPECT_EQ(FormStringToSystemText(back.Root.Properties.at(0).Value),
                  FormStringToSystemText(tree.Root.Properties.at(0).Value));
    }
    struct Case {
        const char* what;
        FormTree tree;
        const char* message;
    };
    const Case cases[] = {
        {"an arrow in the object name",
         form("A\xE2\x86\x92"
              "B",
              FormValue::MakeIdent("Go")),
         "w.dfm: object A"},
        {"bytes that are no UTF-8", form("Caf\xE9", FormValue::MakeIdent("Go")),
         "the object name 'Caf<#233>' is no identifier: it holds the byte #233, which is no UTF-8"},
        {"a digit first in a value", form("Form1", FormValue::MakeIdent("\xD9\xA3x")),
         "an identifier value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            WriteTextForm(c.tree);
            ADD_FAILURE() << "written";
        } catch (const EFilerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A property named as a word of the text form's own would end the object when read back.
    for (const char* name : {"end", "Object", "inherited.Left"}) {
        SCOPED_TRACE(name);
        FormTree tree = form("Form1", FormValue::MakeIdent("Go"));
        tree.Root.Properties[1].Name = name;
        try {
            WriteTextForm(tree);
            ADD_FAILURE() << "written";
        } catch (const EFilerError& e) {
            EXPECT_NE(std::string(e.what()).find("a property name that the text form reads as its "
                                                 "own word"),
                      std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace vcltest
