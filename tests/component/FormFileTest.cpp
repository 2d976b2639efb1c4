#include "ComponentTestSupport.h"

#include <framework/vcl/BinaryForm.h>
#include <framework/vcl/FilerError.h>
#include <framework/vcl/FormFiles.h>
#include <framework/vcl/FormStreaming.h>
#include <framework/vcl/TextForm.h>

#include <filesystem>
#include <memory>
#include <random>

namespace {

using namespace AccessDSNCreateUnit;
using platform::testing::ShownMessage;
namespace vcl = platform::vcl;

// Compared in full with the recorded message, so a change of its wording in the component has to
// be made here as well.
const char* const kNotice =
    "Value of optMaxBufferSize MUST be a multiple of 512! Resetting value to default of 2048.";

// A form as the host's designer writes it, with other controls around the component.
const char* const kDesignedForm = R"(object SetupForm: TSetupForm
  Left = 192
  Top = 107
  Width = 435
  Height = 300
  Caption = 'Sales '#39'98 setup'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold]
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object btnCreate: TButton
    Left = 8
    Top = 240
    Caption = '&Create'
    TabOrder = 0
  end
  object AccessDSNCreator1: TAccessDSNCreator
    Action = ADD_SYS_DSN
    DSNNameOrAlias = 'Sales'
    DSNUserDescription = 'Sales figures for '#39'98, '#13#10'by region'
    DatabaseFile = 'C:\Data\Sales\orders.mdb'
    UserID = 'clerk'
    WorkGroupFile = 'C:\Data\Sales\system.mdw'
    WorkingDir = ''
    optExtendedAnsiSQL = -1
    optImplitCommitSync = 'Yes'
    optMaxBufferSize = 4096
    optMaxScanRows = 16
    optPageTimeout = 600
    optDSNReadOnly = True
    optExclusive = True
    optSafeTransactions = 1
    optThreads = 8
    optUserCommitSync = False
    Left = 24
    Top = 16
  end
end
)";

std::string ComponentForm(const std::string& properties) {
    return "object AccessDSNCreator1: TAccessDSNCreator\n" + properties + "end\n";
}

class FormFiles : public component_tests::ComponentTest {
protected:
    void SetUp() override { RegisterClasses(); }

    // Hands the loaded component to the caller. It throws on a wrong class because the ASSERT
    // macros of GoogleTest return without a value and so can't be used in a function that returns
    // one.
    static std::unique_ptr<TAccessDSNCreator> Load(const std::string& text,
                                                   vcl::LoadOptions options = {}) {
        std::unique_ptr<vcl::TComponent> loaded =
            vcl::LoadComponent(vcl::ParseTextForm(text, "Setup.dfm"), options);
        // Only borrows the pointer: the first unique_ptr still owns the object, so the throw below
        // doesn't leak it.
        auto* creator = dynamic_cast<TAccessDSNCreator*>(loaded.get());
        if (!creator) throw std::runtime_error("the form did not hold a TAccessDSNCreator");
        // Ownership is given up only after the cast has succeeded. Until the next line wraps the
        // pointer nobody owns it, so nothing that can throw belongs in between.
        loaded.release();
        return std::unique_ptr<TAccessDSNCreator>(creator);
    }

    // The written form serves as the value to compare. It shows only what gets saved: two
    // components that differ just in their Password give the same text.
    static std::string Text(const vcl::TComponent& component) {
        return vcl::WriteTextForm(vcl::SaveComponent(component));
    }

    // A component with every property away from its value after construction.
    void Customise() {
        creator.SetName("AccessDSNCreator1");
        creator.SetAction(CONFIG_SYS_DSN);
        creator.SetDSNNameOrAlias("Sales");
        // An apostrophe would end a quoted string and a line break can't stand inside one, so this
        // value makes the text writer use its escapes.
        creator.SetDSNUserDescription("It's \"quoted\", " + component_tests::kSystemEte +
                                      " and a line\r\nbreak");
        creator.SetDatabaseFile(component_tests::kSalesDatabase);
        creator.SetUserID("clerk");
        creator.SetWorkGroupFile(component_tests::kSalesFolder + "system.mdw");
        creator.SetWorkingDir(component_tests::kArchiveFolder);
        creator.optExtendedAnsiSQL = -1;
        creator.optImplitCommitSync = "Yes";
        // -1024 is -2 times 512, so the setter keeps it and shows no notice. A value that is no
        // multiple would become 2048, the default, and drop out of the saved form.
        creator.SetMaxBufferSize(-1024);
        creator.optMaxScanRows = 0;
        creator.optPageTimeout = 2147483647;
        creator.optDSNReadOnly = true;
        creator.optExclusive = true;
        // Spells the smallest 32-bit integer. 2147483648 doesn't fit in an int, so writing it with
        // a minus sign would make the expression a wider type.
        creator.optSafeTransactions = -2147483647 - 1;
        // 300 is too large for one byte, so a binary form has to use a wider integer for it.
        creator.optThreads = 300;
        creator.optUserCommitSync = false;
        creator.SetDesignLeft(24);
        creator.SetDesignTop(16);
    }
};

TEST_F(FormFiles, AFormWrittenByTheDesignerLoadsItsComponent) {
    vcl::LoadOptions lenient;
    lenient.Lenient = true;  // the form and its button are not ours
    vcl::TComponent owner(nullptr);
    vcl::LoadComponents(vcl::ParseTextForm(kDesignedForm, "Setup.dfm"), owner, lenient);

    // The loaded component belongs to the owner and is found by the name in its object header.
    // This pointer is borrowed and must not be deleted here.
    auto* loaded = dynamic_cast<TAccessDSNCreator*>(owner.FindComponent("AccessDSNCreator1"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetAction(), ADD_SYS_DSN);
    EXPECT_EQ(loaded->GetDSNNameOrAlias(), "Sales");
    // The file holds this as quoted pieces joined by character codes: #39 gives the apostrophe
    // before 98, and #13#10 gives the line break before "by region".
    EXPECT_EQ(loaded->GetDSNUserDescription(), "Sales figures for '98, \r\nby region");
    EXPECT_EQ(loaded->GetDatabaseFile(), "C:\\Data\\Sales\\orders.mdb");
    EXPECT_EQ(loaded->GetUserID(), "clerk");
    EXPECT_EQ(loaded->GetWorkGroupFile(), "C:\\Data\\Sales\\system.mdw");
    EXPECT_EQ(loaded->GetWorkingDir(), "");
    EXPECT_EQ(loaded->optExtendedAnsiSQL, -1);
    EXPECT_EQ(loaded->optImplitCommitSync, "Yes");
    EXPECT_EQ(loaded->GetMaxBufferSize(), 4096);
    EXPECT_EQ(loaded->optMaxScanRows, 16);
    EXPECT_EQ(loaded->optPageTimeout, 600);
    EXPECT_TRUE(loaded->optDSNReadOnly);
    EXPECT_TRUE(loaded->optExclusive);
    EXPECT_EQ(loaded->optSafeTransactions, 1);
    EXPECT_EQ(loaded->optThreads, 8);
    EXPECT_FALSE(loaded->optUserCommitSync);
    EXPECT_EQ(loaded->DesignLeft(), 24);
    EXPECT_EQ(loaded->DesignTop(), 16);
    EXPECT_EQ(loaded->Password, "");
    // The loading state has to be gone once the load returns, or later code would take the
    // component for one still being read.
    EXPECT_FALSE(loaded->ComponentState().Contains(vcl::csLoading));
    EXPECT_TRUE(fake.messages.shown.empty());
}

// Properties the file leaves out keep the values a new component has.
TEST_F(FormFiles, AnEmptyObjectLoadsAsANewComponent) {
    // The loaded component takes this name from the object header. Without the same name here the
    // two texts would differ in their first line.
    creator.SetName("AccessDSNCreator1");
    auto loaded = Load(ComponentForm(""));
    EXPECT_EQ(Text(*loaded), Text(creator));
    EXPECT_EQ(loaded->GetDSNNameOrAlias(), "NewDSN");
    EXPECT_EQ(loaded->GetMaxBufferSize(), 2048);
    EXPECT_TRUE(loaded->optUserCommitSync);
}

TEST_F(FormFiles, ValuesEqualToTheirDeclaredDefaultsAreNotWritten) {
    creator.SetName("AccessDSNCreator1");
    const std::string text = Text(creator);
    // The two leading spaces and the " = " make the search match a whole property name, so a name
    // that merely contains one of these doesn't count. The list must follow the declared defaults:
    // a property whose default no longer equals its starting value would appear in the text and
    // fail here.
    for (const char* omitted :
         {"About", "Action", "optExtendedAnsiSQL", "optMaxBufferSize", "optMaxScanRows",
          "optPageTimeout", "optDSNReadOnly", "optExclusive", "optSafeTransactions",
          "optThreads", "optUserCommitSync", "Left", "Top"})
        EXPECT_EQ(text.find(std::string("  ") + omitted + " = "), std::string::npos)
            << omitted << " in\n" << text;

    // The other half of the rule: the default is True, so False has to be written, or it would
    // load again as True.
    creator.optUserCommitSync = false;
    EXPECT_NE(Text(creator).find("  optUserCommitSync = False\n"), std::string::npos);
}

TEST_F(FormFiles, ThePasswordIsNeverWritten) {
    Customise();
    creator.Password = "s3cret-pw";
    const vcl::FormTree tree = vcl::SaveComponent(creator);

    // The tree is searched by property name, the two written forms by value. The value search
    // would also find the password if it were saved under another name.
    EXPECT_EQ(tree.Root.FindProperty("Password"), nullptr);
    EXPECT_EQ(vcl::WriteTextForm(tree).find("s3cret-pw"), std::string::npos);
    EXPECT_EQ(vcl::WriteBinaryForm(tree).find("s3cret-pw"), std::string::npos);
}

// Leaving the property out applies to writing only. Inside quotes a doubled apostrophe stands for
// one, so 'old''pw' is read as old'pw.
TEST_F(FormFiles, APasswordInAFileIsStillRead) {
    auto loaded = Load(ComponentForm("  Password = 'old''pw'\n"));
    EXPECT_EQ(loaded->Password, "old'pw");
}

TEST_F(FormFiles, TextWriteReadWriteIsStable) {
    Customise();
    const std::string first = Text(creator);

    auto loaded = Load(first);

    EXPECT_EQ(Text(*loaded), first);
    // Equal texts alone could hide a value that was already damaged in the first write and then
    // stayed the same, so some properties are also compared with the original component or a known
    // number.
    EXPECT_EQ(loaded->GetDSNUserDescription(), creator.GetDSNUserDescription());
    EXPECT_EQ(loaded->GetMaxBufferSize(), -1024);
    EXPECT_EQ(loaded->optSafeTransactions, creator.optSafeTransactions);
    EXPECT_TRUE(fake.messages.shown.empty());
}

TEST_F(FormFiles, BinaryWriteReadWriteIsStableAndMatchesTheText) {
    Customise();
    const std::string first = vcl::WriteBinaryForm(vcl::SaveComponent(creator));
    // Stops here if the writer gave something else, since the steps below would then fail with
    // less telling errors.
    ASSERT_TRUE(vcl::IsBinaryForm(first));

    std::unique_ptr<vcl::TComponent> loaded =
        vcl::LoadComponent(vcl::ParseBinaryForm(first, "Setup.dfm"));

    // Compares byte for byte. The check after it reads the same bytes into a tree and writes that
    // as text without building a component, so it tests the two formats against each other.
    EXPECT_EQ(vcl::WriteBinaryForm(vcl::SaveComponent(*loaded)), first);
    // text -> binary -> text gives the same text
    EXPECT_EQ(vcl::WriteTextForm(vcl::ParseBinaryForm(first, "Setup.dfm")), Text(creator));
}

TEST_F(FormFiles, FilesOnDiskRoundTripInBothForms) {
    Customise();
    // A folder of this run's own: builds of several presets may run their tests at once.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("dunmere-forms-" + std::to_string(std::random_device{}()));
    // create_directory returns false when the folder already exists. A clash of names therefore
    // ends the test before the cleanup object exists, and the folder of another run isn't deleted.
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    // A destructor does the removal, so the folder also goes when an ASSERT leaves the test early
    // or a call throws.
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() { std::filesystem::remove_all(dir); }
    } cleanup{dir};

    // Both passes use the same path, so the binary form replaces the text one. LoadFormFile isn't
    // told the format and has to find it out from the content.
    for (vcl::TFormFormat format : {vcl::TFormFormat::Text, vcl::TFormFormat::Binary}) {
        const std::string path = (dir / "Setup.dfm").string();
        vcl::SaveFormFile(path, creator, format);
        std::vector<std::unique_ptr<vcl::TComponent>> loaded = vcl::LoadFormFile(path);
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(Text(*loaded[0]), Text(creator));
    }
}

// A non-multiple in a file passes the buffer-size rule while the form loads.
struct LoadCase {
    // Becomes part of the test's name, so it must be unique in its suite and hold only letters and
    // digits.
    const char* label;
    bool designing;
    std::size_t notices;

    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.label; }
};

class BufferSizeInAFile : public component_tests::ComponentTestWithParam<LoadCase> {
protected:
    void SetUp() override { RegisterClasses(); }
};

// 1000 is 512 plus 488, so the size falls back to 2048. The optThreads line after it must still be
// read, which shows that a rejected size doesn't stop the load.
TEST_P(BufferSizeInAFile, LeavesTheDefault) {
    vcl::LoadOptions options;
    options.Designing = GetParam().designing;
    std::unique_ptr<vcl::TComponent> loaded = vcl::LoadComponent(
        vcl::ParseTextForm(ComponentForm("  optMaxBufferSize = 1000\n  optThreads = 4\n"),
                           "Setup.dfm"),
        options);
    // A cast to a reference throws std::bad_cast on a wrong class, so no null check is needed.
    auto& loadedCreator = dynamic_cast<TAccessDSNCreator&>(*loaded);

    EXPECT_EQ(loadedCreator.GetMaxBufferSize(), 2048);
    EXPECT_EQ(loadedCreator.optThreads, 4);
    // Must be an ASSERT, because the lines below index the first message. At design time the value
    // is reset just the same, but without a notice.
    ASSERT_EQ(fake.messages.shown.size(), GetParam().notices);
    if (GetParam().notices) {
        EXPECT_EQ(fake.messages.shown[0].kind, ShownMessage::Kind::ShowMessage);
        EXPECT_EQ(fake.messages.shown[0].text, kNotice);
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, BufferSizeInAFile,
                         ::testing::Values(LoadCase{"RunningApplication", false, 1},
                                           LoadCase{"Designer", true, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

// A bad value for one of the component's properties stops the load with an error that
// names the file and the line, and leaves nothing behind.
struct BadValueCase {
    const char* label;
    // One whole property line with its indent but without a newline, which the test adds.
    const char* line;

    friend void PrintTo(const BadValueCase& c, std::ostream* os) { *os << c.label; }
};

class BadValueInAFile : public component_tests::ComponentTestWithParam<BadValueCase> {
protected:
    void SetUp() override { RegisterClasses(); }
};

TEST_P(BadValueInAFile, IsAnErrorAtItsLine) {
    const std::string text =
        ComponentForm(std::string("  DSNNameOrAlias = 'Sales'\n") + GetParam().line + "\n");
    vcl::TComponent owner(nullptr);

    try {
        vcl::LoadComponents(vcl::ParseTextForm(text, "Setup.dfm"), owner);
        FAIL() << "loaded";
    } catch (const vcl::EFilerError& error) {
        EXPECT_EQ(error.FileName(), "Setup.dfm");
        EXPECT_EQ(error.Place(), vcl::FormPlace::AtLine(3, 3)) << error.what();
    }
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_TRUE(fake.messages.shown.empty());
}

// Each case breaks one step: looking up a name, matching the kind of value or checking its range.
// 4294967296 is 2 to the power 32, which would turn into 0 if it were cut to 32 bits, and
// optMaxBuffer is the start of a real name, so a match on a prefix would wrongly accept it.
INSTANTIATE_TEST_SUITE_P(
    Values, BadValueInAFile,
    ::testing::Values(BadValueCase{"UnknownEnumerator", "  Action = ADD_USER_DSN"},
                      BadValueCase{"EnumeratorAsString", "  Action = 'ADD_DSN'"},
                      BadValueCase{"TextForAnInteger", "  optMaxBufferSize = 'big'"},
                      BadValueCase{"IntegerOutOfRange", "  optThreads = 4294967296"},
                      BadValueCase{"IntegerForABoolean", "  optExclusive = 1"},
                      BadValueCase{"BooleanForAString", "  optImplitCommitSync = True"},
                      BadValueCase{"UnknownProperty", "  optMaxBuffer = 4096"},
                      BadValueCase{"AboutGivenAnObject", "  About = Form1"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
