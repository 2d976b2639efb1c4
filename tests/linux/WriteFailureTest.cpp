// A DSN file that cannot take the whole request (here a file size limit; a full disk
// is the same to unixODBC, which still reports success): the request fails with an
// installer error, and an add leaves no half-written DSN behind.

#include "AccessDsnLists.h"
#include "UnixOdbcSandbox.h"

#include <odbcinst.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace linuxtest {
namespace {

enum ChildResult { kFailedWithRequestFailed = 0, kSucceeded = 1, kFailedOtherwise = 2 };

// Runs the request in a child process whose files may grow by at most `room` bytes.
int RunWithFileSizeLimit(const UnixOdbcSandbox& sandbox, uint16_t request,
                         const std::string& attributes, std::size_t room) {
    std::size_t size = FileBytes(sandbox.UserDsnFile()).value_or("").size();
    pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails instead
        rlimit limit{size + room, size + room};
        setrlimit(RLIMIT_FSIZE, &limit);
        bool done = ConfigDataSource(request, kAccessDriver, attributes);
        std::vector<PostedError> errors = InstallerErrors();
        if (done) _exit(kSucceeded);
        _exit(!errors.empty() && errors.front().code == ODBC_ERROR_REQUEST_FAILED
                  ? kFailedWithRequestFailed
                  : kFailedOtherwise);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::vector<std::string> ManyKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 20; ++i) keys.push_back("Option" + std::to_string(i) + "=" + std::string(40, 'v'));
    return keys;
}

class WriteFailureTest : public UnixOdbcSandboxTest {
protected:
    void SetUp() override {
        UnixOdbcSandboxTest::SetUp();
        ASSERT_TRUE(ConfigDataSource(ODBC_ADD_DSN, kAccessDriver,
                                     AddList({.name = "Existing", .database = "/data/e.mdb"})));
    }
};

TEST_F(WriteFailureTest, AnAddFailsAndLeavesNoHalfDsn) {
    IniSnapshot before = Snapshot(Sandbox());
    std::string list = AddList({.name = "Fresh", .database = "/data/f.mdb", .extra = ManyKeys()});

    EXPECT_EQ(RunWithFileSizeLimit(Sandbox(), ODBC_ADD_DSN, list, 200), kFailedWithRequestFailed);

    EXPECT_FALSE(HasSection(DsnStore::User, "Fresh"));
    EXPECT_EQ(Snapshot(Sandbox()), before);
}

TEST_F(WriteFailureTest, AConfigureFails) {
    std::vector<std::string> pairs = ManyKeys();
    pairs.insert(pairs.begin(), "DSN=Existing");

    EXPECT_EQ(RunWithFileSizeLimit(Sandbox(), ODBC_CONFIG_DSN, AttributeList(pairs), 200),
              kFailedWithRequestFailed);
}

// The same request with room to spare succeeds: the limit is what fails the ones above.
TEST_F(WriteFailureTest, WithRoomTheSameAddSucceeds) {
    std::string list = AddList({.name = "Fresh", .database = "/data/f.mdb", .extra = ManyKeys()});

    EXPECT_EQ(RunWithFileSizeLimit(Sandbox(), ODBC_ADD_DSN, list, 64 * 1024), kSucceeded);
    // Driver, DBQ, Database, DefaultDir, Description, FIL, UID and the options.
    EXPECT_EQ(Keys(DsnStore::User, "Fresh").size(), 7u + ManyKeys().size());
}

}  // namespace
}  // namespace linuxtest
