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

// The lines of a program's text output, without their ends (LF, or CR LF on Windows).
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Waits for the program to end. The child inherits the environment.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input = "");

#ifdef _WIN32
// A path of the build tree as a Windows program under Wine sees it: the Unix root is Z:.
std::string WindowsPath(std::string path);

// The same through CreateProcessW: the arguments, given in UTF-8, reach the program as
// UTF-16, as a Unicode shell hands them over, whatever the ANSI code page can hold.
ProcessResult RunProcessWide(const std::string& program,
                             const std::vector<std::string>& utf8Arguments,
                             const std::string& input = "");
#endif

}  // namespace clitest
