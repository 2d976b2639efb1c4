// What the built program asks of the kernel when it rewrites a DSN file, seen from outside
// with strace: the new contents reach the disk before the rename puts them in the file's
// place, and the folder's new entry reaches it after. Without the first, a power loss just
// after the rename can leave an empty DSN file; without the second, the old one.

#include "ProcessRunner.h"
#include "UnixOdbcSandbox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace clitest {
namespace {

namespace fs = std::filesystem;

struct Syscall {
    std::string name;                // fsync, fdatasync, rename, renameat or renameat2
    std::vector<std::string> paths;  // a sync's file (from -y); a rename's source and target
    bool succeeded = false;
};

// One line of `strace -f -y` output ("PID name(arguments) = result"), or nothing for the lines
// that tell of signals and exits.
std::optional<Syscall> ParseLine(const std::string& line) {
    const std::size_t open = line.find('(');
    const std::size_t name = line.find_first_not_of(' ', line.find(' '));
    const std::size_t result = line.rfind(" = ");
    if (open == std::string::npos || name == std::string::npos || name > open ||
        result == std::string::npos || result < open)
        return std::nullopt;
    Syscall call{line.substr(name, open - name), {}, line.substr(result + 3) == "0"};
    if (call.name == "fsync" || call.name == "fdatasync") {
        const std::size_t from = line.find('<', open), to = line.find('>', open);
        if (from != std::string::npos && to != std::string::npos)
            call.paths.push_back(line.substr(from + 1, to - from - 1));
    } else {
        // The quoted paths, in order; strace escapes a quote within one.
        for (std::size_t at = line.find('"', open); at != std::string::npos;) {
            const std::size_t end = line.find('"', at + 1);
            if (end == std::string::npos) break;
            call.paths.push_back(line.substr(at + 1, end - at - 1));
            at = line.find('"', end + 1);
        }
    }
    return call;
}

std::string Canonical(const std::string& path) {
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path : canonical.string();
}

bool IsSync(const Syscall& call) { return call.name == "fsync" || call.name == "fdatasync"; }

TEST(DsnFileDurability, TheNewFileIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
    linuxtest::UnixOdbcSandbox sandbox;
    ASSERT_EQ(RunProcess(DUNMERE_PROGRAM, {"driver", "install"}).status, 0);
    const std::string database = sandbox.CopyTestData("nwind.mdb").string();
    const std::string trace = (sandbox.Dir() / "trace.txt").string();
    // LeakSanitizer cannot run under ptrace: in the sanitizer builds the leak check of the
    // traced program is left to the tests that run it untraced.
    std::string sanitizer = "detect_leaks=0";
    if (const char* given = std::getenv("ASAN_OPTIONS"))
        sanitizer = std::string(given) + ":" + sanitizer;

    // Once onto a file that is not there yet, once onto the file the first run made.
    for (const char* name : {"First", "Second"}) {
        SCOPED_TRACE(name);
        ProcessResult result =
            RunProcess("/usr/bin/strace",
                       {"-f", "-y", "-qq", "-e", "trace=fsync,fdatasync,rename,renameat,renameat2",
                        "-o", trace, "-E", "ASAN_OPTIONS=" + sanitizer, DUNMERE_PROGRAM, "add",
                        "--name", name, "--database", database});
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        ASSERT_TRUE(linuxtest::HasSection(linuxtest::DsnStore::User, name));

        std::vector<Syscall> calls;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);)
            if (std::optional<Syscall> call = ParseLine(line)) calls.push_back(std::move(*call));

        const std::string dsnFile = Canonical(sandbox.UserDsnFile().string());
        const std::string folder = Canonical(sandbox.UserDsnFile().parent_path().string());
        auto rename = std::find_if(calls.begin(), calls.end(), [&](const Syscall& call) {
            return call.name.rfind("rename", 0) == 0 && call.succeeded && call.paths.size() == 2 &&
                   Canonical(call.paths[1]) == dsnFile;
        });
        ASSERT_NE(rename, calls.end()) << "no rename onto " << dsnFile;
        const std::string source = Canonical(rename->paths[0]);
        EXPECT_TRUE(std::any_of(calls.begin(), rename,
                                [&](const Syscall& call) {
                                    return IsSync(call) && call.succeeded &&
                                           call.paths.size() == 1 &&
                                           Canonical(call.paths[0]) == source;
                                }))
            << "the new file " << source << " is not synced before its rename";
        EXPECT_TRUE(std::any_of(rename + 1, calls.end(),
                                [&](const Syscall& call) {
                                    return IsSync(call) && call.succeeded &&
                                           call.paths.size() == 1 &&
                                           Canonical(call.paths[0]) == folder;
                                }))
            << "the folder " << folder << " is not synced after the rename";
    }
}

}  // namespace
}  // namespace clitest
