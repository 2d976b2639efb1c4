// The three editors' attributes and values, and the string editor's storing through setters.

#include "DesignTestSupport.h"

#include <framework/designer/StringProperty.h>

namespace design_tests {
namespace {

using namespace platform::designer;
using AccessDSNCreateUnit::TAccessDSNCreator;

TEST_F(DesignTest, EachEditorOffersItsAttributesAndShowsItsValue) {
    TAccessDSNCreator creator(nullptr);
    // The two paths differ, so an editor that read the other path property would show the wrong
    // text.
    creator.SetDatabaseFile("C:\\Data\\orders.mdb");
    creator.SetWorkGroupFile("C:\\Data\\system.mdw");
    const struct {
        const char* property;
        const char* editor;
        // Compared as a whole set: an extra attribute fails the test just as a missing one does.
        TPropertyAttributes attributes;
        const char* value;
    } cases[] = {
        {"About", "TAboutProperty", {paDialog, paMultiSelect, paReadOnly}, "(about)"},
        {"DatabaseFile", "TDBPathProperty", {paDialog}, "C:\\Data\\orders.mdb"},
        {"WorkGroupFile", "TWGFilePathProperty", {paDialog}, "C:\\Data\\system.mdw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        auto editor = EditorFor({&creator}, c.property);
        // Stops here on null, because the lines below dereference the editor.
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetAttributes(), c.attributes);
        EXPECT_EQ(editor->GetValue(), c.value);
        // The editor reports the name of the property it was created for, not its own class name.
        EXPECT_EQ(editor->GetName(), c.property);
    }
}

TEST_F(DesignTest, AboutReadsTheSameWhateverTheComponentHolds) {
    TAccessDSNCreator creator(nullptr);
    creator.SetDSNNameOrAlias("");
    creator.SetDatabaseFile("");
    auto about = EditorFor({&creator}, "About");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->GetValue(), "(about)");
    // Read-only: typing over it is not offered, and a text handed to it changes nothing.
    about->SetValue("typed");
    EXPECT_EQ(about->GetValue(), "(about)");
    // SetValue must not reach the component either: its About pointer is still null.
    EXPECT_EQ(creator.About, nullptr);
}

// The outcome follows from the attributes: About carries paMultiSelect, while the two path editors
// have paDialog alone and are therefore not offered for two components.
TEST_F(DesignTest, OnlyAboutStaysOfferedForSeveralSelectedComponents) {
    TAccessDSNCreator first(nullptr);
    TAccessDSNCreator second(nullptr);
    EXPECT_NE(EditorFor({&first, &second}, "About"), nullptr);
    EXPECT_EQ(EditorFor({&first, &second}, "DatabaseFile"), nullptr);
    EXPECT_EQ(EditorFor({&first, &second}, "WorkGroupFile"), nullptr);
}

TEST_F(DesignTest, PathEditorsStoreATextThroughTheStringEditor) {
    TAccessDSNCreator creator(nullptr);
    const struct {
        const char* property;
        std::string (TAccessDSNCreator::*get)() const;
    } cases[] = {
        {"DatabaseFile", &TAccessDSNCreator::GetDatabaseFile},
        {"WorkGroupFile", &TAccessDSNCreator::GetWorkGroupFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        auto editor = EditorFor({&creator}, c.property);
        ASSERT_NE(editor, nullptr);
        // The text has a space and neither path filter's extension, so typing is shown to be as
        // unrestricted as picking a file.
        editor->SetValue("D:\\typed in.txt");
        EXPECT_EQ((creator.*c.get)(), "D:\\typed in.txt");
        // Read back through the editor as well, which must agree with what the component now
        // holds.
        EXPECT_EQ(editor->GetValue(), "D:\\typed in.txt");
    }
}

// A component whose setter keeps what it was given, to see that the string editor goes through
// the setter and not around it.
class TSetterProbe : public platform::vcl::TComponent {
public:
    using platform::vcl::TComponent::TComponent;
    std::string GetPath() const { return path_; }
    // The brackets mark a text that came through here: "x" is stored as "[x]", while a write
    // straight into the field would leave "x".
    void SetPath(const std::string& value) {
        path_ = "[" + value + "]";
        ++sets;
    }
    // Counts setter calls, so a value stored twice is noticed although the text might look right.
    int sets = 0;

private:
    std::string path_;
};

// Needs no designer: the class is registered here and the editor is built directly from the
// selected components and the property's description.
TEST(StringProperty, StoresIntoEverySelectedComponentThroughItsSetter) {
    const auto& cls = platform::vcl::RegisterClass<TSetterProbe>(
        "TSetterProbe", platform::vcl::PublishedProperties<TSetterProbe>().String(
                            "Path", &TSetterProbe::GetPath, &TSetterProbe::SetPath));
    TSetterProbe first(nullptr);
    TSetterProbe second(nullptr);
    TStringProperty editor({{&first, &second}, cls.FindProperty("Path")});
    // Precondition for the rest: an editor without this attribute would not be given two
    // components.
    EXPECT_TRUE(editor.GetAttributes().Contains(paMultiSelect));
    editor.SetValue("x");
    // Exactly one call each; the second component must not be skipped, nor the first written again
    // in its place.
    EXPECT_EQ(first.sets, 1);
    EXPECT_EQ(second.sets, 1);
    // The second component is checked by text too, since the value shown by the editor comes from
    // the first.
    EXPECT_EQ(second.GetPath(), "[x]");
    // The value column shows the first component's text, as its getter gives it.
    EXPECT_EQ(editor.GetValue(), "[x]");
}

}  // namespace
}  // namespace design_tests
