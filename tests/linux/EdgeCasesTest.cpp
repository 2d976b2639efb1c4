// The setup library's and the registration's rules at their edges, on real unixODBC: the
// longest line and one more, the largest file and one byte more, a Driver in another case,
// a key given twice, a relative path that does name a file.

#include "AccessDsnLists.h"
#include "UnixOdbcSandbox.h"

#include <AccessDriverRegistration.h>

#include <odbcinst.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace linuxtest {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool AnyErrorHolds(const std::string& words) {
    std::vector<PostedError> errors = InstallerErrors();
    return std::any_of(errors.begin(), errors.end(), [&](const PostedError& e) {
        return e.message.find(words) != std::string::npos;
    });
}

using SetupEdgeTest = UnixOdbcSandboxTest;

// A configure keeps what a person wrote around a value ("Description = ..."): the line it
// rewrites may be as long as unixODBC reads at once, 999 characters, and not one more.
TEST_F(SetupEdgeTest, AConfiguredLineMayTakeTheLongestReadAndNotOneCharacterMore) {
    const std::string head = "Description = ";
    WriteFile(Sandbox().UserDsnFile(),
              std::string("[Hand]\nDriver=") + kAccessDriver + "\n" + head + "old\n");
    const std::string longest(999 - head.size(), 'd');

    ASSERT_TRUE(ConfigDataSource(ODBC_CONFIG_DSN, kAccessDriver,
                                 AttributeList({"DSN=Hand", "Description=" + longest})))
        << FirstInstallerMessage();
    EXPECT_EQ(Value(DsnStore::User, "Hand", "Description"), longest);
    const IniSnapshot before = Snapshot(Sandbox());

    EXPECT_FALSE(ConfigDataSource(ODBC_CONFIG_DSN, kAccessDriver,
                                  AttributeList({"DSN=Hand", "Description=" + longest + "d"})));
    EXPECT_TRUE(AnyErrorHolds("longer than the 999 characters")) << FirstInstallerMessage();
    EXPECT_EQ(Snapshot(Sandbox()), before);
}

// A DSN file of exactly 32 MiB is read and changed; one byte more is refused, unchanged.
TEST_F(SetupEdgeTest, ADsnFileOfThirtyTwoMebibytesIsTakenAndOneByteMoreRefused) {
    constexpr std::size_t kLimit = 32u * 1024 * 1024;
    std::string text = std::string("[Pad]\nDriver=") + kAccessDriver + "\n";
    const std::string comment = "; " + std::string(97, 'c') + "\n";  // 100 bytes
    while (text.size() + comment.size() <= kLimit) text += comment;
    text += std::string(kLimit - text.size() - 1, ';') + "\n";
    ASSERT_EQ(text.size(), kLimit);
    const std::string add = AttributeList({"DSN=Fresh", "DBQ=/data/f.mdb"});

    WriteFile(Sandbox().UserDsnFile(), text);
    EXPECT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver, add)) << FirstInstallerMessage();
    EXPECT_TRUE(HasSection(DsnStore::User, "Fresh"));

    WriteFile(Sandbox().UserDsnFile(), text + ";");
    EXPECT_FALSE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver, add));
    EXPECT_TRUE(AnyErrorHolds("larger than 32 MiB")) << FirstInstallerMessage();
    EXPECT_EQ(FileBytes(Sandbox().UserDsnFile()), text + ";");
}

// unixODBC compares names without regard to case: a DSN that a person wrote with the driver's
// description in another case is the driver's own, to configure and to remove.
TEST_F(SetupEdgeTest, ADsnWhoseDriverDiffersInCaseIsTheDriversOwn) {
    std::string upper = kAccessDriver;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    WriteFile(Sandbox().UserDsnFile(), "[Hand]\nDriver=" + upper + "\nDBQ=/data/h.mdb\n");

    ASSERT_TRUE(
        ConfigDataSource(ODBC_CONFIG_DSN, kAccessDriver, AttributeList({"DSN=Hand", "ReadOnly=1"})))
        << FirstInstallerMessage();
    EXPECT_EQ(Value(DsnStore::User, "Hand", "ReadOnly"), "1");
    ASSERT_TRUE(ConfigDataSource(ODBC_REMOVE_DSN, kAccessDriver, AttributeList({"DSN=Hand"})))
        << FirstInstallerMessage();
    EXPECT_FALSE(HasSection(DsnStore::User, "Hand"));
}

// A list that repeats a pair: the first DSN= names the DSN (a later one is not written), and a
// key given twice keeps the value given last, in an add and in a configure alike.
TEST_F(SetupEdgeTest, TheFirstDsnPairNamesTheDsnAndARepeatedKeyKeepsItsLastValue) {
    ASSERT_TRUE(ConfigDataSource(
        ODBC_ADD_DSN, kAccessDriver,
        AttributeList({"DSN=First", "Description=one", "DSN=Second", "DBQ=/data/one.mdb",
                       "Description=two", "dbq=/data/two.mdb"})))
        << FirstInstallerMessage();

    EXPECT_EQ(Sections(DsnStore::User), std::vector<std::string>{"First"});
    EXPECT_EQ(Value(DsnStore::User, "First", "DSN"), std::nullopt);
    EXPECT_EQ(Value(DsnStore::User, "First", "Description"), "two");
    EXPECT_EQ(Value(DsnStore::User, "First", "DBQ"), "/data/two.mdb");
    EXPECT_EQ(Value(DsnStore::User, "First", "Database"), "/data/two.mdb");

    ASSERT_TRUE(
        ConfigDataSource(ODBC_CONFIG_DSN, kAccessDriver,
                         AttributeList({"DSN=First", "Threads=1", "DSN=Second", "THREADS=2"})))
        << FirstInstallerMessage();
    EXPECT_EQ(Sections(DsnStore::User), std::vector<std::string>{"First"});
    EXPECT_EQ(Value(DsnStore::User, "First", "Threads"), "2");
}

// A stored value that another program wrote is shown in the installer's message with every
// control character replaced, the unit separator and DEL too.
TEST_F(SetupEdgeTest, AMessageShowingAStoredDriverReplacesTheLastControlCharacterAndDel) {
    WriteFile(Sandbox().UserDsnFile(), "[Other]\nDriver=Other\x1F\x7F driver\n");

    EXPECT_FALSE(ConfigDataSource(ODBC_REMOVE_DSN, kAccessDriver, AttributeList({"DSN=Other"})));

    EXPECT_TRUE(AnyErrorHolds("Other?? driver")) << FirstInstallerMessage();
    for (const PostedError& error : InstallerErrors())
        EXPECT_EQ(error.message.find_first_of("\x1F\x7F"), std::string::npos) << error.message;
    EXPECT_TRUE(HasSection(DsnStore::User, "Other"));
}

// The registration names its libraries by absolute paths, even where a relative one names a
// file from the current folder: unixODBC loads them from any program's folder.
TEST(RegistrationEdgeTest, ARelativeLibraryPathIsRefusedEvenWhereItNamesAFile) {
    UnixOdbcSandbox sandbox;
    const fs::path setup = AccessSetupLibrary();
    const fs::path driver = MdbToolsDriver();
    const fs::path kept = fs::current_path();
    struct Case {
        const char* what;
        fs::path folder;
        drivers::access::AccessDriverPaths paths;
    };
    const Case cases[] = {
        {"setup", setup.parent_path(), {driver.string(), setup.filename().string()}},
        {"driver", driver.parent_path(), {driver.filename().string(), setup.string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::current_path(c.folder);
        ASSERT_TRUE(fs::is_regular_file(c.paths.driver) && fs::is_regular_file(c.paths.setup));
        std::string error;

        EXPECT_FALSE(drivers::access::InstallAccessDriver(c.paths, error));
        fs::current_path(kept);

        EXPECT_NE(error.find("is not absolute"), std::string::npos) << error;
        EXPECT_EQ(Snapshot(sandbox), IniSnapshot{});
    }
}

// A usage count of 0 counts no installation: a registration installed anew counts 1; a count
// that other installers raised stays.
// Another's registration is counted up as unixODBC's installer counts: a count of 0 (or none)
// is one, and one more is two.
TEST(RegistrationEdgeTest, AUsageCountOfZeroCountsAsOneAndEveryCountGoesUpByOne) {
    // One sandbox for the process: unixODBC keeps the driver file's place once it has read it.
    UnixOdbcSandbox sandbox;
    for (const auto& [found, kept] :
         {std::pair{"0", "2"}, std::pair{"1", "2"}, std::pair{"3", "4"}}) {
        SCOPED_TRACE(found);
        WriteFile(sandbox.DriverFile(), std::string("[") + kAccessDriver + "]\nDriver=" +
                                            MdbToolsDriver() + "\nUsageCount=" + found + "\n");
        std::string error;

        ASSERT_TRUE(
            drivers::access::InstallAccessDriver({MdbToolsDriver(), AccessSetupLibrary()}, error))
            << error;

        EXPECT_EQ(DriverValue(kAccessDriver, "UsageCount"), kept);
    }
}

}  // namespace
}  // namespace linuxtest
