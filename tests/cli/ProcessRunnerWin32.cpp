/*
 * Starts a program through CreateProcessA or CreateProcessW with its standard streams on temporary
 * files, and collects its exit code and output. Both public entry points turn the program's path
 * into its Windows form, join the arguments into one quoted command line and hand it to the same
 * runner, which differs between them just in the character width of the call. The runner writes
 * the input file first, then opens inheritable handles, starts the child and waits, and reads the
 * output after its own handles are closed.
 */
#include "ProcessRunner.h"

#include <windows.h>

#include <fstream>
#include <sstream>

namespace clitest {

namespace {

// One argument as the C runtime splits a command line back into argv.
std::string Quote(const std::string& argument) {
    // An argument without blanks or quotes needs no quoting, even with backslashes in it. An empty
    // one is quoted, as it would otherwise vanish from the command line.
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    for (auto at = argument.begin();; ++at) {
        std::size_t backslashes = 0;
        while (at != argument.end() && *at == '\\') {
            ++at;
            ++backslashes;
        }
        if (at == argument.end()) {
            quoted.append(backslashes * 2, '\\');
            break;
        }
        if (*at == '"') {
            // Double the backslashes and add one for the quote itself: one backslash before a
            // quote becomes three, read back as a backslash and a literal quote.
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        quoted.push_back(*at);
    }
    quoted.push_back('"');
    return quoted;
}

// Owns a Win32 handle and closes it once. Both failure values are checked, since CreateFile
// reports failure as INVALID_HANDLE_VALUE and other calls use null.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

private:
    HANDLE handle_;
};

// A file in the temporary folder, removed when the object goes.
class TempFile {
public:
    TempFile() {
        char folder[MAX_PATH] = {};
        char file[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        // With 0 as the number, Windows picks an unused name and creates the file, which reserves
        // it.
        GetTempFileNameA(folder, "dun", 0, file);
        path_ = file;
    }
    ~TempFile() { DeleteFileA(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& Path() const { return path_; }
    std::string Read() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

private:
    std::string path_;
};

HANDLE OpenInherited(const std::string& path, bool write) {
    // TRUE makes the handle inheritable. Without it the child could not use the handle as a
    // standard stream, even though CreateProcess is told to inherit.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileA(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::string WindowsPath(std::string path) {
    // Relative paths and paths with a drive pass unchanged. /build/a.exe becomes Z:\build\a.exe.
    if (path.empty() || path.front() != '/') return path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return "Z:" + path;
}

namespace {

std::wstring Utf8ToWide(const std::string& text) {
    if (text.empty()) return {};
    // The first call measures and the second converts. The size is passed explicitly, so no
    // terminator is counted. Malformed UTF-8 gives length 0 and so an empty string.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        wide.data(), length);
    return wide;
}

// Starts the program with the command line as given and waits for it.
ProcessResult Run(const std::string& executable, std::string commandLine, bool wide,
                  const std::string& input) {
    TempFile in, out, err;
    std::ofstream(in.Path(), std::ios::binary) << input;
    ProcessResult result;
    {
        // The inner block closes these handles before the output is read and before the TempFile
        // objects delete their files. An open handle without delete sharing would make DeleteFileA
        // fail.
        Handle stdinFile(OpenInherited(in.Path(), false));
        Handle stdoutFile(OpenInherited(out.Path(), true));
        Handle stderrFile(OpenInherited(err.Path(), true));
        if (!stdinFile.Valid() || !stdoutFile.Valid() || !stderrFile.Valid()) {
            result.err = "cannot open the files for the standard streams";
            return result;
        }
        PROCESS_INFORMATION process{};
        BOOL started = FALSE;
        if (wide) {
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdInput = stdinFile.Get();
            startup.hStdOutput = stdoutFile.Get();
            startup.hStdError = stderrFile.Get();
            // CreateProcessW may write into its command line, so it gets a buffer of its own that
            // can be changed.
            std::wstring line = Utf8ToWide(commandLine);
            started = CreateProcessW(Utf8ToWide(executable).c_str(), line.data(), nullptr, nullptr,
                                     TRUE, 0, nullptr, nullptr, &startup, &process);
        } else {
            STARTUPINFOA startup{};
            startup.cb = sizeof startup;
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdInput = stdinFile.Get();
            startup.hStdOutput = stdoutFile.Get();
            startup.hStdError = stderrFile.Get();
            started = CreateProcessA(executable.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                     0, nullptr, nullptr, &startup, &process);
        }
        if (!started) {
            result.err = "cannot start " + executable;
            return result;
        }
        // The caller owns both handles that CreateProcess returns, so the thread's is closed too,
        // though it is not used.
        Handle processHandle(process.hProcess);
        Handle threadHandle(process.hThread);
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code)) result.status = static_cast<int>(code);
    }
    result.out = out.Read();
    result.err = err.Read();
    return result;
}

std::string CommandLine(const std::string& executable, const std::vector<std::string>& arguments) {
    // The executable comes first, because the child's runtime takes the first item as argv[0].
    std::string commandLine = Quote(executable);
    for (const std::string& argument : arguments) commandLine += " " + Quote(argument);
    return commandLine;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input) {
    const std::string executable = WindowsPath(program);
    return Run(executable, CommandLine(executable, arguments), false, input);
}

ProcessResult RunProcessWide(const std::string& program,
                             const std::vector<std::string>& utf8Arguments,
                             const std::string& input) {
    const std::string executable = WindowsPath(program);
    return Run(executable, CommandLine(executable, utf8Arguments), true, input);
}

}  // namespace clitest
