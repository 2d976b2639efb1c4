// The registry backend on unixODBC's real INI files, in a folder of the test's own.

#include <platform/Binding.h>

#include <odbcinst.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::ERegistryException;
using platform::RootKey;

// Reads in binary so that line ends arrive unchanged. A file that cannot be opened gives empty
// text, so the result does not tell a missing file from an empty one.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a new folder holding a driver named Access, a user DSN and a system DSN. The
// environment variables point unixODBC at that folder, so the machine's real configuration is not
// touched.
class IniRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // afterwards holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "dunmere-registry-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ::setenv("ODBCSYSINI", dir_.c_str(), 1);
        ::setenv("ODBCINI", (dir_ / "user.ini").c_str(), 1);
        std::ofstream(dir_ / "odbc.ini").close();  // unixODBC writes only into a system file that exists

        UWORD mode = ODBC_BOTH_DSN;
        // The config mode is shared by the whole process, so it is saved here and set again once
        // both DSNs are written.
        SQLGetConfigMode(&mode);
        ASSERT_TRUE(SQLWritePrivateProfileString("Access", "Driver", "/lib/libmdb.so", "ODBCINST.INI"));
        ASSERT_TRUE(SQLWritePrivateProfileString("Access", "FileExtns", "*.mdb", "ODBCINST.INI"));
        // The mode decides which file SQLWriteDSNToIni writes: user mode goes to user.ini, system
        // mode to odbc.ini. The driver entry is written first because both DSNs name it.
        SQLSetConfigMode(ODBC_USER_DSN);
        ASSERT_TRUE(SQLWriteDSNToIni("UserSales", "Access"));
        SQLSetConfigMode(ODBC_SYSTEM_DSN);
        ASSERT_TRUE(SQLWriteDSNToIni("SystemSales", "Access"));
        SQLSetConfigMode(mode);
    }

    void TearDown() override {
        // With an error code, remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Each call makes a separate accessor with no key open, so two calls in one test share nothing
    // but the files.
    std::unique_ptr<platform::TRegistry> Accessor(RootKey root) {
        auto registry = platform::Native().registry->Create();
        registry->SetRootKey(root);
        return registry;
    }

    // All three files in one string, for comparing before and after. The bars mark where one file
    // ends, so text that moved from one file to the next still shows as a difference.
    std::string Files() {
        return ReadFile(dir_ / "odbc.ini") + "|" + ReadFile(dir_ / "user.ini") + "|" +
               ReadFile(dir_ / "odbcinst.ini");
    }

    fs::path dir_;
};

struct PathCase {
    const char* label;
    RootKey root;
    const char* path;
    bool exists;
};

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class IniRegistryPaths : public IniRegistry, public ::testing::WithParamInterface<PathCase> {};

TEST_P(IniRegistryPaths, MapOnlyTheOdbcKeysOntoTheirFiles) {
    const PathCase& c = GetParam();
    const std::string before = Files();
    // False as the second argument forbids creating the key, so a missing one must give false
    // rather than a new section.
    EXPECT_EQ(Accessor(c.root)->OpenKey(c.path, false), c.exists);
    EXPECT_EQ(Accessor(c.root)->OpenKeyReadOnly(c.path), c.exists);
    EXPECT_EQ(Files(), before);  // opening creates nothing
}

INSTANTIATE_TEST_SUITE_P(
    Paths, IniRegistryPaths,
    ::testing::Values(
        PathCase{"DriverUnderLocalMachine", RootKey::LocalMachine,
                 "\\Software\\ODBC\\ODBCINST.INI\\Access\\", true},
        PathCase{"DriverInAnotherCase", RootKey::LocalMachine,
                 "\\software\\odbc\\odbcinst.ini\\access", true},
        PathCase{"DriverUnderCurrentUser", RootKey::CurrentUser,
                 "\\Software\\ODBC\\ODBCINST.INI\\Access\\", false},
        PathCase{"MissingDriver", RootKey::LocalMachine,
                 "\\Software\\ODBC\\ODBCINST.INI\\Missing\\", false},
        PathCase{"EmptyDriverName", RootKey::LocalMachine, "\\Software\\ODBC\\ODBCINST.INI\\\\",
                 false},
        PathCase{"SystemDsn", RootKey::LocalMachine, "\\Software\\ODBC\\ODBC.INI\\SystemSales\\",
                 true},
        PathCase{"UserDsnUnderLocalMachine", RootKey::LocalMachine,
                 "\\Software\\ODBC\\ODBC.INI\\UserSales\\", false},
        PathCase{"UserDsn", RootKey::CurrentUser, "\\Software\\ODBC\\ODBC.INI\\UserSales\\", true},
        PathCase{"SystemDsnUnderCurrentUser", RootKey::CurrentUser,
                 "\\Software\\ODBC\\ODBC.INI\\SystemSales\\", false},
        PathCase{"NoDsnName", RootKey::CurrentUser, "\\Software\\ODBC\\ODBC.INI\\", false},
        PathCase{"KeyBelowADsn", RootKey::CurrentUser,
                 "\\Software\\ODBC\\ODBC.INI\\UserSales\\Deeper\\", false},
        PathCase{"KeyOutsideOdbc", RootKey::CurrentUser, "\\Software\\Other\\ODBC.INI\\UserSales\\",
                 false},
        PathCase{"BracketedDsnName", RootKey::CurrentUser,
                 "\\Software\\ODBC\\ODBC.INI\\[UserSales]\\", false},
        PathCase{"LineBreakInDsnName", RootKey::CurrentUser,
                 "\\Software\\ODBC\\ODBC.INI\\User\nSales\\", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(IniRegistry, ReadingWhereThereAreNoFilesLeavesNone) {
    for (const char* name : {"odbc.ini", "user.ini", "odbcinst.ini"}) fs::remove(dir_ / name);
    EXPECT_FALSE(Accessor(RootKey::LocalMachine)->OpenKeyReadOnly("\\Software\\ODBC\\ODBCINST.INI\\Access\\"));
    EXPECT_FALSE(Accessor(RootKey::LocalMachine)->OpenKey("\\Software\\ODBC\\ODBC.INI\\SystemSales\\", false));
    EXPECT_FALSE(Accessor(RootKey::CurrentUser)->OpenKey("\\Software\\ODBC\\ODBC.INI\\UserSales\\", false));
    // Looks at the folder itself, because Files would give the same text for files that are
    // missing and files that were created empty.
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(IniRegistry, ReadsValuesAndGivesEmptyTextForWhatIsMissing) {
    auto registry = Accessor(RootKey::LocalMachine);
    EXPECT_EQ(registry->ReadString("Driver"), "");  // no key open
    ASSERT_TRUE(registry->OpenKeyReadOnly("\\Software\\ODBC\\ODBCINST.INI\\Access\\"));
    EXPECT_EQ(registry->ReadString("Driver"), "/lib/libmdb.so");
    // Value names are found in any letter case.
    EXPECT_EQ(registry->ReadString("driver"), "/lib/libmdb.so");
    EXPECT_EQ(registry->ReadString("UID"), "");
    registry->CloseKey();
    EXPECT_EQ(registry->ReadString("Driver"), "");
}

// Every read goes to the file: a value another process changed is seen at once, where
// unixODBC's own reads would answer from their cache for a while.
TEST_F(IniRegistry, ReadsWhatAnotherProcessJustWrote) {
    auto registry = Accessor(RootKey::LocalMachine);
    ASSERT_TRUE(registry->OpenKeyReadOnly("\\Software\\ODBC\\ODBCINST.INI\\Access\\"));
    ASSERT_EQ(registry->ReadString("Driver"), "/lib/libmdb.so");
    // The write has to come from another process: made in this one, it would go through the same
    // copy of unixODBC and its cache, and a stale read might stay hidden.
    pid_t pid = fork();
    if (pid == 0) {
        bool written = SQLWritePrivateProfileString("Access", "Driver", "/lib/other.so", "ODBCINST.INI");
        // Leaves at once, without exit handlers or destructors, so the child does not go on
        // running its copy of the test program.
        _exit(written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The same accessor with the key still open must see the new value; reopening is not needed.
    EXPECT_EQ(registry->ReadString("Driver"), "/lib/other.so");
}

TEST_F(IniRegistry, ReadsLongValuesWhole) {
    const std::string longValue(300, 'v');  // cutting to a field's capacity is the caller's business
    ASSERT_TRUE(SQLWritePrivateProfileString("Access", "DSN", longValue.c_str(), "ODBCINST.INI"));
    auto registry = Accessor(RootKey::LocalMachine);
    ASSERT_TRUE(registry->OpenKeyReadOnly("\\Software\\ODBC\\ODBCINST.INI\\Access\\"));
    EXPECT_EQ(registry->ReadString("DSN"), longValue);
}

TEST_F(IniRegistry, WritesIntoTheFileOfItsRootOnly) {
    auto registry = Accessor(RootKey::CurrentUser);
    // The key is opened for writing without permission to create it, which works because SetUp
    // made the DSN.
    ASSERT_TRUE(registry->OpenKey("\\Software\\ODBC\\ODBC.INI\\UserSales\\", false));
    registry->WriteString("SystemDB", "/data/secure.mdw");
    registry->CloseKey();

    EXPECT_NE(ReadFile(dir_ / "user.ini").find("SystemDB=/data/secure.mdw"), std::string::npos);
    EXPECT_EQ(ReadFile(dir_ / "odbc.ini").find("SystemDB"), std::string::npos);
    // The accessor keeps its root after CloseKey, so it can open the key again without another
    // SetRootKey.
    ASSERT_TRUE(registry->OpenKeyReadOnly("\\Software\\ODBC\\ODBC.INI\\UserSales\\"));
    EXPECT_EQ(registry->ReadString("SystemDB"), "/data/secure.mdw");
}

TEST_F(IniRegistry, PutsBackTheConfigModeItFound) {
    // User mode is chosen because the write below goes to the system file. A backend that switched
    // the mode and left it so would be noticed.
    SQLSetConfigMode(ODBC_USER_DSN);
    auto registry = Accessor(RootKey::LocalMachine);
    ASSERT_TRUE(registry->OpenKey("\\Software\\ODBC\\ODBC.INI\\SystemSales\\", false));
    registry->WriteString("SystemDB", "/x.mdw");
    // Starts at a value other than the expected one, so the check cannot pass unless
    // SQLGetConfigMode fills it in.
    UWORD mode = 0;
    SQLGetConfigMode(&mode);
    EXPECT_EQ(mode, ODBC_USER_DSN);
}

// The name and value are std::string rather than C strings, so that one of them can contain a NUL.
struct BadWrite {
    const char* name;
    std::string valueName;
    std::string value;
};

class IniRegistryBadWrites : public IniRegistry, public ::testing::WithParamInterface<BadWrite> {};

TEST_P(IniRegistryBadWrites, AreRefusedWithAnErrorAndWriteNothing) {
    auto registry = Accessor(RootKey::CurrentUser);
    // The key exists and is open for writing, so a refusal can only come from the name or the
    // value.
    ASSERT_TRUE(registry->OpenKey("\\Software\\ODBC\\ODBC.INI\\UserSales\\", false));
    const std::string before = Files();
    EXPECT_THROW(registry->WriteString(GetParam().valueName, GetParam().value), ERegistryException);
    // Compares all files, since a write that reported an error after changing something would
    // still do damage.
    EXPECT_EQ(Files(), before);
}

// In the two long cases, SystemDB= has 9 characters, the slash 1 and the filler 989, which makes
// 999. That fills one read of unixODBC, so the text after it would be read as a line of its own.
// The value with a NUL has an explicit length of 11: 6 characters, the NUL and 4 more.
INSTANTIATE_TEST_SUITE_P(
    Injection, IniRegistryBadWrites,
    ::testing::Values(
        BadWrite{"LineFeedInValue", "SystemDB", "/a.mdw\n[Evil]\nDriver=/tmp/evil.so"},
        BadWrite{"CarriageReturnInValue", "SystemDB", "/a.mdw\r"},
        BadWrite{"LineFeedInName", "System\nDB", "/a.mdw"},
        BadWrite{"NulInValue", "SystemDB", std::string("/a.mdw\0tail", 11)},
        BadWrite{"EqualsInName", "System=DB", "/a.mdw"}, BadWrite{"EmptyName", "", "/a.mdw"},
        // A line longer than unixODBC reads at once: the rest would open a section or
        // add a Driver key of its own.
        BadWrite{"LineThatWouldOpenASection", "SystemDB", "/" + std::string(989, 'w') + "[Evil]"},
        BadWrite{"LineThatWouldAddADriverKey", "SystemDB", "/" + std::string(989, 'w') + "Driver=/tmp/e.so"},
        BadWrite{"NameThatIsASection", "[Evil]", "1"}, BadWrite{"NameThatIsAComment", ";x", "1"},
        BadWrite{"NameThatIsACommentToo", "#x", "1"},
        BadWrite{"ValueWithBlanksUnixOdbcDrops", "SystemDB", " /a.mdw "},
        BadWrite{"NameWithBlanksUnixOdbcDrops", "SystemDB ", "/a.mdw"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniRegistry, WritingWithoutAnOpenKeyOrIntoAReadOnlyKeyIsAnError) {
    auto registry = Accessor(RootKey::CurrentUser);
    EXPECT_THROW(registry->WriteString("SystemDB", "/a.mdw"), ERegistryException);
    ASSERT_TRUE(registry->OpenKeyReadOnly("\\Software\\ODBC\\ODBC.INI\\UserSales\\"));
    // The read-only opening succeeded, so it is the kind of opening and not a missing key that
    // makes the write fail.
    EXPECT_THROW(registry->WriteString("SystemDB", "/a.mdw"), ERegistryException);
}

TEST_F(IniRegistry, AKeyRemovedWhileOpenIsNotWrittenBackToLife) {
    auto registry = Accessor(RootKey::CurrentUser);
    ASSERT_TRUE(registry->OpenKey("\\Software\\ODBC\\ODBC.INI\\UserSales\\", false));
    // User mode makes the removal act on user.ini, the file behind the key that is still open.
    SQLSetConfigMode(ODBC_USER_DSN);
    ASSERT_TRUE(SQLRemoveDSNFromIni("UserSales"));
    SQLSetConfigMode(ODBC_BOTH_DSN);
    // The accessor opened the key while it existed, so the write has to look for the section
    // again. Relying on the earlier opening would create the DSN anew with a single value.
    EXPECT_THROW(registry->WriteString("SystemDB", "/a.mdw"), ERegistryException);
    EXPECT_EQ(ReadFile(dir_ / "user.ini").find("UserSales"), std::string::npos);
    EXPECT_FALSE(Accessor(RootKey::CurrentUser)->OpenKey("\\Software\\ODBC\\ODBC.INI\\UserSales\\", false));
}

// unixODBC rewrites a whole file for every write and locks nothing: without the lock,
// writers in several processes at once lose each other's values.
// A failure of the files reaches the registry's caller with the system's errno as its code.
struct StoreFailureCase {
    const char* name;
    std::function<void(const fs::path& userFile)> arrange;  // while the key is open
    int error;
};
void PrintTo(const StoreFailureCase& c, std::ostream* out) { *out << c.name; }

class IniRegistryStoreFailures : public IniRegistry,
                                 public ::testing::WithParamInterface<StoreFailureCase> {};

TEST_P(IniRegistryStoreFailures, KeepTheSystemsErrorAsTheCode) {
    auto registry = Accessor(RootKey::CurrentUser);
    ASSERT_TRUE(registry->OpenKey("\\Software\\ODBC\\ODBC.INI\\UserSales\\", false));
    GetParam().arrange(dir_ / "user.ini");
    try {
        registry->WriteString("DBQ", "/data/sales.mdb");
        ADD_FAILURE() << "the write went through";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.code().value(), GetParam().error) << e.what();
        EXPECT_EQ(e.code().category(), std::generic_category()) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, IniRegistryStoreFailures,
                         ::testing::Values(StoreFailureCase{"LinkToAFileThatIsGone",
                                                            [](const fs::path& file) {
                                                                fs::remove(file);
                                                                fs::create_symlink(
                                                                    file.parent_path() / "gone" /
                                                                        "user.ini",
                                                                    file);
                                                            },
                                                            ENOENT},
                                           StoreFailureCase{"FolderInThePlaceOfTheFile",
                                                            [](const fs::path& file) {
                                                                fs::remove(file);
                                                                fs::create_directory(file);
                                                            },
                                                            EISDIR}),
                         [](const auto& info) { return std::string(info.param.name); });

// unixODBC rewrites a whole file for every write and locks nothing: without the lock,
// writers in several processes at once lose each other's values.
TEST_F(IniRegistry, WritersInSeveralProcessesAtOnceAllLand) {
    // Eight processes with 15 values each make 120 separate writes to one section of one file.
    constexpr int kWriters = 8;
    constexpr int kValuesEach = 15;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            for (int v = 0; v < kValuesEach; ++v) {
                try {
                    // A new accessor for each value, so every write goes through the whole course
                    // of opening and writing while the other processes do the same.
                    auto registry = Accessor(RootKey::LocalMachine);
                    if (!registry->OpenKey("\\Software\\ODBC\\ODBC.INI\\SystemSales\\", false)) ++failures;
                    // Process and value number make each name unique, so no writer replaces
                    // another's value and each missing name is a lost write.
                    registry->WriteString("W" + std::to_string(w) + "V" + std::to_string(v), "x");
                } catch (...) {
                    // Nothing may escape from the loop: an exception would carry the child back
                    // into its copy of the test runner. Failures are counted and reported through
                    // the exit code instead.
                    ++failures;
                }
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // An EXPECT, so that one failed child does not keep the loop from waiting for the others.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Read after all children have ended, so no write is still under way.
    const std::string file = ReadFile(dir_ / "odbc.ini");
    // The equals sign ends the name that is searched for; without it, W1V1 would also be found in
    // W1V10 and a loss could go unnoticed.
    for (int w = 0; w < kWriters; ++w)
        for (int v = 0; v < kValuesEach; ++v)
            EXPECT_NE(file.find("W" + std::to_string(w) + "V" + std::to_string(v) + "="), std::string::npos)
                << "lost W" << w << "V" << v;
}

}  // namespace
