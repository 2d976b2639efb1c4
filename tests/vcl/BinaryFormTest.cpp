#include "FormSamples.h"
#include "TestPrinting.h"

#include <framework/vcl/BinaryForm.h>
#include <framework/vcl/FormLimits.h>
#include <framework/vcl/TextForm.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vcltest {
namespace {

using namespace platform::vcl;
using K = FormValue::TKind;

// Takes ints so that values from 0x80 up can be listed without a narrowing error. Zero bytes are
// appended like the others, which a plain C string literal would cut short.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(static_cast<std::uint8_t>(b));
    return s;
}

// A one-object form "object T" with one property P of this value, and its bytes.
FormTree OneValue(const FormValue& v) {
    FormTree tree;
    // The name is not part of the stream: no expected byte string holds it.
    tree.FileName = "one.dfm";
    tree.Root.ClassName = "T";
    tree.Root.Properties.push_back({"P", v, {}});
    return tree;
}

// The signature, the class name "T" behind its length, a zero length for the missing object name,
// then the property name "P" behind its length. That makes 9 bytes, so a value's tag stands at
// offset 9.
const std::string kOneValueHead = std::string("TPF0") + Bytes({1}) + "T" + Bytes({0, 1}) + "P";
// The first zero ends the property list, the second the list of children.
const std::string kOneValueTail = Bytes({0, 0});

// With an order, an integer value precedes the item's property list: order 3 gives the bytes 2, 3
// before the 1 that opens the list. With nullopt the item begins at that 1.
FormValue Item(std::optional<std::int64_t> order, std::vector<FormProperty> props) {
    FormCollectionItem item;
    item.Order = order;
    item.Properties = std::move(props);
    return FormValue::MakeCollection({item});
}

TEST(BinaryFormTest, EachValueKindHasTheHostsEncodingBothWays) {
    struct Case {
        const char* what;
        FormValue value;
        // The value's tag and data only; the loop adds head and tail.
        std::string bytes;
    };
    // One character more than a length byte can count, so the writer must leave tag 6 for tag 12
    // and its four-byte length, here 0, 1, 0, 0.
    const std::string longText(256, 'x');
    // Integers take the narrowest tag that holds them: 127 fits tag 2, 128 needs tag 3 as 0x80, 0,
    // and 2147483648 needs tag 19. Numbers are little-endian, so the currency count 15000, or
    // 0x3A98, is written 0x98, 0x3A. A wide string counts UTF-16 units, not characters or bytes:
    // one accented letter and one character outside the basic plane give 1 + 2 = 3.
    const Case cases[] = {
        {"int8 0", FormValue::MakeInteger(0), Bytes({2, 0})},
        {"int8 max", FormValue::MakeInteger(127), Bytes({2, 0x7F})},
        {"int8 min", FormValue::MakeInteger(-128), Bytes({2, 0x80})},
        {"int16 from 128", FormValue::MakeInteger(128), Bytes({3, 0x80, 0})},
        {"int16 min", FormValue::MakeInteger(-32768), Bytes({3, 0, 0x80})},
        {"int32 from 32768", FormValue::MakeInteger(32768), Bytes({4, 0, 0x80, 0, 0})},
        {"int32 min", FormValue::MakeInteger(INT32_MIN), Bytes({4, 0, 0, 0, 0x80})},
        {"int64 beyond int32", FormValue::MakeInteger(2147483648LL),
         Bytes({19, 0, 0, 0, 0x80, 0, 0, 0, 0})},
        {"int64 negative", FormValue::MakeInteger(-2147483649LL),
         Bytes({19, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"extended", FormValue::MakeFloat(K::Extended, 1.0),
         Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
        {"single", FormValue::MakeFloat(K::Single, 1.5), Bytes({15, 0, 0, 0xC0, 0x3F})},
        {"date", FormValue::MakeFloat(K::Date, 1.0), Bytes({17, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        {"currency", FormValue::MakeCurrency(15000), Bytes({16, 0x98, 0x3A, 0, 0, 0, 0, 0, 0})},
        {"short string", FormValue::MakeString("ab"), Bytes({6, 2}) + "ab"},
        {"empty string", FormValue::MakeString(""), Bytes({6, 0})},
        {"long string", FormValue::MakeString(longText), Bytes({12, 0, 1, 0, 0}) + longText},
        {"wide string", FormValue::MakeString("\xC3\xA9\xF0\x9F\x98\x80", K::WString),
         Bytes({18, 3, 0, 0, 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE})},
        {"utf-8 string", FormValue::MakeString("\xC3\xA9", K::UTF8String),
         Bytes({20, 2, 0, 0, 0, 0xC3, 0xA9})},
        {"identifier", FormValue::MakeIdent("clBtnFace"), Bytes({7, 9}) + "clBtnFace"},
        {"true", FormValue::MakeBoolean(true), Bytes({9})},
        {"false", FormValue::MakeBoolean(false), Bytes({8})},
        {"nil", FormValue::MakeNil(), Bytes({13})},
        {"null", FormValue::MakeNull(), Bytes({0})},
        {"set", FormValue::MakeSet({"a", "bc"}),
         Bytes({11, 1}) + "a" + Bytes({2}) + "bc" + Bytes({0})},
        {"empty set", FormValue::MakeSet({}), Bytes({11, 0})},
        {"list", FormValue::MakeList({FormValue::MakeInteger(1), FormValue::MakeString("x")}),
         Bytes({1, 2, 1, 6, 1}) + "x" + Bytes({0})},
        {"collection with an ordered item", Item(3, {{"A", FormValue::MakeInteger(1), {}}}),
         Bytes({14, 2, 3, 1, 1}) + "A" + Bytes({2, 1, 0, 0})},
        {"collection item without order", Item(std::nullopt, {}), Bytes({14, 1, 0, 0})},
        {"binary", FormValue::MakeBinary({0x0A, 0x0B}), Bytes({10, 2, 0, 0, 0, 0x0A, 0x0B})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string expected = kOneValueHead + c.bytes + kOneValueTail;
        EXPECT_EQ(WriteBinaryForm(OneValue(c.value)), expected);
        // Reads the expected bytes, not the written ones, so a mistake shared by writer and reader
        // cannot cancel out.
        const FormTree back = ParseBinaryForm(expected, "one.dfm");
        // Must stop the test on failure, since indexing an empty vector below would be undefined.
        ASSERT_EQ(back.Root.Properties.size(), 1u);
        EXPECT_EQ(back.Root.Properties[0].Value, c.value);
    }
}

TEST(BinaryFormTest, ObjectHeadersCarryFlagsAndChildPositions) {
    FormTree tree;
    tree.Root.ClassName = "TForm1";
    tree.Root.Name = "Form1";
    tree.Root.Kind = FormObject::TKind::Inherited;
    FormObject child;
    child.Kind = FormObject::TKind::Inline;
    child.ClassName = "TFrame1";
    child.Name = "Frame1";
    child.ChildPos = 2;
    tree.Root.Children.push_back(child);
    // A header with flags starts with a byte whose high half is 0xF. The low bits add up: 1 for
    // inherited, 2 for a child position, 4 for inline, so the child has 0xF0 + 2 + 4 = 0xF6. The
    // position follows as an ordinary integer value (2, 2) before the class name. Of the last
    // three zeros, two close the child's properties and children and one closes the root's
    // children.
    const std::string expected = std::string("TPF0") + Bytes({0xF1, 6}) + "TForm1" + Bytes({5}) +
                                 "Form1" + Bytes({0, 0xF6, 2, 2, 7}) + "TFrame1" + Bytes({6}) +
                                 "Frame1" + Bytes({0, 0, 0});
    EXPECT_EQ(WriteBinaryForm(tree), expected);
    EXPECT_EQ(ParseBinaryForm(expected, "f.dfm").Root, tree.Root);
}

TEST(BinaryFormTest, TextToBinaryToTextGivesTheSameTextAndBinaryIsByteStable) {
    const FormTree fromText = ParseTextForm(kDesignerForm, "form.dfm");
    // The sample is never compared with this text, so it may be laid out differently from what the
    // writer gives. The last check shows that written text is stable from then on.
    const std::string text = WriteTextForm(fromText);
    const std::string binary = WriteBinaryForm(fromText);
    ASSERT_TRUE(IsBinaryForm(binary));
    const FormTree fromBinary = ParseBinaryForm(binary, "form.dfm");
    EXPECT_EQ(fromBinary.Root, fromText.Root);
    EXPECT_EQ(WriteTextForm(fromBinary), text);
    EXPECT_EQ(WriteBinaryForm(fromBinary), binary);
    EXPECT_EQ(WriteTextForm(ParseTextForm(text, "form.dfm")), text);
}

// Each string keeps its kind, 8-bit or wide, through binary and back to text.
TEST(BinaryFormTest, TextToBinaryToTextKeepsEachStringsKind) {
    // In the first text #233 fits one byte, #1234 needs a wide string, and #55357 is half of a
    // surrogate pair standing alone. The second starts with the UTF-8 mark, which must come back
    // too, so it has to follow from what the binary bytes hold.
    const std::string texts[] = {
        "object T\n  A = 'caf'#233\n  B = 'x'#1234\n  C = #55357\nend\n",
        "\xEF\xBB\xBFobject T\n  A = 'caf'#233\n  B = 'plain'\nend\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const FormTree tree = ParseTextForm(text, "kinds.dfm");
        const FormTree back = ParseBinaryForm(WriteBinaryForm(tree), "kinds.dfm");
        EXPECT_EQ(back.Root, tree.Root);
        EXPECT_EQ(WriteTextForm(back), text);
    }
}

TEST(BinaryFormTest, EveryTruncationIsReportedAtTheEndOfTheData) {
    const std::string binary = WriteBinaryForm(ParseTextForm(kDesignerForm, "form.dfm"));
    // Cuts the stream at each length short of the whole, so the end falls inside every kind of
    // field the sample has.
    for (std::size_t length = 0; length < binary.size(); ++length) {
        SCOPED_TRACE(length);
        try {
            ParseBinaryForm(std::string_view(binary).substr(0, length), "cut.dfm");
            ADD_FAILURE() << "a truncated form parsed";
        } catch (const EFilerError& e) {
            EXPECT_EQ(e.FileName(), "cut.dfm");
            // Below 4 bytes the signature itself is incomplete and the error stands at offset 0.
            // From there on the reader must run out exactly at the cut: 3 bytes give offset 0, 10
            // bytes give offset 10.
            EXPECT_EQ(e.Place(), FormPlace::AtOffset(length < 4 ? 0 : length));
        }
    }
}

TEST(BinaryFormTest, CorruptDataGivesOneErrorNamingTheOffset) {
    struct Case {
        const char* what;
        std::string data;
        std::size_t offset;
        const char* message;
    };
    const std::string head =
        std::string("TPF0") + Bytes({1}) + "T" + Bytes({0});  // object T, no name
    // The head takes 7 bytes and the property name two more, so the value's tag is at 9 and its
    // length at 10. The offset is where the refused item starts, not where reading stopped. The
    // length 1, 0, 0x80, 0 is 8388609, one over the limit. The wide length 1, 0, 0x40, 0 is
    // 4194305 units, which passes the same limit because each unit takes two bytes.
    const Case cases[] = {
        {"no signature", "TPF1" + head.substr(4), 0, "signature"},
        {"unknown value type", head + Bytes({1}) + "P" + Bytes({0x63, 0, 0}), 9,
         "invalid value type 99"},
        {"unknown object flags", std::string("TPF0") + Bytes({0xF8, 1}) + "T" + Bytes({0, 0, 0}), 4,
         "flags"},
        {"negative length", head + Bytes({1}) + "P" + Bytes({12, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}), 10,
         "length"},
        {"longer than a value may be", head + Bytes({1}) + "P" + Bytes({12, 1, 0, 0x80, 0}), 10,
         "more than the 8388608 a form value may hold"},
        {"wide string longer than a value may be",
         head + Bytes({1}) + "P" + Bytes({18, 1, 0, 0x40, 0}), 10, "more than a form value"},
        {"item without a property list", head + Bytes({1}) + "P" + Bytes({14, 6, 0, 0, 0, 0}), 10,
         "item"},
        {"child position not an integer",
         std::string("TPF0") + Bytes({0xF2, 6, 0}) + Bytes({1}) + "T" + Bytes({0, 0, 0}), 5,
         "child position"},
        {"empty class name", std::string("TPF0") + Bytes({0, 0, 0, 0}), 4, "class name"},
        {"data after the root", head + Bytes({0, 0, 0x41}), 9, "after the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseBinaryForm(c.data, "bad.dfm");
            ADD_FAILURE() << "corrupt data parsed";
        } catch (const EFilerError& e) {
            EXPECT_EQ(e.Place(), FormPlace::AtOffset(c.offset));
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the text begins with this prefix.
            EXPECT_EQ(std::string(e.what()).rfind(
                          "bad.dfm: offset " + std::to_string(c.offset) + ": ", 0),
                      0u)
                << e.what();
        }
    }
}

TEST(BinaryFormTest, DeepNestingIsRefusedNotOverflowed) {
    std::string data = kOneValueHead;
    // As a value tag, 1 opens a list, so each byte goes one level deeper and none is closed.
    // Without a limit, a recursive reader could exhaust the stack, which no catch block can
    // handle.
    for (int i = 0; i < 100000; ++i) data += Bytes({1});
    EXPECT_THROW(ParseBinaryForm(data, "deep.dfm"), EFilerError);
}

// The designer's file: the resource header, naming the form's class in upper case and giving
// the stream's size, then the stream that resources hold bare.
TEST(BinaryFormTest, TheDesignersFileLayoutAndTheBareStreamBothRead) {
    FormTree tree = OneValue(FormValue::MakeInteger(5));
    tree.Root.ClassName = "TSetupForm";
    const std::string stream = WriteBinaryForm(tree);
    ASSERT_EQ(stream.rfind("TPF0", 0), 0u);
    const std::string header = Bytes({0xFF, 0x0A, 0x00}) + "TSETUPFORM" +
                               Bytes({0x00, 0x30, 0x10}) +
                               Bytes({static_cast<int>(stream.size()), 0, 0, 0});
    EXPECT_EQ(WriteBinaryForm(tree, TBinaryLayout::ResourceFile), header + stream);

    struct Case {
        const char* what;
        std::string data;
    };
    const Case cases[] = {
        {"bare stream", stream},
        {"designer's file", header + stream},
        {"resource named by number", Bytes({0xFF, 0x0A, 0x00, 0xFF, 0x01, 0x00, 0x30, 0x10,
                                            static_cast<int>(stream.size()), 0, 0, 0}) +
                                         stream},
        {"name of 255 bytes", Bytes({0xFF, 0x0A, 0x00}) + std::string(255, 'N') +
                                  Bytes({0x00, 0x30, 0x10, static_cast<int>(stream.size()), 0, 0, 0}) +
                                  stream},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(IsBinaryForm(c.data));
        EXPECT_EQ(ParseBinaryForm(c.data, "f.dfm").Root, tree.Root);
    }
}

TEST(BinaryFormTest, ABadResourceHeaderGivesOneErrorNamingTheOffset) {
    const std::string stream = WriteBinaryForm(OneValue(FormValue::MakeInteger(5)));
    const std::string start = Bytes({0xFF, 0x0A, 0x00}) + "T" + Bytes({0x00, 0x30, 0x10});
    auto size = [](std::size_t n) { return Bytes({static_cast<int>(n), 0, 0, 0}); };
    struct Case {
        const char* what;
        std::string data;
        std::size_t offset;
        std::string message;
    };
    const Case cases[] = {
        {"size beyond the data", start + size(stream.size() + 1) + stream, 7,
         "but only " + std::to_string(stream.size()) + " follow (the file is truncated)"},
        // The header ends the stream before the root object does, or after it.
        {"a stream longer than its size", start + size(stream.size() - 1) + stream,
         11 + stream.size() - 1,
         "goes on past the " + std::to_string(stream.size() - 1) + " bytes"},
        {"a size beyond the root object", start + size(stream.size() + 2) + stream + "XY",
         11 + stream.size(), "the root object ends here, but the resource header gives the stream"},
        {"no stream behind it", start + size(4) + "ABCD", 11, "signature TPF0"},
        // The signature lies beyond the stream's end: nothing may be read past that end.
        {"a size below the signature's", start + size(2) + stream, 11, "signature TPF0"},
        {"a size that ends in the signature", start + size(4) + stream, 15,
         "goes on past the 4 bytes"},
        {"name without its end", Bytes({0xFF, 0x0A, 0x00}) + "TSETUP", 9, "truncated"},
        {"cut in the flags", start.substr(0, 6), 6, "truncated"},
        {"name of 256 bytes",
         Bytes({0xFF, 0x0A, 0x00}) + std::string(256, 'N') + Bytes({0x00, 0x30, 0x10}) + size(stream.size()) + stream,
         3, "longer than 255 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseBinaryForm(c.data, "bad.dfm");
            ADD_FAILURE() << "parsed";
        } catch (const EFilerError& e) {
            EXPECT_EQ(e.Place(), FormPlace::AtOffset(c.offset)) << e.what();
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
        }
    }
}

// What the binary form holds comes back from the tree as it was, and through text too.
TEST(BinaryFormTest, ExactValuesSurviveTreeAndText) {
    struct Case {
        const char* what;
        std::string bytes;  // the value's tag and data
        FormValue::TKind kind;
    };
    // These values are lost if the tree keeps less than the file does. 1e400 is beyond a double,
    // and the extended nearest 0.1 has mantissa bits that a double drops. The largest currency is
    // a 64-bit count that a double would round. A lone surrogate has no valid UTF-8 form, and a
    // wide string of Latin-1 letters must not turn into an 8-bit one.
    const Case cases[] = {
        {"extended nearest 0.1",
         Bytes({5, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}), K::Extended},
        {"extended 1e400", Bytes({5, 0xE6, 0xF9, 0x9F, 0xCB, 0xC8, 0x3F, 0x76, 0xDA, 0x2F, 0x45}),
         K::Extended},
        {"largest extended", Bytes({5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}),
         K::Extended},
        {"single 0x15AE43FD", Bytes({15, 0xFD, 0x43, 0xAE, 0x15}), K::Single},
        {"largest currency", Bytes({16, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
         K::Currency},
        {"smallest currency", Bytes({16, 0, 0, 0, 0, 0, 0, 0, 0x80}), K::Currency},
        {"date", Bytes({17, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}), K::Date},
        {"set of a numeric range", Bytes({11, 1, '1', 1, '2', 2, '1', '0', 0}), K::Set},
        {"wide string within Latin-1", Bytes({18, 4, 0, 0, 0, 'c', 0, 'a', 0, 'f', 0, 0xE9, 0}),
         K::WString},
        {"wide string with a pair", Bytes({18, 2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}), K::WString},
        {"wide string with a lone surrogate", Bytes({18, 2, 0, 0, 0, 0x3D, 0xD8, 'x', 0}),
         K::WString},
        {"8-bit string of code page bytes", Bytes({6, 4, 'c', 'a', 'f', 0xE9}), K::String},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = kOneValueHead + c.bytes + kOneValueTail;
        const FormTree tree = ParseBinaryForm(data, "exact.dfm");
        EXPECT_EQ(tree.Root.Properties.at(0).Value.Kind(), c.kind);
        // Compares bytes rather than values, so a change of tag or of the last bit shows.
        EXPECT_EQ(WriteBinaryForm(tree), data);
        const std::string text = WriteTextForm(tree);
        EXPECT_EQ(WriteBinaryForm(ParseTextForm(text, "exact.dfm")), data) << text;
    }
}

TEST(BinaryFormTest, DeeplyNestedObjectsAreRefusedNotOverflowed) {
    std::string data = "TPF0";
    // Each four bytes are an object of class "A" with no name and an empty property list. The
    // child list stays open, so the next four become its child.
    for (int i = 0; i < 100000; ++i) data += Bytes({1}) + "A" + Bytes({0, 0});
    try {
        ParseBinaryForm(data, "deep.dfm");
        ADD_FAILURE() << "parsed";
    } catch (const EFilerError& e) {
        // The object at depth n, counting the root as 0, starts at 4 + 4 * n. The error therefore
        // falls on the first object past kMaxFormNesting accepted levels.
        EXPECT_EQ(e.Place(), FormPlace::AtOffset(4 + 4 * kMaxFormNesting)) << e.what();
        EXPECT_NE(e.Message().find("nested too deeply"), std::string::npos) << e.what();
    }
}

// A class name of 240 bytes or more would read as the flags' prefix: the writer puts an empty
// prefix ahead of it, and the name reads back.
TEST(BinaryFormTest, AClassNameThatLooksLikeTheFlagsPrefixReadsBack) {
    for (std::size_t length : {239u, 240u, 255u}) {
        SCOPED_TRACE(length);
        FormTree tree = OneValue(FormValue::MakeInteger(1));
        tree.Root.ClassName = "T" + std::string(length - 1, 'x');
        const std::string stream = WriteBinaryForm(tree);
        EXPECT_EQ(static_cast<unsigned char>(stream[4]), length < 240 ? length : 0xF0u);
        EXPECT_EQ(ParseBinaryForm(stream, "long.dfm").Root, tree.Root);
    }
}

// vaNull is also the byte that ends a list: a list holding Null cannot be written as binary.
TEST(BinaryFormTest, ANullInAListIsRefusedOnWriting) {
    const FormTree tree =
        ParseTextForm("object T\n  P = (\n    'a'\n    Null\n    'b')\nend\n", "n.dfm");
    try {
        WriteBinaryForm(tree);
        ADD_FAILURE() << "written";
    } catch (const EFilerError& e) {
        EXPECT_NE(std::string(e.what()).find("property 'P': a Null in a list"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(ParseBinaryForm(WriteBinaryForm(OneValue(FormValue::MakeNull())), "n.dfm").Root,
              OneValue(FormValue::MakeNull()).Root);
}

TEST(BinaryFormTest, NamesLongerThanAShortStringAreRefusedOnWriting) {
    FormTree tree = OneValue(FormValue::MakeInteger(1));
    // A name's length is a single byte, at most 255. 256 would wrap to 0, which in this place ends
    // the property list.
    tree.Root.Properties[0].Name = std::string(256, 'P');
    EXPECT_THROW(WriteBinaryForm(tree), EFilerError);
}

// Names in a binary form are UTF-8, by the Unicode rule: a newer designer's names read, and a
// name that is none is refused where it stands (the writer refuses to make one).
TEST(BinaryFormTest, NamesAreReadAndWrittenByTheUnicodeRule) {
    FormTree tree;
    tree.Root.ClassName = "TFormularioPrincipal";
    tree.Root.Name =
        "FormularioA\xC3\xB1"
        "adir";
    tree.Root.Properties.push_back({"Marco.Tama\xC3\xB1o", FormValue::MakeInteger(3), {}});
    const std::string stream = WriteBinaryForm(tree);
    EXPECT_NE(stream.find("\x11"
                          "FormularioA\xC3\xB1"
                          "adir"),
              std::string::npos);
    EXPECT_EQ(ParseBinaryForm(stream, "u.dfm").Root, tree.Root);

    // object T, then a name of its own bytes.
    auto withName = [](const std::string& name) {
        return std::string("TPF0") + Bytes({1}) + "T" + Bytes({static_cast<int>(name.size())}) +
               name + Bytes({0, 0});
    };
    struct Case {
        const char* what;
        std::string data;
        std::size_t offset;
        const char* message;
    };
    const Case cases[] = {
        {"a blank in the object name", withName("Two words"), 6,
         "the object name 'Two words' is no identifier: it holds ' '"},
        {"a code-page byte in the object name", withName("Caf\xE9"), 6,
         "the object name 'Caf<#233>' is no identifier: it holds the byte #233, which is no UTF-8"},
        {"a class name starting with a digit",
         std::string("TPF0") + Bytes({2}) + "1T" + Bytes({0, 0, 0}), 4,
         "the class name '1T' is no identifier: it starts with the digit"},
        {"two dots in a property name",
         std::string("TPF0") + Bytes({1}) + "T" + Bytes({0, 4}) + "A..B" + Bytes({2, 1, 0, 0}), 7,
         "the property name 'A..B' is no identifier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseBinaryForm(c.data, "bad.dfm");
            ADD_FAILURE() << "parsed";
        } catch (const EFilerError& e) {
            EXPECT_EQ(e.Place(), FormPlace::AtOffset(c.offset)) << e.what();
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
        }
    }
    FormTree bad = tree;
    bad.Root.Name = "Two words";
    EXPECT_THROW(WriteBinaryForm(bad), EFilerError);
}

// Behind a resource header the stream ends where the header says, and what a resource file
// holds after it is passed over; before it, or in a bare stream, bytes after the root object
// are still refused (CorruptDataGivesOneErrorNamingTheOffset, ABadResourceHeader...).
TEST(BinaryFormTest, BytesAfterTheStreamThatTheHeaderSizesArePassedOver) {
    const FormTree tree = OneValue(FormValue::MakeInteger(5));
    const std::string file = WriteBinaryForm(tree, TBinaryLayout::ResourceFile);
    for (const std::string& after :
         {Bytes({0, 0}), std::string("\x1A junk after the stream"), std::string(4096, '\xFF')}) {
        EXPECT_EQ(ParseBinaryForm(file + after, "padded.dfm").Root, tree.Root);
    }
}

// A file whose line ends version control converted (LF to CR LF) is named as such, not read
// as text and refused for its first byte.
TEST(BinaryFormTest, AHeaderDamagedByLineEndConversionIsNamedSo) {
    const FormTree tree = ParseTextForm("object Form1: TForm1\n  Tag = 10\nend\n", "d.dfm");
    std::string damaged;
    for (char c : WriteBinaryForm(tree, TBinaryLayout::ResourceFile)) {
        if (c == '\n') damaged += '\r';
        damaged += c;
    }
    ASSERT_EQ(damaged.rfind("\xFF\x0D\x0A", 0), 0u);
    EXPECT_TRUE(IsBinaryForm(damaged));
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "read as text" : "read as binary");
        try {
            if (asText) {
                ParseTextForm(damaged, "d.dfm");
            } else {
                ParseBinaryForm(damaged, "d.dfm");
            }
            ADD_FAILURE() << "parsed";
        } catch (const EFilerError& e) {
            EXPECT_EQ(e.Place(), asText ? FormPlace::AtLine(1, 1) : FormPlace::AtOffset(1));
            EXPECT_NE(e.Message().find("damaged by a conversion of line ends"), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace vcltest
