#pragma once
// Runs a program as a child process with its standard input given and its output caught.

#include <string>
#include <vector>

namespace clitest {

struct ProcessResult {
    int status = -1;  // the exit status; -1 when the program could not run or did not exit
    std::string out;
    std::string err;
};

// Waits for the program to end. The child inherits the environment.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input = "");

#ifdef _WIN32
// A path of the build tree as a Windows program under Wine sees it: the Unix root is Z:.
std::string WindowsPath(std::string path);
#endif

}  // namespace clitest
