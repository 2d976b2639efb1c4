// Processes that add DSNs to the same file at the same moment all land: unixODBC
// rewrites the whole file for each write and locks nothing of its own.

#include "AccessDsnLists.h"
#include "UnixOdbcSandbox.h"

#include <odbcinst.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace linuxtest {
namespace {

constexpr int kProcesses = 8;

struct ConcurrencyCase {
    const char* name;
    uint16_t request;
    DsnStore store;
};

class ConcurrentAddTest : public UnixOdbcSandboxTest,
                          public ::testing::WithParamInterface<ConcurrencyCase> {};

TEST_P(ConcurrentAddTest, EveryProcessesDsnLands) {
    const ConcurrencyCase& c = GetParam();
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Wait at the gate until the parent has started every process, then add.
            close(gate[1]);
            char byte;
            (void)!read(gate[0], &byte, 1);
            std::string name = "Parallel" + std::to_string(i);
            bool added = ConfigDataSource(
                c.request, kAccessDriver,
                AddList({.name = name, .database = "/data/" + name + ".mdb",
                         .extra = {"Index=" + std::to_string(i), "ExtendedAnsiSQL=1",
                                   "MaxBufferSize=2048", "PageTimeout=5", "Threads=3"}}));
            _exit(added ? 0 : 1);
        }
        children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);  // opens the gate for all at once
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    EXPECT_EQ(Sections(c.store).size(), static_cast<std::size_t>(kProcesses))
        << *FileBytes(Sandbox().DsnFile(c.store));
    for (int i = 0; i < kProcesses; ++i) {
        std::string name = "Parallel" + std::to_string(i);
        EXPECT_EQ(Value(c.store, name, "Database"), "/data/" + name + ".mdb");
        EXPECT_EQ(Value(c.store, name, "Index"), std::to_string(i));
        EXPECT_EQ(Value(c.store, name, "Threads"), "3");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, ConcurrentAddTest,
    ::testing::Values(ConcurrencyCase{"User", ODBC_ADD_DSN, DsnStore::User},
                      ConcurrencyCase{"System", ODBC_ADD_SYS_DSN, DsnStore::System}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace linuxtest
