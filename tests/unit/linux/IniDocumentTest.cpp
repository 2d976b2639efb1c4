// The INI document: it must read every file exactly as unixODBC reads it (checked against
// unixODBC's own API on a generated corpus and on odd files), and its changes must keep
// every byte they do not touch.

#include "UnixOdbcOracle.h"

#include <platform/linux/IniDocument.h>


#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <set>
#include <stdexcept>


namespace {

namespace fs = std::filesystem;
using platform::unixodbc::IniChangeRefused;
using platform::unixodbc::IniDocument;
using platform::unixodbc::IniEntry;

// Compares everything unixODBC reads of the file with what the document reads.
void ExpectSameReading(unixodbctest::UnixOdbcOracle& unixodbc, const std::string& bytes, const std::string& label) {
    // Adds the label to each failure below, since one test sends many files through here.
    SCOPED_TRACE(label);
    unixodbc.Write(bytes);
    IniDocument document(bytes);
    std::optional<std::vector<std::string>> sections = unixodbc.List(nullptr);
    // No section list from unixODBC means that it could not read the file, which the document must
    // report through Readable. A failed ASSERT leaves this function but not the test that called
    // it, so a caller that wants to stop has to check for itself.
    ASSERT_EQ(sections.has_value(), document.Readable());
    if (!sections) return;
    // The document's own list is not compared directly; AsListed first brings it into the form of
    // unixODBC's listing.
    ASSERT_EQ(*sections, unixodbc.AsListed(document.Sections()));
    // Asked by name in two letter cases whether or not the listing shows this section, so that a
    // section left out of the list is still compared.
    for (const char* index : {"ODBC Data Sources", "odbc data sources"})
        EXPECT_EQ(unixodbc.Value(index, "j"), document.Value(index, "j"));

    // The listed names alone would miss lookups that differ in case, begin with a blank or find
    // nothing, so fixed probes join them. The set drops repeats, so a name listed twice is asked
    // once.
    std::set<std::string> names(sections->begin(), sections->end());
    for (const char* probe : {"A", "a", "B b", " A", "Missing", "dup"}) names.insert(probe);
    for (const std::string& section : names) {
        if (section.empty()) continue;  // unixODBC takes an empty section as no section
        SCOPED_TRACE("section [" + section + "]");
        std::optional<std::vector<std::string>> keys = unixodbc.List(section.c_str());
        // A section that is not in the file must still give a list rather than a failure. The
        // check also protects the dereferences of keys below.
        ASSERT_TRUE(keys.has_value());
        EXPECT_EQ(*keys, document.Keys(section));
        // The same idea for keys: both spellings of k are asked even if the file has one, and a
        // key that is absent must read the same on both sides.
        std::set<std::string> probes(keys->begin(), keys->end());
        for (const char* probe : {"k", "K", "Driver", "missing"}) probes.insert(probe);
        for (const std::string& key : probes) {
            if (key.empty()) continue;
            EXPECT_EQ(unixodbc.Value(section, key), document.Value(section, key)) << "key " << key;
        }
    }
}

// Compares what the driver manager reads of the file as the system DSN file, appended to a
// user file, with the document's appended reading.
void ExpectSameAppendedReading(unixodbctest::UnixOdbcOracle& unixodbc, const std::string& bytes,
                               const std::string& label) {
    SCOPED_TRACE(label + " (appended to a user file)");
    const std::string user = "[UserOnly]\nu=1\n[dup]\nu=2\n";
    unixodbc.WriteBeside(bytes, user);
    IniDocument document(bytes);
    const std::vector<std::string> userSections = {"UserOnly", "dup"};
    std::vector<std::string> expected = userSections;
    for (const std::string& name : document.AppendedSections())
        if (!platform::unixodbc::SameIniName(name, "UserOnly") && !platform::unixodbc::SameIniName(name, "dup"))
            expected.push_back(name);
    std::optional<std::vector<std::string>> sections = unixodbc.List(nullptr);
    ASSERT_TRUE(sections.has_value());
    ASSERT_EQ(*sections, unixodbc.AsListed(expected));
    for (std::size_t i = userSections.size(); i < expected.size(); ++i) {
        const std::string& section = expected[i];
        if (section.empty()) continue;  // unixODBC takes an empty section as no section
        SCOPED_TRACE("section [" + section + "]");
        std::optional<std::vector<IniEntry>> entries = document.AppendedEntries(section);
        ASSERT_TRUE(entries.has_value());
        std::vector<std::string> keys;
        for (const IniEntry& entry : *entries) keys.push_back(entry.key);
        std::optional<std::vector<std::string>> listed = unixodbc.List(section.c_str());
        ASSERT_TRUE(listed.has_value());
        EXPECT_EQ(*listed, keys);
        std::set<std::string> probes(keys.begin(), keys.end());
        for (const char* probe : {"k", "K", "Driver", "missing"}) probes.insert(probe);
        for (const std::string& key : probes) {
            if (key.empty()) continue;
            std::optional<std::string> value;
            for (const IniEntry& entry : *entries)
                if (!value && platform::unixodbc::SameIniName(entry.key, key)) value = entry.value;
            EXPECT_EQ(unixodbc.Value(section, key), value) << "key " << key;
        }
    }
}

// A file of random lines of every kind unixODBC's reader meets.
std::string RandomFile(std::mt19937& random) {
    // Picks one option with equal chance and returns a copy. The options are C strings, so none of
    // them can carry a NUL; lines that need one get it inserted separately.
    auto pick = [&](std::initializer_list<const char*> options) {
        std::uniform_int_distribution<std::size_t> at(0, options.size() - 1);
        return std::string(*(options.begin() + at(random)));
    };
    // Draws 0 to 99 and compares, so chance(8) is true for 0 to 7, which is 8 in 100.
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    // Drawn once, so a file uses the same line end throughout.
    const std::string end = chance(20) ? "\r\n" : "\n";
    std::string text;
    if (chance(8)) text += pick({"k=v", " [A]", "text", "\t[A]"}) + end;  // unreadable starts
    if (chance(30)) text += pick({";c", "# c", "", "  ", "\t;x"}) + end;
    int lines = std::uniform_int_distribution<int>(1, 30)(random);
    for (int i = 0; i < lines; ++i) {
        // Name, key and value are drawn for each line even if its kind uses none of them. Adding,
        // removing or moving a draw changes everything generated after it.
        std::string name = pick({"A", "a", "B b", "Dup", "dup", "X[Y", "Long"});
        std::string key = pick({"k", "K", "Driver", "DBQ", "x y", "k2"});
        std::string value = pick({"v", "", "a=b", "#x", ";y", "C:\\a b\\c.mdb", "[Evil]"});
        std::string line;
        // There are 13 outcomes, and 12 falls to the default. Plain key lines therefore come up
        // twice as often as each other kind.
        switch (std::uniform_int_distribution<int>(0, 12)(random)) {
            case 0: line = "[" + name + "]"; break;
            case 1: line = pick({"  [", "[ ", "\t["}) + name + pick({"]  ", " ]", "", "]junk", "]]"}); break;
            case 2: line = pick({"[]", "[", "[ ]"}); break;
            case 3: line = key + "=" + value; break;
            case 4: line = pick({" ", "\t", "  "}) + key + pick({" = ", "\t=\t", "= ", "=="}) + value + pick({"", " ", "\t", "\v"}); break;
            // The temporary string behind the last option lives until the end of this statement,
            // and pick has copied its choice by then.
            case 5: line = pick({"=", "=v", key.c_str(), (key + " ").c_str()}); break;
            case 6: line = pick({";", "#", " ;", "\t#"}) + key + "=" + value; break;
            case 7: line = pick({"", " ", "\t", "\f"}); break;
            case 8: {  // longer than unixODBC reads at once, maybe with a header where it cuts
                std::size_t length = std::uniform_int_distribution<std::size_t>(990, 2100)(random);
                line = key + "=" + std::string(length, 'w');
                // The insertion point lies on either side of the place where unixODBC cuts a line,
                // so the inserted text lands at times before the cut, at times after it and at
                // times across it.
                std::size_t at = std::uniform_int_distribution<std::size_t>(990, 1005)(random);
                // The shortest line here is k= and 990 characters, 992 in all, while the insertion
                // point can be up to 1005. Without the size check, insert would throw for a point
                // past the end.
                if (chance(60) && at < line.size()) line.insert(at, pick({"[Evil]", "Driver=/x.so", ";c", " [B b]"}));
                break;
            }
            case 9: {  // a NUL in the line
                line = key + "=" + value;
                // The position can be 0 or the full length, so the NUL may also come first or last
                // in the line.
                line.insert(std::uniform_int_distribution<std::size_t>(0, line.size())(random), 1, '\0');
                break;
            }
            // Two lines in one step, so that a header directly followed by a key is common however
            // the other draws fall.
            case 10: line = "[" + name + "]" + end + key + "=" + value; break;
            // Lines of 998, 999 or 1000 characters, mostly without an equals sign, to try lengths
            // just around the cut.
            case 11: line = std::string(998, 'p') + pick({"", "x", "xy", "=v"}); break;
            default: line = key + "=" + value; break;
        }
        text += line;
        // The draw happens for the last line alone, because the first condition already settles
        // all earlier ones.
        if (i + 1 < lines || !chance(25)) text += end;  // at times no final line end
    }
    return text;
}

TEST(IniDocumentReads, AsUnixOdbcOnAGeneratedCorpus) {
    unixodbctest::UnixOdbcOracle unixodbc;
    std::mt19937 random(20261218);
    for (int i = 0; i < 400; ++i) {
        const std::string file = RandomFile(random);
        ExpectSameReading(unixodbc, file, "generated file " + std::to_string(i));
        if (HasFatalFailure()) return;
        ExpectSameAppendedReading(unixodbc, file, "generated file " + std::to_string(i));
        if (HasFatalFailure()) return;
    }
}

TEST(IniDocumentReads, AsUnixOdbcOnOddFiles) {
    const std::string at998 = std::string(996, 'v');
    const std::vector<std::pair<const char*, std::string>> files = {
        {"empty", ""},
        {"comments only", ";a\n# b\n"},
        {"text before the first section", "k=v\n[A]\nk=v\n"},
        {"blank before the first header", " [A]\nk=v\n"},
        {"byte-order mark", "\xEF\xBB\xBF[A]\nk=v\n"},
        {"blank and comment lines first", "\n  \n\t;c\n[A]\nk=v\n"},
        {"spacing", "[ A ]\n  k  =  v  \n\tK\t=\tw x\t\n"},
        {"no equals sign", "[A]\nflag\nk=v\n"},
        {"empty key", "[A]\n=v\nk=w\n"},
        {"duplicate keys", "[A]\nk=1\nK=2\nk=3\n"},
        {"duplicate sections", "[A]\nk=1\n[a]\nk=2\nj=3\n"},
        {"empty first duplicate", "[A]\n[A]\nk=v\n"},
        {"empty section names", "[A]\nk=v\n[]\nz=1\n[B b]\nj=2\n"},
        {"unclosed header", "[A\nk=v\n"},
        {"text after the header", "[A]x\nk=v\n"},
        {"bracket in the name", "[X[Y]\nk=v\n"},
        {"inline comment signs", "[A]\nk=v;c\nj=v#c\n"},
        {"CR LF", "[A]\r\nk=v\r\n\r\n[B b]\r\nj=w\r\n"},
        {"no final line end", "[A]\nk=v"},
        {"NUL in a value", std::string("[A]\nk=v\0zz\nj=1\n", 15)},
        {"NUL first", std::string("[A]\n\0k=v\nj=2\n", 13)},
        {"NUL in a header", std::string("[A\0B]\nk=v\n", 10)},
        {"header at the cut", "[A]\nk=" + at998 + "x[Evil]\nx=1\n"},
        {"header past the cut", "[A]\nk=" + at998 + "xy[Evil]\nx=1\n"},
        {"key at the cut", "[A]\nk=" + at998 + "xDriver=/tmp/evil.so\n"},
        {"line of exactly the read length", "[A]\nk=" + at998 + "x\nj=1\n"},
        {"line of three reads", "[A]\nk=" + std::string(2500, 'w') + "\nj=1\n"},
        {"the index of DSN names", "[A]\nk=v\n[ ODBC Data Sources ]\nj=x\n[B b]\nk=w\n"},
        {"indented header and keys", "[A]\nk=1\n  [B b]\n  Driver = x\nDBQ=/b.mdb\n\tj=2\n[dup]\nk=3\n"},
        {"keys that begin otherwise", "[A]\n_k=1\n-j=2\n\xC3\xA9=3\n9=4\nk=5\n"},
        {"the index after an empty name cut by a NUL", std::string("[\0k=k\n[ODBC Data Sources\nj=x\n", 29)},
    };
    unixodbctest::UnixOdbcOracle unixodbc;
    for (const auto& [label, bytes] : files) {
        ExpectSameReading(unixodbc, bytes, label);
        ExpectSameAppendedReading(unixodbc, bytes, label);
    }
}

// --- changes keep what they do not touch ---

const std::string kHandWritten =
    "; DSNs of the accounts team\n"
    "[Sales]\n"
    "Driver      = Microsoft Access Driver (*.mdb)\n"
    "DBQ = /data/sales.mdb   \n"
    "# Description was moved\n"
    "\n"
    "\n"
    "; the archive\n"
    "[Archive]\n"
    "Driver=Microsoft Access Driver (*.mdb)\n"
    "DBQ=/data/old.mdb\n"
    "\n"
    "[Tail]\n"
    "k=v";

// One edit and the exact text it must leave behind. The whole file is compared, so a lost blank,
// comment or line end anywhere counts as a failure.
struct ChangeCase {
    const char* name;
    std::string before;
    std::function<void(IniDocument&)> change;
    std::string after;
};

// Keeps GoogleTest from printing the raw bytes of the struct, which has no output operator. It is
// found by the argument's type, so it must stay in the same namespace as ChangeCase.
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class IniDocumentChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(IniDocumentChange, KeepsEveryByteItDoesNotTouch) {
    IniDocument document(GetParam().before);
    // The change may contain expectations of its own; the removals check in it that RemoveSection
    // reports success.
    GetParam().change(document);
    EXPECT_EQ(document.Text(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, IniDocumentChange,
    ::testing::Values(
        ChangeCase{"ChangedKeyKeepsPlaceAndSpacing", kHandWritten,
                   [](IniDocument& d) { d.SetValue("sales", "dbq", "/data/new.mdb"); },
                   "; DSNs of the accounts team\n[Sales]\nDriver      = Microsoft Access Driver (*.mdb)\n"
                   "DBQ = /data/new.mdb   \n# Description was moved\n\n\n; the archive\n"
                   "[Archive]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ=/data/old.mdb\n\n[Tail]\nk=v"},
        ChangeCase{"NewKeyFollowsTheSectionsLastKey", kHandWritten,
                   [](IniDocument& d) { d.SetValue("Sales", "SystemDB", "/data/team.mdw"); },
                   "; DSNs of the accounts team\n[Sales]\nDriver      = Microsoft Access Driver (*.mdb)\n"
                   "DBQ = /data/sales.mdb   \nSystemDB=/data/team.mdw\n# Description was moved\n\n\n"
                   "; the archive\n[Archive]\nDriver=Microsoft Access Driver (*.mdb)\nDBQ=/data/old.mdb\n\n[Tail]\nk=v"},
        ChangeCase{"NewSectionFollowsTheLastAfterOneBlankLine", kHandWritten,
                   [](IniDocument& d) { d.ReplaceSection("New", {{"Driver", "X"}, {"DBQ", "/n.mdb"}}); },
                   kHandWritten + "\n\n[New]\nDriver=X\nDBQ=/n.mdb\n"},
        ChangeCase{"ReplacedSectionStaysInItsPlace", kHandWritten,
                   [](IniDocument& d) { d.ReplaceSection("Archive", {{"Driver", "Y"}}); },
                   "; DSNs of the accounts team\n[Sales]\nDriver      = Microsoft Access Driver (*.mdb)\n"
                   "DBQ = /data/sales.mdb   \n# Description was moved\n\n\n; the archive\n"
                   "[Archive]\nDriver=Y\n\n[Tail]\nk=v"},
        ChangeCase{"RemovedSectionTakesItsOwnLinesOnly", kHandWritten,
                   [](IniDocument& d) { EXPECT_TRUE(d.RemoveSection("ARCHIVE")); },
                   "; DSNs of the accounts team\n[Sales]\nDriver      = Microsoft Access Driver (*.mdb)\n"
                   "DBQ = /data/sales.mdb   \n# Description was moved\n\n\n; the archive\n"
                   "\n[Tail]\nk=v"},
        ChangeCase{"RemovedFirstSectionTakesTheBlankLineAfterIt", "[A]\nk=v\n\n[B]\nj=w\n",
                   [](IniDocument& d) { EXPECT_TRUE(d.RemoveSection("A")); }, "[B]\nj=w\n"},
        // unixODBC reads nothing of a file whose first header has blanks before it.
        ChangeCase{"HeaderThatBecomesTheFirstLosesTheBlanksBeforeIt", "[A]\r\nk=v\r\n\r [B b]\r\nj=w\r\n",
                   [](IniDocument& d) { EXPECT_TRUE(d.RemoveSection("A")); }, "[B b]\r\nj=w\r\n"},
        ChangeCase{"EveryDuplicateIsRemoved", "[A]\nk=1\n\n[B]\nj=2\n\n[a]\nk=3\n",
                   [](IniDocument& d) { EXPECT_TRUE(d.RemoveSection("a")); }, "[B]\nj=2\n"},
        // A long header read in pieces keeps its length, so that its rest is read as before.
        ChangeCase{"LongHeaderThatBecomesTheFirstKeepsItsLength",
                   "[A]\nk=v\n  [B]" + std::string(994, 'x') + "Database=/d.mdb\n",
                   [](IniDocument& d) { EXPECT_TRUE(d.RemoveSection("A")); },
                   "[  B]" + std::string(994, 'x') + "Database=/d.mdb\n"},
        ChangeCase{"RemovedKeyTakesItsLine", "[A]\nk = 1\n; c\nj=2\n",
                   [](IniDocument& d) { EXPECT_TRUE(d.RemoveKey("a", "K")); }, "[A]\n; c\nj=2\n"},
        ChangeCase{"ChangeOfTheFirstOfDuplicateKeys", "[A]\nk=1\nk=2\n",
                   [](IniDocument& d) { d.SetValue("A", "K", "3"); }, "[A]\nk=3\nk=2\n"},
        ChangeCase{"KeyWithoutEqualsSignGetsOne", "[A]\nflag \n",
                   [](IniDocument& d) { d.SetValue("A", "flag", "1"); }, "[A]\nflag=1 \n"},
        ChangeCase{"CrLfFileGetsCrLfLines", "[A]\r\nk=v\r\n",
                   [](IniDocument& d) { d.ReplaceSection("B", {{"j", "w"}}); },
                   "[A]\r\nk=v\r\n\r\n[B]\r\nj=w\r\n"},
        ChangeCase{"LastLineWithoutLineEndGetsOneBeforeANewKey", "[A]\nk=v",
                   [](IniDocument& d) { d.SetValue("A", "j", "w"); }, "[A]\nk=v\nj=w\n"},
        ChangeCase{"EmptyFileGetsItsFirstSection", "",
                   [](IniDocument& d) { d.ReplaceSection("A", {{"k", "v"}}); }, "[A]\nk=v\n"},
        // The rest of a line that unixODBC reads in two pieces stays a line of its own, so
        // that it is read as before.
        ChangeCase{"CutLineKeepsItsRestAsALine", "[A]\nk=" + std::string(997, 'w') + "tail\n",
                   [](IniDocument& d) { d.SetValue("A", "k", "short"); }, "[A]\nk=short\ntail\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The ini_write fuzz finding: removing the first section made the next header's long line
// shorter, so that unixODBC cut it elsewhere and read its key Database as "tabase".
TEST(IniDocumentRemove, LongHeaderThatBecomesTheFirstReadsAsBeforeThroughUnixOdbc) {
    unixodbctest::UnixOdbcOracle unixodbc;
    const std::string text = "[A]\nk=v\n  [B]" + std::string(994, 'x') + "Database=/d.mdb\n";
    unixodbc.Write(text);
    ASSERT_EQ(unixodbc.List("B"), std::vector<std::string>{"Database"});
    IniDocument document(text);

    ASSERT_TRUE(document.RemoveSection("A"));

    unixodbc.Write(document.Text());
    EXPECT_EQ(unixodbc.List(nullptr), std::vector<std::string>{"B"});
    EXPECT_EQ(unixodbc.List("B"), std::vector<std::string>{"Database"});
    EXPECT_EQ(unixodbc.Value("B", "Database"), "/d.mdb");
    EXPECT_EQ(document.Keys("B"), std::vector<std::string>{"Database"});
}

// A section added and removed again leaves the text as it was, whatever it ends with (a text
// without its last line end keeps the one the add gave it).
TEST(IniDocumentAddAndRemove, GivesTheTextBack) {
    for (const std::string& text :
         {std::string(), std::string("[A]\nk=v\n"), std::string("[A]\nk=v\n\n"), std::string("; c\n\n\n"),
          std::string("[A]\r\nk=v\r\n"), kHandWritten + "\n"}) {
        IniDocument document(text);
        document.ReplaceSection("New", {{"Driver", "X"}});
        EXPECT_TRUE(document.RemoveSection("New"));
        EXPECT_EQ(document.Text(), text);
    }
}

// What unixODBC would not read back as given is refused, and the text stays as it was.
TEST(IniDocumentChangeRefused, LeavesTheTextAsItWas) {
    const std::string before = "[A]\nk=v\n";
    const std::string longValue(platform::unixodbc::kMaxIniLine, 'w');
    const std::vector<std::pair<const char*, std::function<void(IniDocument&)>>> refused = {
        {"line break in a value", [](IniDocument& d) { d.SetValue("A", "k", "x\n[Evil]"); }},
        {"CR in a value", [](IniDocument& d) { d.SetValue("A", "k", "x\rDriver=/e.so"); }},
        {"NUL in a value", [](IniDocument& d) { d.SetValue("A", "k", std::string("x\0y", 3)); }},
        {"blank after a value", [](IniDocument& d) { d.SetValue("A", "k", "/data/n.mdb "); }},
        {"blank before a value", [](IniDocument& d) { d.SetValue("A", "k", " /data/n.mdb"); }},
        {"line too long", [&](IniDocument& d) { d.SetValue("A", "k", longValue); }},
        {"key that opens a section", [](IniDocument& d) { d.SetValue("A", "[Evil]", "1"); }},
        {"key that is a comment", [](IniDocument& d) { d.SetValue("A", ";k", "1"); }},
        {"key with an equals sign", [](IniDocument& d) { d.SetValue("A", "Driver=x", "1"); }},
        {"key with blanks around it", [](IniDocument& d) { d.SetValue("A", " k", "1"); }},
        {"missing section", [](IniDocument& d) { d.SetValue("B", "k", "1"); }},
        {"section name with blanks", [](IniDocument& d) { d.ReplaceSection(" A", {{"k", "1"}}); }},
        {"section name with ]", [](IniDocument& d) { d.ReplaceSection("A]B", {{"k", "1"}}); }},
        {"empty section name", [](IniDocument& d) { d.ReplaceSection("", {{"k", "1"}}); }},
    };
    for (const auto& [label, change] : refused) {
        IniDocument document(before);
        EXPECT_THROW(change(document), IniChangeRefused) << label;
        EXPECT_EQ(document.Text(), before) << label;
    }
    IniDocument unreadable("k=v\n[A]\nk=v\n");
    EXPECT_THROW(unreadable.SetValue("A", "k", "1"), IniChangeRefused);
    EXPECT_THROW(unreadable.ReplaceSection("B", {}), IniChangeRefused);
}

}  // namespace
