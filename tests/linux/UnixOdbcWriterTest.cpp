// The DSN file beside one of unixODBC's own writers, which takes no lock: it truncates the
// file and writes it again for each value it sets. A rewrite that read the file in that
// moment would put a short file in place of the whole one; the store reads again instead.
// Compared with unixODBC's own odbcinst doing the same adds beside the same writer.

#include "AccessDsnLists.h"
#include "UnixOdbcSandbox.h"

#include <odbcinst.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace linuxtest {
namespace {

namespace fs = std::filesystem;

constexpr int kOldDsns = 300;
constexpr int kAdds = 40;
constexpr int kRounds = 3;

std::string DsnFileOf(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "[Old" + std::to_string(i) + "]\nDriver = " + kAccessDriver +
                "\nDatabase = /data/old" + std::to_string(i) + ".mdb\n\n";
    return text;
}

pid_t Spawn(const std::vector<std::string>& argv) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// How many of the old DSNs are left after kAdds adders ran beside the unixODBC writer;
// addDsn(i) starts the i-th adder as a process.
int SurvivorsBesideTheWriter(const UnixOdbcSandbox& sandbox,
                             const std::function<pid_t(int)>& addDsn, int& addsDone) {
    std::ofstream(sandbox.UserDsnFile(), std::ios::trunc) << DsnFileOf(kOldDsns);
    pid_t writer = Spawn({DUNMERE_UNIXODBC_WRITER, "Writer", "0"});
    usleep(20000);
    std::vector<pid_t> adders;
    for (int i = 0; i < kAdds; ++i) adders.push_back(addDsn(i));
    for (pid_t pid : adders) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++addsDone;
    }
    kill(writer, SIGTERM);
    waitpid(writer, nullptr, 0);
    std::vector<std::string> sections = Sections(DsnStore::User);
    std::set<std::string> present(sections.begin(), sections.end());
    int survivors = 0;
    for (int i = 0; i < kOldDsns; ++i)
        survivors += present.count("Old" + std::to_string(i)) ? 1 : 0;
    return survivors;
}

using UnixOdbcWriterTest = UnixOdbcSandboxTest;

TEST_F(UnixOdbcWriterTest, AddsBesideItLoseNoneOfTheFilesDsns) {
    int ours = 0, theirs = 0, oursDone = 0, theirsDone = 0;
    for (int round = 0; round < kRounds; ++round) {
        ours += SurvivorsBesideTheWriter(
            Sandbox(),
            [&](int i) {
                pid_t pid = fork();
                if (pid == 0) {
                    const std::string name = "Added" + std::to_string(i);
                    _exit(ConfigDataSource(
                              ODBC_ADD_DSN, kAccessDriver,
                              AddList({.name = name, .database = "/data/" + name + ".mdb"}))
                              ? 0
                              : 1);
                }
                return pid;
            },
            oursDone);
        theirs += SurvivorsBesideTheWriter(
            Sandbox(),
            [&](int i) {
                const fs::path templ = Sandbox().Dir() / ("t" + std::to_string(i) + ".ini");
                std::ofstream(templ) << "[Tool" << i << "]\nDriver = " << kAccessDriver
                                     << "\nDatabase = /data/tool.mdb\n";
                return Spawn({"/usr/bin/odbcinst", "-i", "-s", "-h", "-f", templ.string()});
            },
            theirsDone);
    }
    RecordProperty("dunmere_kept", ours);
    RecordProperty("odbcinst_kept", theirs);
    std::cout << "of " << kRounds * kOldDsns << " DSNs, kept beside the writer: dunmere " << ours
              << ", odbcinst " << theirs << "; adds that succeeded: dunmere " << oursDone
              << ", odbcinst " << theirsDone << " of " << kRounds * kAdds << '\n';
    EXPECT_GE(ours, theirs);
    // What the store guards against: a rewrite from a file read while it was being written.
    EXPECT_EQ(ours, kRounds * kOldDsns);
}

}  // namespace
}  // namespace linuxtest
