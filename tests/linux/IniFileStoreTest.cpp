// The DSN files as the setup library rewrites them: the file keeps its identity (mode,
// owner, a symbolic link), a failure leaves the file as it was with nothing of the writer's
// beside it, and a writer killed at any moment loses no DSN that was there before.

#include "AccessDsnLists.h"
#include "UnixOdbcSandbox.h"

#include <platform/linux/IniFileStore.h>

#include <odbcinst.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace linuxtest {
namespace {

namespace fs = std::filesystem;
using platform::unixodbc::IniLockFileOf;

constexpr uid_t kNobody = 65534;

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A user DSN file of count Access DSNs, as a person might have written it.
std::string DsnFileOf(int count) {
    std::string text = "; our DSNs\n";
    for (int i = 0; i < count; ++i)
        text += "\n[Old" + std::to_string(i) + "]\nDriver = " + kAccessDriver +
                "\nDBQ = /data/old" + std::to_string(i) + ".mdb\nDatabase = /data/old" +
                std::to_string(i) + ".mdb\n";
    return text;
}

std::string NewDsn(const std::string& name) {
    return AddList({.name = name, .database = "/data/" + name + ".mdb"});
}

// Nothing of a writer's stays beside the file after it is done: the lock file, which takes
// the new contents, is renamed over the file or removed.
void ExpectNoLeftovers(const fs::path& file) {
    EXPECT_FALSE(fs::exists(IniLockFileOf(file.string()))) << "lock file left";
}

// Runs a request in a child process, after prepare (as that process) has run.
bool RequestInChild(uint16_t request, const std::string& attributes,
                    const std::function<void()>& prepare, std::string* message = nullptr) {
    ChildResult result = InChild([&](std::string& text) {
        prepare();
        bool done = ConfigDataSource(request, kAccessDriver, attributes);
        text = FirstInstallerMessage();
        return done;
    });
    if (message != nullptr) *message = result.text;
    return result.yes;
}

using IniFileIdentity = UnixOdbcSandboxTest;

TEST_F(IniFileIdentity, ModeAndOwnerStay) {
    fs::path file = Sandbox().UserDsnFile();
    WriteFile(file, DsnFileOf(2));
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
    }

    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver, NewDsn("Fresh")))
        << FirstInstallerMessage();

    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(st.st_uid, kNobody);
        EXPECT_EQ(st.st_gid, kNobody);
    }
    EXPECT_TRUE(HasSection(DsnStore::User, "Fresh"));
    ExpectNoLeftovers(file);
}

TEST_F(IniFileIdentity, ALinkStaysALinkAndItsTargetIsRewritten) {
    fs::path file = Sandbox().UserDsnFile();
    fs::path target = Sandbox().Dir() / "dotfiles" / "odbc.ini";
    fs::create_directories(target.parent_path());
    WriteFile(target, DsnFileOf(1));
    fs::create_symlink("../dotfiles/odbc.ini", file);

    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver, NewDsn("Fresh")))
        << FirstInstallerMessage();

    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), "../dotfiles/odbc.ini");
    std::string rewritten = FileBytes(target).value_or("");
    EXPECT_EQ(rewritten.substr(0, DsnFileOf(1).size()), DsnFileOf(1));
    EXPECT_NE(rewritten.find("\n[Fresh]\n"), std::string::npos);
    EXPECT_TRUE(HasSection(DsnStore::User, "Fresh"));
    EXPECT_TRUE(HasSection(DsnStore::User, "Old0"));
    ExpectNoLeftovers(target);
}

TEST_F(IniFileIdentity, AMissingFileIsMadeWithTheModeOfTheUmask) {
    fs::path file = Sandbox().UserDsnFile();
    mode_t old = umask(027);
    bool added = ConfigDataSource(ODBC_ADD_DSN, kAccessDriver, NewDsn("Fresh"));
    umask(old);
    ASSERT_TRUE(added) << FirstInstallerMessage();
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ExpectNoLeftovers(file);
}

// A request that leaves every byte as it was does not replace the file (its inode and
// time stay); one that changes a byte does.
TEST_F(IniFileIdentity, ARequestThatChangesNothingLeavesTheFileInPlace) {
    fs::path file = Sandbox().UserDsnFile();
    WriteFile(file, DsnFileOf(3));
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver, NewDsn("Fresh")))
        << FirstInstallerMessage();
    auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(stat(file.c_str(), &st), 0);
        return st.st_ino;
    };
    const ino_t first = inode();
    const std::string bytes = FileBytes(file).value_or("");

    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver, NewDsn("Fresh")))
        << FirstInstallerMessage();
    EXPECT_EQ(inode(), first);
    EXPECT_EQ(FileBytes(file).value_or(""), bytes);

    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver,
                                 AddList({.name = "Fresh", .database = "/data/other.mdb"})))
        << FirstInstallerMessage();
    EXPECT_NE(inode(), first);
    EXPECT_NE(FileBytes(file).value_or("").find("/data/other.mdb"), std::string::npos);
    ExpectNoLeftovers(file);
}

// A writer that died mid-write leaves its lock file with part of a file in it: the next
// writer puts none of that in place.
TEST_F(IniFileIdentity, WhatADeadWriterLeftInTheLockFileIsDropped) {
    fs::path file = Sandbox().UserDsnFile();
    WriteFile(file, DsnFileOf(2));
    // Longer than what the next writer writes, so that no part of it may stay behind that.
    WriteFile(IniLockFileOf(file.string()), DsnFileOf(40) + "\n[Half]\nDriver = /tmp/half");

    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver, NewDsn("Fresh")))
        << FirstInstallerMessage();

    std::string rewritten = FileBytes(file).value_or("");
    EXPECT_EQ(rewritten.substr(0, DsnFileOf(2).size()), DsnFileOf(2));
    EXPECT_EQ(rewritten.find("Half"), std::string::npos) << rewritten;
    EXPECT_TRUE(HasSection(DsnStore::User, "Fresh"));
    ExpectNoLeftovers(file);
}

// Each failure names the file and the system's reason, and gives the store's caller that
// reason's errno; the file stays byte for byte.
struct FailureCase {
    const char* name;
    std::function<void(const UnixOdbcSandbox&)> arrange;  // in the test's own process
    std::function<void()> inChild;                        // in the writer's process
    const char* messageHolds;
    int error;  // the errno the store reports; 0 where no system call failed
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class IniFileFailure : public UnixOdbcSandboxTest,
                       public ::testing::WithParamInterface<FailureCase> {};

TEST_P(IniFileFailure, LeavesTheFileAsItWasAndSaysWhy) {
    fs::path file = Sandbox().UserDsnFile();
    WriteFile(file, DsnFileOf(12));
    GetParam().arrange(Sandbox());
    const IniSnapshot before = Snapshot(Sandbox());
    const bool wasLink = fs::is_symlink(file);

    std::string message;
    EXPECT_FALSE(RequestInChild(ODBC_ADD_DSN, NewDsn("Fresh"), GetParam().inChild, &message));

    EXPECT_NE(message.find(GetParam().messageHolds), std::string::npos) << message;
    EXPECT_EQ(Snapshot(Sandbox()), before);
    EXPECT_EQ(fs::is_symlink(file), wasLink);
    fs::path real = wasLink ? fs::path(fs::read_symlink(file)) : file;
    EXPECT_FALSE(fs::exists(IniLockFileOf(real.string())));
}

// The store's own caller: the errno comes as a code, not only in the message's text.
TEST_P(IniFileFailure, GivesTheSystemsErrorAsACode) {
    fs::path file = Sandbox().UserDsnFile();
    WriteFile(file, DsnFileOf(12));
    GetParam().arrange(Sandbox());

    ChildResult result = InChild([&](std::string& text) {
        GetParam().inChild();
        try {
            platform::unixodbc::UpdateIniFile(file.string(), [](platform::unixodbc::IniDocument&
                                                                    d) {
                d.ReplaceSection("Fresh", {{"Driver", kAccessDriver}, {"DBQ", "/data/fresh.mdb"}});
                return true;
            });
            text = "the change was written";
            return false;
        } catch (const platform::unixodbc::IniStoreError& e) {
            text = std::to_string(e.code().value()) + " " + e.what();
            return true;
        }
    });

    ASSERT_TRUE(result.yes) << result.text;
    EXPECT_EQ(std::stoi(result.text), GetParam().error) << result.text;
}

// The setup library runs in the writer: as a user who may not write the folder (root may
// write anything, so a root run becomes nobody for the request).
void BecomeAUserWhoCannotWriteTheFolder() {
    if (geteuid() == 0) {
        (void)!setgid(kNobody);
        (void)!setuid(kNobody);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, IniFileFailure,
    ::testing::Values(
        FailureCase{"FileSizeLimit", [](const UnixOdbcSandbox&) {},
                    [] {
                        std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
                        rlimit limit{1024, 1024};       // less than the file of 12 DSNs
                        setrlimit(RLIMIT_FSIZE, &limit);
                    },
                    "File too large", EFBIG},
        FailureCase{"ReadOnlyFolder",
                    [](const UnixOdbcSandbox& sandbox) {
                        // Readable by all, writable by its owner only.
                        for (const fs::path& p : {sandbox.Dir(), sandbox.Dir() / "home"})
                            chmod(p.c_str(), 0755);
                        chmod(sandbox.UserDsnFile().c_str(), 0644);
                        chmod(sandbox.DriverFile().c_str(), 0644);
                        // A user's own file in it is written in place, as unixODBC writes
                        // it; one the user may not write either is refused.
                        if (geteuid() != 0) {
                            chmod((sandbox.Dir() / "home").c_str(), 0555);
                            chmod(sandbox.UserDsnFile().c_str(), 0444);
                        }
                    },
                    BecomeAUserWhoCannotWriteTheFolder, "Permission denied", EACCES},
        FailureCase{"DanglingLink",
                    [](const UnixOdbcSandbox& sandbox) {
                        fs::remove(sandbox.UserDsnFile());
                        fs::create_symlink(sandbox.Dir() / "gone" / "odbc.ini",
                                           sandbox.UserDsnFile());
                    },
                    [] {}, "which does not exist", ENOENT},
        FailureCase{"FileOverTheSizeLimit",
                    [](const UnixOdbcSandbox& sandbox) {
                        std::ofstream out(sandbox.UserDsnFile(), std::ios::binary | std::ios::app);
                        std::string comment = "; " + std::string(1000, 'c') + "\n";
                        for (std::uintmax_t n = 0; n <= platform::unixodbc::kMaxIniFileSize;
                             n += comment.size())
                            out << comment;
                    },
                    [] {}, "larger than", EFBIG},
        FailureCase{"FileUnixOdbcCannotRead",
                    [](const UnixOdbcSandbox& sandbox) {
                        WriteFile(sandbox.UserDsnFile(), "Driver=stray\n" + DsnFileOf(3));
                    },
                    [] {}, "line 1", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A file system with no room left for the new contents: the change is refused with ENOSPC
// as its code, and the file keeps every byte. The child mounts a small tmpfs of its own (in a
// mount namespace of its own, so nothing outside it sees the mount), as root.
using IniFileFullDisk = UnixOdbcSandboxTest;

TEST_F(IniFileFullDisk, AChangeThatFindsNoRoomIsRefusedWithENOSPCAndTheFileKeepsItsBytes) {
    const fs::path dir = Sandbox().Dir() / "small";
    fs::create_directories(dir);
    ChildResult result = InChild([&](std::string& text) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
            text = std::string("cannot mount a small tmpfs (the test runs as root): ") +
                   std::strerror(errno);
            return false;
        }
        const fs::path file = dir / "odbc.ini";
        const std::string before = DsnFileOf(200);  // some 18 KB
        WriteFile(file, before);
        {
            // What is left after this is less than a page: no room for a new copy.
            std::ofstream filler(dir / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
                filler.flush();
        }
        try {
            platform::unixodbc::UpdateIniFile(file.string(), [](platform::unixodbc::IniDocument&
                                                                    d) {
                d.ReplaceSection("Fresh", {{"Driver", kAccessDriver}, {"DBQ", "/data/fresh.mdb"}});
                return true;
            });
            text = "the change was written";
            return false;
        } catch (const platform::unixodbc::IniStoreError& e) {
            const bool kept = FileBytes(file).value_or("") == before;
            const bool clean = !fs::exists(IniLockFileOf(file.string()));
            text = std::to_string(e.code().value()) + (kept ? " kept" : " CHANGED") +
                   (clean ? " clean: " : " LOCK FILE LEFT: ") + e.what();
            return true;
        }
    });

    ASSERT_TRUE(result.yes) << result.text;
    EXPECT_EQ(std::stoi(result.text), ENOSPC) << result.text;
    EXPECT_NE(result.text.find(" kept clean: "), std::string::npos) << result.text;
    EXPECT_NE(result.text.find("No space left on device"), std::string::npos) << result.text;
}

// kill -9 at random moments while a process adds DSNs: every DSN that was there before
// is still read by unixODBC after each kill, and the next writer leaves nothing behind.
using IniFileCrash = UnixOdbcSandboxTest;

TEST_F(IniFileCrash, AKilledWriterLosesNoDsn) {
    constexpr int kDsns = 200;
    constexpr int kKills = 100;
    fs::path file = Sandbox().UserDsnFile();
    WriteFile(file, DsnFileOf(kDsns));
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> delay(0, 15000);  // microseconds
    int killedWhileWriting = 0;

    for (int trial = 0; trial < kKills; ++trial) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i)
                ConfigDataSource(ODBC_ADD_DSN, kAccessDriver,
                                 NewDsn("Crash" + std::to_string(trial) + "_" + std::to_string(i)));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (fs::exists(IniLockFileOf(file.string()))) ++killedWhileWriting;

        std::vector<std::string> sections = Sections(DsnStore::User);
        std::set<std::string> present(sections.begin(), sections.end());
        for (int i = 0; i < kDsns; ++i)
            ASSERT_TRUE(present.count("Old" + std::to_string(i)))
                << "Old" << i << " lost after kill " << trial;
    }
    // The kills found writers in the middle of their work, not only between requests.
    EXPECT_GT(killedWhileWriting, 0);
    ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver, NewDsn("After")))
        << FirstInstallerMessage();
    ExpectNoLeftovers(file);
    EXPECT_EQ(FileBytes(file)->substr(0, DsnFileOf(kDsns).size()), DsnFileOf(kDsns));
}

}  // namespace
}  // namespace linuxtest
