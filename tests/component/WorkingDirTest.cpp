#include "ComponentTestSupport.h"

namespace {

using namespace AccessDSNCreateUnit;
using component_tests::ComponentTest;
using component_tests::ComponentTestWithParam;
using component_tests::kArchiveDatabase;
using component_tests::kArchiveFolder;
using component_tests::kSalesDatabase;
using component_tests::kSalesFolder;

class WorkingDir : public component_tests::ComponentTest {};

// The DefaultDir value of the one request sent.
std::string SentDefaultDir(const platform::testing::RecordingInstaller& installer) {
    const std::string& list = installer.calls.at(0).attributes;
    // The zero character marks the start of a pair, so the key can't match inside a value. It is
    // built separately because a literal that began with it would turn into an empty string.
    const std::string key = std::string(1, '\0') + "DefaultDir=";
    const std::size_t start = list.find(key);
    if (start == std::string::npos) return "<no DefaultDir pair>";
    const std::size_t value = start + key.size();
    // If no zero character follows, find returns npos and the length is still huge; substr then
    // stops at the end of the list.
    return list.substr(value, list.find('\0', value) - value);
}

class WorkingDirOnEveryAction : public ComponentTestWithParam<TDSNExecuteAction> {};

// Derived before the dispatch, so remove actions derive it too.
TEST_P(WorkingDirOnEveryAction, IsDerivedFromTheDatabaseFilesFolder) {
    creator.SetAction(GetParam());
    creator.SetDatabaseFile(kSalesDatabase);

    // The result is ignored, since only the derived folder matters here.
    creator.Execute();

    EXPECT_EQ(creator.GetWorkingDir(), kSalesFolder);
}

INSTANTIATE_TEST_SUITE_P(EveryAction, WorkingDirOnEveryAction,
                         ::testing::Values(ADD_DSN, CONFIG_DSN, REMOVE_DSN, ADD_SYS_DSN,
                                           CONFIG_SYS_DSN, REMOVE_SYS_DSN, REMOVE_DEFAULT_DSN),
                         [](const auto& info) {
                             return component_tests::EnumeratorName(info.param);
                         });

TEST_F(WorkingDir, ASetWorkingDirIsSentUnchanged) {
    creator.SetDatabaseFile(kSalesDatabase);
    creator.SetWorkingDir(kArchiveFolder);

    ASSERT_TRUE(creator.Execute());

    EXPECT_EQ(SentDefaultDir(fake.installer), kArchiveFolder);
    EXPECT_EQ(creator.GetWorkingDir(), kArchiveFolder);
}

TEST_F(WorkingDir, TheDerivedFolderStaysWhenTheDatabaseFileMoves) {
    creator.SetDatabaseFile(kSalesDatabase);
    ASSERT_TRUE(creator.Execute());

    creator.SetDatabaseFile(kArchiveDatabase);
    ASSERT_TRUE(creator.Execute());

    ASSERT_EQ(fake.installer.calls.size(), 2u);
    // SentDefaultDir reads the first call, so the earlier one is dropped to make it look at the
    // second.
    fake.installer.calls.erase(fake.installer.calls.begin());
    EXPECT_EQ(SentDefaultDir(fake.installer), kSalesFolder);
    EXPECT_EQ(creator.GetWorkingDir(), kSalesFolder);
}

TEST_F(WorkingDir, AFileNameWithoutAFolderSendsAnEmptyDefaultDir) {
    creator.SetDatabaseFile("orders.mdb");

    ASSERT_TRUE(creator.Execute());

    EXPECT_EQ(SentDefaultDir(fake.installer), "");
    EXPECT_EQ(creator.GetWorkingDir(), "");
}

TEST_F(WorkingDir, AnAddStoppedByTheNameCheckStillDerivesTheFolder) {
    creator.SetDSNNameOrAlias("");
    creator.SetDatabaseFile(kSalesDatabase);

    EXPECT_FALSE(creator.Execute());

    // The name check stops the request before the installer is called, yet the folder has already
    // been stored.
    EXPECT_TRUE(fake.installer.calls.empty());
    EXPECT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_EQ(creator.GetWorkingDir(), kSalesFolder);
}

}  // namespace
