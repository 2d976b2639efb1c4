// The names form files may hold: the ASCII rule of ANSI forms and the Unicode rule of UTF-8
// and binary forms, and the table of letters and digits behind the latter.

#include "SystemTextSamples.h"

#include <framework/vcl/FormIdentifiers.h>
#include <framework/vcl/LettersAndDigits.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace vcltest {
namespace {

using namespace platform::vcl;

TEST(FormIdentifiersTest, NamesFollowTheRuleOfTheirForm) {
    struct Case {
        const char* what;
        std::string name;
        bool dotted;
        const char* whyAscii;    // empty: a name by the ASCII rule
        const char* whyUnicode;  // empty: a name by the Unicode rule
    };
    const Case cases[] = {
        {"letters and digits", "Form1", false, "", ""},
        {"an underscore first", "_tmp_2", false, "", ""},
        {"a digit first", "1Form", false, "starts with the digit '1'", "starts with the digit '1'"},
        {"Latin with a tilde", "Tama\xC3\xB1o", false, "only when it starts with the UTF-8 mark",
         ""},
        {"Portuguese", "ButtonDin\xC3\xA2mico", false, "U+00E2", ""},
        {"Cyrillic", "\xD0\x94\xD0\xBE\xD0\xBC", false, "U+0414", ""},
        {"Chinese",
         "\xE6\x9D\xB1\xE4\xBA\xAC"
         "1",
         false, "U+6771", ""},
        {"a titlecase letter (Lt)", "\xC7\x85x", false, "U+01C5", ""},
        {"a modifier letter (Lm)", "x\xCA\xB0", false, "U+02B0", ""},
        {"an Arabic-Indic digit after a letter", "x\xD9\xA3", false, "U+0663", ""},
        {"an Arabic-Indic digit first", "\xD9\xA3x", false, "U+0663", "starts with the digit"},
        {"a combining accent (Mn is no letter)", "e\xCC\x81", false, "U+0301", "U+0301"},
        {"a blank", "Two words", false, "' ' (U+0020), which is no letter", "' ' (U+0020)"},
        {"an arrow",
         "a\xE2\x86\x92"
         "b",
         false, "U+2192", "U+2192"},
        {"a letter number (Nl)", "x\xE2\x85\xA0", false, "U+2160", "U+2160"},
        {"no UTF-8", "Caf\xE9", false, "the byte #233, which is no UTF-8", "the byte #233"},
        {"an overlong slash", "a\xC0\xAF", false, "no UTF-8", "no UTF-8"},
        {"empty", "", false, "it is empty", "it is empty"},
        {"dotted", "Font.Name", true, "", ""},
        {"dotted beyond ASCII", "Marco.Tama\xC3\xB1o", true, "U+00F1", ""},
        {"a dot where none may be", "Font.Name", false, "'.' (U+002E)", "'.' (U+002E)"},
        {"two dots", "Font..Name", true, "an empty part between dots", "an empty part"},
        {"a dot last", "Font.", true, "ends with a dot", "ends with a dot"},
        {"a dot first", ".Name", true, "an empty part", "an empty part"},
        {"a part starting with a digit", "Items.0", true, "starts with the digit",
         "starts with the digit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string ascii = WhyNoName(c.name, TNameRule::Ascii, c.dotted);
        const std::string unicode = WhyNoName(c.name, TNameRule::Unicode, c.dotted);
        if (*c.whyAscii == '\0') {
            EXPECT_EQ(ascii, "");
        } else {
            EXPECT_NE(ascii.find(c.whyAscii), std::string::npos) << ascii;
        }
        if (*c.whyUnicode == '\0') {
            EXPECT_EQ(unicode, "");
        } else {
            EXPECT_NE(unicode.find(c.whyUnicode), std::string::npos) << unicode;
        }
        EXPECT_EQ(IsName(c.name, TNameRule::Unicode, c.dotted), unicode.empty());
    }
}

// The table made from the Unicode character database: sorted and merged, as the search in it
// needs, and telling letters and digits from the rest.
TEST(FormIdentifiersTest, TheLetterAndDigitTablesAreSortedAndHoldWhatTheyShould) {
    using Table = std::pair<const unicode::CharacterRange*, std::size_t>;
    for (const auto& [ranges, count] : {Table{unicode::kLetters, unicode::kLetterRanges},
                                        Table{unicode::kDigits, unicode::kDigitRanges}}) {
        ASSERT_GT(count, 0u);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_LE(ranges[i].First, ranges[i].Last) << i;
            if (i > 0) {
                EXPECT_GT(ranges[i].First, ranges[i - 1].Last + 1) << i;
            }
        }
    }
    for (char32_t letter : {U'A', U'z', U'\u00F1', U'\u0414', U'\u6771', U'\uAC00', U'\u01C5',
                            U'\u02B0', U'\U00020000'}) {
        EXPECT_TRUE(unicode::IsLetter(letter)) << static_cast<unsigned>(letter);
    }
    for (char32_t other : {U'0', U'_', U' ', U'.', U'\u00D7', U'\u0301', U'\u2192', U'\u2160',
                           U'\u0663', U'\U0010FFFF'}) {
        EXPECT_FALSE(unicode::IsLetter(other)) << static_cast<unsigned>(other);
    }
    for (char32_t digit : {U'0', U'9', U'\u0663', U'\u0967', U'\uFF10'}) {
        EXPECT_TRUE(unicode::IsDigit(digit)) << static_cast<unsigned>(digit);
    }
    for (char32_t other : {U'a', U'\u00B2', U'\u2160', U'\u00BD'}) {
        EXPECT_FALSE(unicode::IsDigit(other)) << static_cast<unsigned>(other);
    }
}

TEST(FormIdentifiersTest, NamesAreShownInTheSystemsText) {
    EXPECT_EQ(ShownName("Form1"), "Form1");
    EXPECT_EQ(ShownName("Tama\xC3\xB1o"), "Tama" + kSystemNTilde + "o");
    EXPECT_EQ(ShownName("Caf\xE9"), "Caf<#233>");
#ifdef _WIN32
    EXPECT_EQ(ShownName("\xD0\x94om"), "<U+0414>om");  // Windows-1252 has no Д
#else
    EXPECT_EQ(ShownName("\xD0\x94om"), "\xD0\x94om");
#endif
    EXPECT_TRUE(IsBeyondAscii("Tama\xC3\xB1o"));
    EXPECT_FALSE(IsBeyondAscii("Tamano"));
}

}  // namespace
}  // namespace vcltest
