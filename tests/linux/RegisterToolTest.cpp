// dunmere-register-driver, run as a program in the sandbox.

#include "UnixOdbcSandbox.h"

#include <AccessDriverRegistration.h>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

// POSIX has the program declare this variable itself.
extern char** environ;

namespace linuxtest {
namespace {

namespace fs = std::filesystem;

// Runs the program with the sandbox's environment; its exit code, or -1.
int RunTool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), DUNMERE_REGISTER_TOOL);
    std::vector<char*> argv;
    // The pointers lead into the strings of arguments, so that vector must stay unchanged until
    // the spawn. The program's path went in first and serves as argv[0].
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, and takes a path without searching PATH.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // A program killed by a signal has no exit code; -1 keeps a crash from matching an expected 1
    // or 2.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class RegisterToolTest : public ::testing::Test {
protected:
    UnixOdbcSandbox sandbox_;
};

TEST_F(RegisterToolTest, InstallFindsTheSetupLibraryFromItsOwnPlace) {
    ASSERT_EQ(RunTool({"install"}), 0);

    // No --setup was given, so the tool had to work out the path. The expected side is made
    // canonical because links or dots in the build path would make the same file compare unequal.
    EXPECT_EQ(DriverValue(kAccessDriver, "Setup"), fs::canonical(AccessSetupLibrary()).string());
    EXPECT_EQ(DriverValue(kAccessDriver, "Driver"), MdbToolsDriver());
    EXPECT_EQ(DriverValue(kAccessDriver, "UsageCount"), "1");
}

TEST_F(RegisterToolTest, InstallTwiceThenRemoveTwice) {
    ASSERT_EQ(RunTool({"install"}), 0);
    ASSERT_EQ(RunTool({"install", "--setup", AccessSetupLibrary(), "--driver", MdbToolsDriver()}), 0);
    // The second install replaces the first instead of counting up, and the setup path is stored
    // just as it was passed.
    EXPECT_EQ(DriverValue(kAccessDriver, "UsageCount"), "1");
    EXPECT_EQ(DriverValue(kAccessDriver, "Setup"), AccessSetupLibrary());

    EXPECT_EQ(RunTool({"remove"}), 0);
    EXPECT_FALSE(drivers::access::IsAccessDriverInstalled());
    // Removing a driver that is already gone also exits with 0.
    EXPECT_EQ(RunTool({"remove"}), 0);
}

// The cases expect exit code 1 for a path that does not exist and 2 for a command line the tool
// cannot use.
struct ToolFailureCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
};

// The inherited sandbox starts without the driver, unlike UnixOdbcSandboxTest, so there is no INI
// file yet.
class RegisterToolFailureTest : public RegisterToolTest,
                                public ::testing::WithParamInterface<ToolFailureCase> {};

TEST_P(RegisterToolFailureTest, FailsAndWritesNothing) {
    EXPECT_EQ(RunTool(GetParam().arguments), GetParam().exitCode);
    // A default IniSnapshot holds three absent files; even an empty file left behind would fail
    // this.
    EXPECT_EQ(Snapshot(sandbox_), IniSnapshot{});
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RegisterToolFailureTest,
    ::testing::Values(
        ToolFailureCase{"MissingSetup", {"install", "--setup", "/nonexistent/libS.so"}, 1},
        ToolFailureCase{"MissingDriver", {"install", "--driver", "/nonexistent/libmdbodbc.so"}, 1},
        ToolFailureCase{"NoCommand", {}, 2},
        ToolFailureCase{"UnknownCommand", {"register"}, 2},
        ToolFailureCase{"OptionWithoutValue", {"install", "--setup"}, 2},
        ToolFailureCase{"RemoveWithOption", {"remove", "--setup", "/x.so"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace linuxtest
