// The path editors' file dialog: what it is shown with, and what confirming or cancelling does.

#include "DesignTestSupport.h"

#include <stdexcept>

namespace design_tests {
namespace {

using AccessDSNCreateUnit::TAccessDSNCreator;
using namespace platform::forms;
using platform::forms::testing::OpenDialogAnswer;

// One row drives a test body for one path property. The member pointers let the same code write
// and read whichever property the row names, so a property added to the table is covered without a
// new test.
struct PathEditor {
    const char* property;
    // Descriptions and patterns alternate, separated by "|": "MS Access Databases (*.mdb)" goes
    // with "*.mdb", then "Any File (*.*)" with "*.*".
    const char* filter;
    std::string (TAccessDSNCreator::*get)() const;
    void (TAccessDSNCreator::*set)(const std::string&);
};

const PathEditor kPathEditors[] = {
    {"DatabaseFile", "MS Access Databases (*.mdb)|*.mdb|Any File (*.*)|*.*|",
     &TAccessDSNCreator::GetDatabaseFile, &TAccessDSNCreator::SetDatabaseFile},
    {"WorkGroupFile", "MS Access Workgroup (*.mdw)|*.mdw|Any File (*.*)|*.*|",
     &TAccessDSNCreator::GetWorkGroupFile, &TAccessDSNCreator::SetWorkGroupFile},
};

TEST_F(DesignTest, TheDialogProposesTheCurrentTextWithTheExactFilterAndAddedOptions) {
    // Taken from a freshly built dialog, so the expectation follows the library's defaults instead
    // of repeating them.
    const TOpenOptions newDialog = TOpenDialog(nullptr).Options;
    // With no default options, an editor that replaced the set instead of adding to it would pass
    // unnoticed.
    ASSERT_NE(newDialog, TOpenOptions{}) << "the check below needs options already set";
    for (const PathEditor& p : kPathEditors) {
        // The last text has spaces at both ends, so an editor that trimmed its proposal would
        // fail.
        for (const std::string proposed : {"", "C:\\Data\\orders.mdb", " odd name .mdb "}) {
            SCOPED_TRACE(std::string(p.property) + " proposing '" + proposed + "'");
            TAccessDSNCreator creator(nullptr);
            (creator.*p.set)(proposed);
            // Emptied each round, so the count and index 0 below belong to this Edit alone.
            windows.openDialogs.clear();
            EditorFor({&creator}, p.property)->Edit();
            ASSERT_EQ(windows.openDialogs.size(), 1u);
            const auto& shown = windows.openDialogs[0];
            EXPECT_EQ(shown.fileName, proposed);
            EXPECT_EQ(shown.filter, p.filter);
            // "+" is a set union: the defaults must survive next to the two added options.
            EXPECT_EQ(shown.options, (newDialog + TOpenOptions{ofPathMustExist, ofFileMustExist}));
            EXPECT_EQ(shown.dialogOwner, &Application());
            // Nothing else is set.
            EXPECT_EQ(shown.title, "");
            EXPECT_EQ(shown.initialDir, "");
            EXPECT_EQ(shown.defaultExt, "");
            // Filter indexes count from 1, so this is the database or workgroup pattern, not "Any
            // File".
            EXPECT_EQ(shown.filterIndex, 1);
        }
    }
}

TEST_F(DesignTest, AConfirmedFileIsStoredWhateverItsExtensionAndCancelLeavesTheProperty) {
    const struct {
        const char* what;
        OpenDialogAnswer answer;
        // Whether the answer's file name is expected to end up in the property.
        bool stored;
    } answers[] = {
        {"a database", {true, "C:\\Data\\sales.mdb"}, true},
        {"any file", {true, "C:\\Data\\notes.txt"}, true},
        {"no extension", {true, "C:\\Data\\README"}, true},
        {"cancel with a file highlighted", {false, "C:\\Data\\other.mdb"}, false},
    };
    for (const PathEditor& p : kPathEditors) {
        for (const auto& a : answers) {
            SCOPED_TRACE(std::string(p.property) + ": " + a.what);
            TAccessDSNCreator creator(nullptr);
            (creator.*p.set)("C:\\Old\\before.mdb");
            windows.openDialogAnswer = a.answer;
            EditorFor({&creator}, p.property)->Edit();
            // With "notes.txt" confirmed the property must hold that path; with "other.mdb"
            // highlighted but cancelled it must still hold "before.mdb".
            EXPECT_EQ((creator.*p.get)(), a.stored ? a.answer.fileName : "C:\\Old\\before.mdb");
        }
    }
}

TEST_F(DesignTest, TheDialogIsFreedAlsoWhenShowingItFails) {
    for (const PathEditor& p : kPathEditors) {
        SCOPED_TRACE(p.property);
        TAccessDSNCreator creator(nullptr);
        // Thrown from inside the showing of the dialog, so Edit is left by an exception and not by
        // its normal return.
        windows.onOpenDialog = [](TOpenDialog&) { throw std::runtime_error("no dialog today"); };
        auto editor = EditorFor({&creator}, p.property);
        EXPECT_THROW(editor->Edit(), std::runtime_error);
        // The dialog is owned by the application object, so one left behind would be counted here.
        EXPECT_EQ(Application().ComponentCount(), 0);
        EXPECT_EQ((creator.*p.get)(), "");
    }
}

TEST_F(DesignTest, TheDialogLivesOnlyWhileItIsShown) {
    TAccessDSNCreator creator(nullptr);
    // No count can be -1, so the check also fails if the hook never runs.
    int ownedWhileShown = -1;
    windows.onOpenDialog = [&](TOpenDialog&) { ownedWhileShown = Application().ComponentCount(); };
    EditorFor({&creator}, "DatabaseFile")->Edit();
    EXPECT_EQ(ownedWhileShown, 1);
}

}  // namespace
}  // namespace design_tests
