// The DSN files among other users and other writers: what another user put at the lock
// file's name is never trusted, a dead writer's lock blocks no one who may write the file,
// a live writer's lock is waited for and never broken, what the file carries besides its
// text stays, and where a rename cannot keep the file as it is, it is rewritten in place
// through a journal that the next writer or reader finishes. Other users are played by a
// root test process as nobody (65534).

#include "UnixOdbcSandbox.h"

#include <platform/linux/IniFileStore.h>
#include <platform/linux/IniJournal.h>

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <thread>

namespace linuxtest {
namespace {

namespace fs = std::filesystem;
namespace ini = platform::unixodbc;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

std::string DsnFileOf(int count) {
    std::string text = "; shared DSNs\n";
    for (int i = 0; i < count; ++i)
        text += "\n[Old" + std::to_string(i) + "]\nDriver = " + kAccessDriver +
                "\nDatabase = /data/old" + std::to_string(i) + ".mdb\n";
    return text;
}

// The file with those bytes and mode, and that owner (-1: the test's own).
void WriteFile(const fs::path& path, const std::string& bytes, mode_t mode,
               uid_t uid = static_cast<uid_t>(-1), gid_t gid = static_cast<gid_t>(-1)) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    ASSERT_EQ(chown(path.c_str(), uid, gid), 0);
}

struct stat StatOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}

// A folder of that mode and owner in the sandbox, reachable by every user.
fs::path Folder(const UnixOdbcSandbox& sandbox, const std::string& name, mode_t mode, uid_t uid = 0,
                gid_t gid = 0) {
    chmod(sandbox.Dir().c_str(), 0755);
    fs::path dir = sandbox.Dir() / name;
    fs::create_directory(dir);
    chown(dir.c_str(), uid, gid);
    chmod(dir.c_str(), mode);
    return dir;
}

// Adds the section [name] through the store.
bool AddSection(const fs::path& file, const std::string& name, std::string& error,
                const ini::IniUpdateOptions& options = {}) {
    try {
        return ini::UpdateIniFile(
            file.string(),
            [&](ini::IniDocument& document) {
                document.ReplaceSection(name,
                                        {{"Driver", kAccessDriver}, {"Database", "/data/new.mdb"}});
                return true;
            },
            options);
    } catch (const ini::IniStoreError& e) {
        error = e.what() + std::string(" [errno ") + std::to_string(e.code().value()) + "]";
        return false;
    }
}

std::set<std::string> SectionsIn(const fs::path& file) {
    std::optional<ini::IniDocument> document = ini::ReadIniFile(file.string());
    std::set<std::string> names;
    if (document)
        for (const std::string& name : document->Sections()) names.insert(name);
    return names;
}

bool HasAllOld(const std::set<std::string>& sections, int count) {
    for (int i = 0; i < count; ++i)
        if (!sections.count("Old" + std::to_string(i))) return false;
    return true;
}

void BecomeNobody() {
    (void)!setgroups(0, nullptr);
    (void)!setresgid(kNogroup, kNogroup, kNogroup);
    (void)!setresuid(kNobody, kNobody, kNobody);
}

// work, as nobody, in a child process: whether it said yes, and its text.
ChildResult AsNobody(const std::function<bool(std::string&)>& work) {
    return InChild([&](std::string& text) {
        BecomeNobody();
        if (geteuid() != kNobody) return text = "could not become nobody", false;
        return work(text);
    });
}

using IniFileSharing = UnixOdbcSandboxTest;

// Playing root and another user (nobody) takes root.
#define NEEDS_ROOT() \
    if (geteuid() != 0) GTEST_SKIP() << "playing root and another user needs root"

// --- what another user put at the lock's name ---

struct PlantCase {
    const char* name;
    // Puts something at lock, where victim is a file of the planter's.
    std::function<void(const fs::path& lock, const fs::path& victim)> plant;
};
void PrintTo(const PlantCase& c, std::ostream* out) { *out << c.name; }

class PlantedLock : public IniFileSharing, public ::testing::WithParamInterface<PlantCase> {};

// Root's file in a folder everyone may write (sticky, as /tmp): whatever nobody put at the
// lock's name, root's write lands with root's owner and mode, nothing of the planter's is
// written, and nothing hangs.
TEST_P(PlantedLock, ChangesNeitherTheOwnerNorThePlantersFile) {
    NEEDS_ROOT();
    fs::path shared = Folder(Sandbox(), "shared", 01777);
    fs::path file = shared / "odbc.ini";
    WriteFile(file, DsnFileOf(3), 0600);
    fs::path victim = shared / "planter.txt";
    WriteFile(victim, "the planter's own\n", 0666, kNobody, kNogroup);
    fs::path lock = ini::IniLockFileOf(file.string());
    ChildResult planted = AsNobody([&](std::string&) {
        GetParam().plant(lock, victim);
        return true;
    });
    ASSERT_TRUE(planted.yes);
    if (!fs::exists(fs::symlink_status(lock))) GetParam().plant(lock, victim);  // as root
    ASSERT_TRUE(fs::exists(fs::symlink_status(lock)));

    std::string error;
    ini::IniUpdateOptions options;
    options.lock.limit = std::chrono::milliseconds(3000);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(AddSection(file, "Fresh", error, options)) << error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));

    struct stat st = StatOf(file);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_nlink, 1u);
    std::set<std::string> sections = SectionsIn(file);
    EXPECT_TRUE(sections.count("Fresh"));
    EXPECT_TRUE(HasAllOld(sections, 3));
    EXPECT_EQ(FileBytes(victim), "the planter's own\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(lock)));
}

INSTANTIATE_TEST_SUITE_P(
    Plants, PlantedLock,
    ::testing::Values(
        PlantCase{"FileOfAnotherUser",
                  [](const fs::path& lock, const fs::path&) {
                      std::ofstream(lock) << "";
                      chmod(lock.c_str(), 0666);
                  }},
        PlantCase{"SymbolicLink", [](const fs::path& lock,
                                     const fs::path& victim) { fs::create_symlink(victim, lock); }},
        // Made as root where nobody may not (protected hard links): the same name, the same file.
        PlantCase{"HardLink",
                  [](const fs::path& lock, const fs::path& victim) {
                      std::error_code ec;
                      fs::create_hard_link(victim, lock, ec);
                  }},
        PlantCase{"Fifo",
                  [](const fs::path& lock, const fs::path&) { mkfifo(lock.c_str(), 0666); }},
        PlantCase{"FileWithText", [](const fs::path& lock,
                                     const fs::path&) { std::ofstream(lock) << "[Planted]\n"; }}),
    [](const auto& info) { return std::string(info.param.name); });

// A lock file that the writer may not remove (root's, in a sticky folder, for nobody's file)
// and that no one holds: the failure says what to remove, and the file stays.
TEST_F(IniFileSharing, ALockTheWriterMayNotRemoveIsNamedWithWhatToDo) {
    NEEDS_ROOT();
    fs::path shared = Folder(Sandbox(), "shared", 01777);
    fs::path file = shared / "odbc.ini";
    WriteFile(file, DsnFileOf(3), 0644, kNobody, kNogroup);
    fs::path lock = ini::IniLockFileOf(file.string());
    WriteFile(lock, "", 0644);

    ChildResult result =
        AsNobody([&](std::string& text) { return AddSection(file, "Fresh", text); });
    EXPECT_FALSE(result.yes);
    EXPECT_NE(
        result.text.find(lock.string() + " is a file of user 0, which this user may not remove"),
        std::string::npos)
        << result.text;
    EXPECT_NE(result.text.find("remove it, then try again"), std::string::npos) << result.text;
    EXPECT_EQ(FileBytes(file), DsnFileOf(3));
}

// --- a dead writer's lock ---

struct LeftoverCase {
    const char* name;
    mode_t mode;
    uid_t owner;
};
void PrintTo(const LeftoverCase& c, std::ostream* out) { *out << c.name; }

class DeadWritersLock : public IniFileSharing,
                        public ::testing::WithParamInterface<LeftoverCase> {};

// In a folder of nobody's, nobody's next write gets past what a dead writer left: a 0444
// lock (one killed writing a 0444 file) or root's own (a root writer killed there).
TEST_P(DeadWritersLock, BlocksNoOneWhoMayWriteTheFile) {
    NEEDS_ROOT();
    fs::path home = Folder(Sandbox(), "nobodys", 0755, kNobody, kNogroup);
    fs::path file = home / "odbc.ini";
    WriteFile(file, DsnFileOf(3), 0644, kNobody, kNogroup);
    fs::path lock = ini::IniLockFileOf(file.string());
    WriteFile(lock, DsnFileOf(9) + "[Half]\nDriver = /tmp/ha", GetParam().mode, GetParam().owner,
              GetParam().owner);

    ChildResult result =
        AsNobody([&](std::string& text) { return AddSection(file, "Fresh", text); });
    ASSERT_TRUE(result.yes) << result.text;
    std::set<std::string> sections = SectionsIn(file);
    EXPECT_TRUE(sections.count("Fresh"));
    EXPECT_FALSE(sections.count("Half"));
    EXPECT_FALSE(sections.count("Old8"));
    EXPECT_EQ(StatOf(file).st_uid, kNobody);
    EXPECT_FALSE(fs::exists(lock));
}

INSTANTIATE_TEST_SUITE_P(Leftovers, DeadWritersLock,
                         ::testing::Values(LeftoverCase{"ReadOnly", 0444, kNobody},
                                           LeftoverCase{"Roots", 0600, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a live writer's lock ---

// A process that holds the lock as a writer does, until it is killed.
pid_t HoldLock(const fs::path& lock) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        flock(fd, LOCK_EX);
        (void)!write(ready[1], "x", 1);
        while (true) pause();
    }
    char byte;
    close(ready[1]);
    (void)!read(ready[0], &byte, 1);
    close(ready[0]);
    return pid;
}

TEST_F(IniFileSharing, ALiveWritersLockIsWaitedForSaidAndNeverBroken) {
    fs::path file = Sandbox().UserDsnFile();
    WriteFile(file, DsnFileOf(3), 0644);
    fs::path lock = ini::IniLockFileOf(file.string());
    pid_t holder = HoldLock(lock);
    ASSERT_GT(holder, 0);

    std::vector<std::string> said;
    ini::IniUpdateOptions options;
    options.lock.limit = std::chrono::milliseconds(1500);
    options.lock.notice = std::chrono::milliseconds(300);
    options.lock.say = [&](const std::string& line) { said.push_back(line); };
    std::string error;
    EXPECT_FALSE(AddSection(file, "Fresh", error, options));
    EXPECT_NE(error.find("its lock " + lock.string() + " is held since "), std::string::npos)
        << error;
    EXPECT_NE(error.find("by process " + std::to_string(holder)), std::string::npos) << error;
    EXPECT_NE(error.find("[errno " + std::to_string(EWOULDBLOCK) + "]"), std::string::npos)
        << error;
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("waiting for the lock on " + file.string() + ", held since ", 0), 0u)
        << said[0];
    EXPECT_TRUE(fs::exists(lock)) << "a live writer's lock was removed";
    EXPECT_EQ(FileBytes(file), DsnFileOf(3));

    // A writer that lets go within the limit: the waiting one goes on.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
    });
    said.clear();
    options.lock.limit = std::chrono::milliseconds(5000);
    EXPECT_TRUE(AddSection(file, "Fresh", error, options)) << error;
    release.join();
    EXPECT_EQ(said.size(), 1u);
    EXPECT_TRUE(SectionsIn(file).count("Fresh"));
    EXPECT_FALSE(fs::exists(lock));
}

// While the new text is made, the lock file is this writer's own, empty and 0600: no one else
// can have opened it to read what goes into it.
TEST_F(IniFileSharing, TheLockFileIsTheWritersOwnAndClosedBeforeTheText) {
    NEEDS_ROOT();
    fs::path folder = Folder(Sandbox(), "setgid", 02775, 0, kNogroup);
    fs::path file = folder / "odbc.ini";
    WriteFile(file, DsnFileOf(2), 0644, 0, 0);
    fs::path lock = ini::IniLockFileOf(file.string());
    struct stat during {};
    ASSERT_TRUE(ini::UpdateIniFile(file.string(), [&](ini::IniDocument& document) {
        EXPECT_EQ(lstat(lock.c_str(), &during), 0);
        document.ReplaceSection("Fresh", {{"Driver", kAccessDriver}});
        return true;
    }));
    EXPECT_TRUE(S_ISREG(during.st_mode));
    EXPECT_EQ(during.st_mode & 07777, 0600u);
    EXPECT_EQ(during.st_size, 0);
    EXPECT_EQ(during.st_uid, geteuid());
    // The setgid folder gave the lock file its group; the file keeps its own.
    struct stat after = StatOf(file);
    EXPECT_EQ(after.st_gid, 0u);
    EXPECT_EQ(after.st_mode & 07777, 0644u);
}

// --- what the file carries besides its text ---

TEST_F(IniFileSharing, AnAclEntryAndExtendedAttributesStayAndGroupBitsAreNotWidened) {
    NEEDS_ROOT();
    fs::path file = Sandbox().UserDsnFile();
    for (const fs::path& dir : {Sandbox().Dir(), Sandbox().Dir() / "home"})
        chmod(dir.c_str(), 0755);
    WriteFile(file, DsnFileOf(2), 0600);
    acl_t acl = acl_from_text("u::rw-,u:65534:r--,g::---,m::r--,o::---");
    ASSERT_NE(acl, nullptr);
    int set = acl_set_file(file.c_str(), ACL_TYPE_ACCESS, acl);
    acl_free(acl);
    if (set != 0 && errno == ENOTSUP) GTEST_SKIP() << "the file system keeps no ACLs";
    ASSERT_EQ(set, 0);
    if (setxattr(file.c_str(), "user.origin", "by hand", 7, 0) != 0 && errno == ENOTSUP)
        GTEST_SKIP() << "the file system keeps no user attributes";
    const mode_t mode = StatOf(file).st_mode & 07777;

    std::string error;
    ASSERT_TRUE(AddSection(file, "Fresh", error)) << error;

    EXPECT_EQ(StatOf(file).st_mode & 07777, mode);
    acl_t now = acl_get_file(file.c_str(), ACL_TYPE_ACCESS);
    ASSERT_NE(now, nullptr);
    char* text = acl_to_any_text(now, nullptr, ',', TEXT_NUMERIC_IDS);
    EXPECT_STREQ(text, "user::rw-,user:65534:r--,group::---,mask::r--,other::---");
    acl_free(text);
    acl_free(now);
    char value[32] = {};
    EXPECT_EQ(getxattr(file.c_str(), "user.origin", value, sizeof value), 7);
    EXPECT_STREQ(value, "by hand");
    // nobody reads it through the ACL, as before.
    ChildResult read = AsNobody(
        [&](std::string& text) { return text = FileBytes(file).value_or(""), !text.empty(); });
    EXPECT_TRUE(read.yes);
    EXPECT_TRUE(SectionsIn(file).count("Fresh"));
}

// --- where the file is rewritten in place ---

TEST_F(IniFileSharing, AHardLinkedFileKeepsItsLinks) {
    fs::path file = Sandbox().UserDsnFile();
    WriteFile(file, DsnFileOf(2), 0644);
    fs::path other = Sandbox().Dir() / "odbc.ini.other-name";
    fs::create_hard_link(file, other);
    const ino_t inode = StatOf(file).st_ino;

    std::string error;
    ASSERT_TRUE(AddSection(file, "Fresh", error)) << error;
    EXPECT_EQ(StatOf(file).st_ino, inode);
    EXPECT_EQ(StatOf(file).st_nlink, 2u);
    EXPECT_EQ(FileBytes(other), FileBytes(file));
    EXPECT_TRUE(SectionsIn(other).count("Fresh"));
    EXPECT_FALSE(fs::exists(ini::IniLockFileOf(file.string())));
}

// root's group-writable file, in a folder of nobody's or in root's own that nobody may not
// write: nobody cannot give a new file root as its owner, nor make one in root's folder, so
// the file is written in place, as unixODBC would write it, and stays root's.
TEST_F(IniFileSharing, AFileANewOneCouldNotReplaceIsWrittenInPlace) {
    NEEDS_ROOT();
    for (const auto& [name, owner] :
         {std::pair{"nobodys", kNobody}, std::pair{"roots", uid_t{0}}}) {
        fs::path folder = Folder(Sandbox(), name, 0755, owner, owner);
        fs::path file = folder / "odbc.ini";
        WriteFile(file, DsnFileOf(2), 0664, 0, kNogroup);
        const ino_t inode = StatOf(file).st_ino;

        ChildResult result =
            AsNobody([&](std::string& text) { return AddSection(file, "Fresh", text); });
        ASSERT_TRUE(result.yes) << name << ": " << result.text;
        struct stat st = StatOf(file);
        EXPECT_EQ(st.st_ino, inode) << name;
        EXPECT_EQ(st.st_uid, 0u) << name;
        EXPECT_EQ(st.st_gid, kNogroup) << name;
        EXPECT_EQ(st.st_mode & 07777, 0664u) << name;
        std::set<std::string> sections = SectionsIn(file);
        EXPECT_TRUE(sections.count("Fresh") && HasAllOld(sections, 2)) << name;
        EXPECT_EQ(FileBytes(file).value_or("").find("dunmere-journal"), std::string::npos) << name;
        EXPECT_FALSE(fs::exists(ini::IniLockFileOf(file.string()))) << name;
    }
}

// Where no lock file can be made (root's folder), the lock is a flock on the file itself:
// writers at the same moment all land, and one killed in the middle loses nothing.
TEST_F(IniFileSharing, WritersOfAFileInAFolderTheyMayNotWriteLockTheFileItself) {
    NEEDS_ROOT();
    constexpr int kWriters = 8;
    fs::path folder = Folder(Sandbox(), "roots", 0755);
    fs::path file = folder / "odbc.ini";
    WriteFile(file, DsnFileOf(40), 0666, 0, 0);
    std::vector<pid_t> writers;
    for (int i = 0; i < kWriters; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            BecomeNobody();
            std::string error;
            _exit(AddSection(file, "Parallel" + std::to_string(i), error) ? 0 : 1);
        }
        writers.push_back(pid);
    }
    for (pid_t pid : writers) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> sections = SectionsIn(file);
    for (int i = 0; i < kWriters; ++i)
        EXPECT_TRUE(sections.count("Parallel" + std::to_string(i))) << i;

    std::mt19937 random(5);
    std::uniform_int_distribution<int> delay(0, 6000);
    int killedWhileWriting = 0;
    for (int trial = 0; trial < 40; ++trial) {
        pid_t pid = fork();
        if (pid == 0) {
            BecomeNobody();
            std::string ignored;
            for (int i = 0;; ++i)
                AddSection(file, "K" + std::to_string(trial) + "_" + std::to_string(i), ignored);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (FileBytes(file).value_or("").find(";dunmere-journal begin") != std::string::npos)
            ++killedWhileWriting;
        sections = SectionsIn(file);
        ASSERT_TRUE(HasAllOld(sections, 40)) << "after kill " << trial;
        ASSERT_TRUE(sections.count("Parallel0")) << "after kill " << trial;
    }
    // The kills found writers in the middle of their in-place writes, not only between them.
    EXPECT_GT(killedWhileWriting, 0);
    struct stat st = StatOf(file);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_FALSE(fs::exists(ini::IniLockFileOf(file.string())));
}

// A 0444 file is refused as unixODBC refuses it (root writes it, as unixODBC's programs do).
TEST_F(IniFileSharing, AReadOnlyFileIsRefusedAsUnixOdbcRefusesIt) {
    NEEDS_ROOT();
    fs::path folder = Folder(Sandbox(), "nobodys", 0755, kNobody, kNogroup);
    fs::path file = folder / "odbc.ini";
    WriteFile(file, DsnFileOf(2), 0444, kNobody, kNogroup);

    ChildResult result =
        AsNobody([&](std::string& text) { return AddSection(file, "Fresh", text); });
    EXPECT_FALSE(result.yes);
    EXPECT_NE(result.text.find("could not write " + file.string() + ": Permission denied"),
              std::string::npos)
        << result.text;
    EXPECT_EQ(FileBytes(file), DsnFileOf(2));
    EXPECT_FALSE(fs::exists(ini::IniLockFileOf(file.string())));

    std::string error;
    EXPECT_TRUE(AddSection(file, "Fresh", error)) << error;
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0444u);
}

// A writer that died while it overwrote the file in place left the file with its journal at
// the end: the next reader sees what the write was to leave and finishes it (a whole
// journal: the new text; one cut short: the old text); a file that only quotes a journal's
// line is read and left as it is.
TEST_F(IniFileSharing, AnInterruptedInPlaceWriteIsFinishedByTheNextReader) {
    fs::path file = Sandbox().UserDsnFile();
    const std::string old = DsnFileOf(5);
    const std::string longer = DsnFileOf(7) + "\n[Fresh]\nDriver = x\n";
    const std::string shorter = DsnFileOf(2);
    const std::string quoted = "[A]\nDriver = x\n\n;dunmere-journal begin 3\n[B]\nDriver = y\n";
    // The file as a writer of text over old leaves it, from its journal's first byte on.
    auto withJournal = [&](const std::string& text) {
        std::string bytes = old;
        bytes.resize(ini::JournalOffset(text.size(), old.size()), '\0');
        return bytes + ini::JournalBlock(text, old.size());
    };
    auto overwrittenUpTo = [&](const std::string& text, std::size_t upTo) {
        std::string bytes = withJournal(text);
        bytes.replace(0, upTo, text.substr(0, upTo));
        return bytes;
    };
    struct JournalCase {
        const char* name;
        std::string bytes;
        std::string holds;
    };
    const std::vector<JournalCase> cases = {
        {"killed in the overwrite of a longer text", overwrittenUpTo(longer, 100), longer},
        {"killed before the cut of a shorter text", overwrittenUpTo(shorter, shorter.size()),
         shorter},
        {"killed in the journal", withJournal(longer).substr(0, longer.size() + 300), old},
        {"killed right after the journal's first line",
         withJournal(shorter).substr(0, old.size() + 30), old},
        {"a file that quotes a journal line", quoted, quoted},
    };
    for (const JournalCase& c : cases) {
        WriteFile(file, c.bytes, 0644);
        std::optional<ini::IniDocument> read = ini::ReadIniFile(file.string());
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->Text(), c.holds) << c.name;
        EXPECT_EQ(FileBytes(file), c.holds) << c.name;
    }
    // A writer that finds one finishes it before it makes its own change.
    WriteFile(file, overwrittenUpTo(longer, 50), 0644);
    std::string error;
    ASSERT_TRUE(AddSection(file, "Later", error)) << error;
    std::set<std::string> sections = SectionsIn(file);
    EXPECT_TRUE(sections.count("Fresh") && sections.count("Later") && HasAllOld(sections, 7));
}

// A file mounted on its own, as a container's -v mounts /etc/odbc.ini: it cannot be renamed
// over, so it is written in place; killed at any moment, the writer loses nothing that the
// next command does not find.
TEST_F(IniFileSharing, ABindMountedFileTakesAddsAndAKilledInPlaceWriteLosesNothing) {
    NEEDS_ROOT();
    constexpr int kDsns = 60;
    constexpr int kKills = 40;
    fs::path source = Sandbox().Dir() / "outside.ini";
    WriteFile(source, DsnFileOf(kDsns), 0644);
    fs::path file = Sandbox().UserDsnFile();
    WriteFile(file, "", 0644);
    ChildResult result = InChild([&](std::string& text) {
        if (unshare(CLONE_NEWNS) != 0)
            return text = "unshare: " + std::string(strerror(errno)), false;
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(source.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return text = "mount: " + std::string(strerror(errno)), false;
        ini::IniWritePlan plan = ini::PlanIniWrite(file.string());
        if (plan.route != ini::IniWritePlan::InPlace || plan.why != "it is a mount point")
            return text = "the dry run did not foresee an in-place write: " + plan.why, false;
        std::string error;
        if (!AddSection(file, "First", error)) return text = error, false;
        std::mt19937 random(77);
        std::uniform_int_distribution<int> delay(0, 8000);
        int killedWhileWriting = 0;
        for (int trial = 0; trial < kKills; ++trial) {
            pid_t pid = fork();
            if (pid == 0) {
                std::string ignored;
                for (int i = 0;; ++i)
                    AddSection(file, "Kill" + std::to_string(trial) + "_" + std::to_string(i),
                               ignored);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            if (fs::exists(ini::IniLockFileOf(file.string()))) ++killedWhileWriting;
            // The next command: a read of dunmere's, then unixODBC's own view of the file.
            std::set<std::string> sections = SectionsIn(file);
            if (!HasAllOld(sections, kDsns) || !sections.count("First"))
                return text = "lost a DSN after kill " + std::to_string(trial), false;
            std::set<std::string> theirs;
            for (const std::string& name : Sections(DsnStore::User)) theirs.insert(name);
            if (!HasAllOld(theirs, kDsns))
                return text = "unixODBC misses a DSN after kill " + std::to_string(trial), false;
        }
        text = std::to_string(killedWhileWriting);
        return killedWhileWriting > 0;
    });
    if (!result.yes && result.text.rfind("unshare: ", 0) == 0)
        GTEST_SKIP() << "no mount namespace here: " << result.text;
    ASSERT_TRUE(result.yes) << result.text;
    EXPECT_TRUE(SectionsIn(source).count("First"));
}

// --- what the dry run foresees ---

TEST_F(IniFileSharing, TheDryRunForeseesEachRoute) {
    NEEDS_ROOT();
    fs::path mine = Folder(Sandbox(), "nobodys", 0755, kNobody, kNogroup);
    fs::path roots = Folder(Sandbox(), "roots", 0755);
    WriteFile(mine / "plain.ini", "", 0644, kNobody, kNogroup);
    WriteFile(mine / "linked.ini", "", 0644, kNobody, kNogroup);
    fs::create_hard_link(mine / "linked.ini", mine / "link2.ini");
    WriteFile(mine / "roots.ini", "", 0664, 0, kNogroup);
    WriteFile(mine / "readonly.ini", "", 0444, kNobody, kNogroup);
    WriteFile(roots / "shared.ini", "", 0666, 0, 0);
    WriteFile(roots / "closed.ini", "", 0644, 0, 0);
    fs::path sticky = Folder(Sandbox(), "sticky", 01777);
    WriteFile(sticky / "blocked.ini", "", 0644, kNobody, kNogroup);
    WriteFile(sticky / "blocked.ini.lock", "", 0644, 0, 0);

    struct RouteCase {
        fs::path file;
        ini::IniWritePlan::Route route;
        std::string why;
    };
    const std::vector<RouteCase> cases = {
        {mine / "plain.ini", ini::IniWritePlan::Rename, ""},
        {mine / "new.ini", ini::IniWritePlan::Create, ""},
        {mine / "linked.ini", ini::IniWritePlan::InPlace, "it has 2 links"},
        {mine / "roots.ini", ini::IniWritePlan::InPlace, "its owner cannot be given a new file"},
        {mine / "readonly.ini", ini::IniWritePlan::Refused,
         "cannot write " + (mine / "readonly.ini").string() + " (Permission denied)"},
        {roots / "closed.ini", ini::IniWritePlan::Refused,
         "cannot write " + (roots / "closed.ini").string() + " (Permission denied)"},
        {roots / "shared.ini", ini::IniWritePlan::InPlace, "its folder may not be written"},
        {sticky / "blocked.ini", ini::IniWritePlan::Refused,
         "cannot lock " + (sticky / "blocked.ini").string() + ": " +
             (sticky / "blocked.ini.lock").string() +
             " is a file of user 0, which this user may not remove (Operation not permitted)"},
        {roots / "new.ini", ini::IniWritePlan::Refused,
         "cannot create " + (roots / "new.ini").string() + " (Permission denied)"},
    };
    for (const RouteCase& c : cases) {
        ChildResult result = AsNobody([&](std::string& text) {
            ini::IniWritePlan plan = ini::PlanIniWrite(c.file.string());
            text = std::to_string(plan.route) + " " + plan.why;
            return true;
        });
        EXPECT_EQ(result.text, std::to_string(c.route) + " " + c.why) << c.file;
        // And the real write goes that way: refused where foreseen, done where not.
        ChildResult real =
            AsNobody([&](std::string& text) { return AddSection(c.file, "Fresh", text); });
        EXPECT_EQ(real.yes, c.route != ini::IniWritePlan::Refused) << c.file << ": " << real.text;
    }
}

}  // namespace
}  // namespace linuxtest
