#include "UnixOdbcSandbox.h"

#include <AccessDriverRegistration.h>
#include <UnixOdbcConfigMode.h>
#include <UnixOdbcFiles.h>

#include <odbcinst.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace linuxtest {

namespace fs = std::filesystem;

namespace {

const char* const kVariables[] = {"ODBCSYSINI", "ODBCINI", "ODBCINSTINI", "HOME", "ODBCSEARCH"};

// Puts unixODBC into a store's config mode for one read.
class ModeScope {
public:
    // The config mode belongs to the whole process, so the old one is kept and put back when the
    // read is over.
    explicit ModeScope(DsnStore store) {
        SQLGetConfigMode(&previous_);
        SQLSetConfigMode(store == DsnStore::System ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);
    }
    ~ModeScope() { SQLSetConfigMode(previous_); }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;

private:
    UWORD previous_ = ODBC_BOTH_DSN;
};

std::vector<std::string> ReadList(const char* section, const char* file) {
    std::vector<char> buffer(64 * 1024);
    // A null key asks for the names of the section's keys, and a null section for the names of the
    // sections. They come back one after another, each closed by a NUL.
    int length = SQLGetPrivateProfileString(section, nullptr, "", buffer.data(),
                                            static_cast<int>(buffer.size()), file);
    std::vector<std::string> names;
    // For "Ab", NUL, "Cde", NUL the positions are 0, 3 and 7. The loop ends at the returned length
    // or at an empty name, whichever comes first.
    for (int at = 0; at < length && buffer[at] != '\0';) {
        names.emplace_back(&buffer[at]);
        at += static_cast<int>(names.back().size()) + 1;
    }
    return names;
}

std::optional<std::string> ReadValue(const char* section, const char* key, const char* file) {
    static unsigned counter = 0;
    // The number makes the default differ from call to call, and the control character keeps it
    // apart from ordinary values.
    std::string missing = "\x01missing-" + std::to_string(++counter);
    std::array<char, 4096> buffer{};
    SQLGetPrivateProfileString(section, key, missing.c_str(), buffer.data(),
                               static_cast<int>(buffer.size()), file);
    // Getting the default back means the key is missing; a key with an empty value gives an empty
    // string instead.
    if (missing == buffer.data()) return std::nullopt;
    return std::string(buffer.data());
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can hold for bytes
               // above 127.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Where DUNMERE_EXPECT_UNIXODBC_LIB names the unixODBC that a run is for (ctest --preset
// linux-unixodbc-2.3.14), every test fails unless this process loaded that one: a run that
// silently used another would prove nothing.
class LoadedUnixOdbcCheck final : public ::testing::Environment {
public:
    void SetUp() override {
        const char* expected = std::getenv("DUNMERE_EXPECT_UNIXODBC_LIB");
        if (expected == nullptr) return;
        std::error_code ec;
        fs::path want = fs::canonical(expected, ec);
        if (ec) {
            ADD_FAILURE() << "no unixODBC at " << expected << ": run scripts/build-unixodbc.sh";
            return;
        }
        Dl_info info{};
        if (::dladdr(reinterpret_cast<void*>(&::SQLConfigDataSource), &info) == 0 ||
            info.dli_fname == nullptr) {
            ADD_FAILURE() << "cannot tell which libodbcinst this process loaded";
            return;
        }
        fs::path loaded = fs::canonical(info.dli_fname, ec);
        if (ec || loaded.parent_path() != want)
            ADD_FAILURE() << "this process loaded " << info.dli_fname << ", not the unixODBC in "
                          << want;
        // The tests that open a DSN with isql take the first on the path.
        std::optional<fs::path> isql;
        std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
        for (std::string dir; !isql && std::getline(path, dir, ':');)
            if (!dir.empty() && ::access((fs::path(dir) / "isql").c_str(), X_OK) == 0)
                isql = fs::canonical(fs::path(dir) / "isql", ec);
        if (!isql || isql->parent_path() != want.parent_path() / "bin")
            ADD_FAILURE() << "isql on the path is " << (isql ? isql->string() : "missing")
                          << ", not the one beside " << want;
    }
};

[[maybe_unused]] const auto* const kLoadedUnixOdbcCheck =
    ::testing::AddGlobalTestEnvironment(new LoadedUnixOdbcCheck);

}  // namespace

UnixOdbcSandbox::UnixOdbcSandbox() {
    std::string pattern = (fs::temp_directory_path() / "dunmere-odbc-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    fs::create_directory(dir_ / "home");
    for (const char* name : kVariables) {
        const char* value = std::getenv(name);
        saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    ::setenv("ODBCSYSINI", dir_.c_str(), 1);
    ::setenv("ODBCINI", UserDsnFile().c_str(), 1);
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    ::unsetenv("ODBCINSTINI");
    ::unsetenv("ODBCSEARCH");  // a developer's own would move every request
}

UnixOdbcSandbox::~UnixOdbcSandbox() {
    for (const SavedVariable& variable : saved_) {
        if (variable.value) ::setenv(variable.name.c_str(), variable.value->c_str(), 1);
        else ::unsetenv(variable.name.c_str());
    }
    std::error_code ec;
    // The error_code form reports a failure without throwing, which a destructor must not do.
    fs::remove_all(dir_, ec);
}

fs::path UnixOdbcSandbox::CopyTestData(const std::string& name) const {
    fs::path target = dir_ / name;
    fs::copy_file(TestDataFile(name), target, fs::copy_options::overwrite_existing);
    // The copy takes over the source's permissions, so one made from read-only test data could not
    // be written by a test.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    return target;
}

bool UnixOdbcSandbox::RegisterAccessDriver(std::string& error) const {
    return drivers::access::InstallAccessDriver({MdbToolsDriver(), AccessSetupLibrary()}, error);
}

void UnixOdbcSandboxTest::SetUp() {
    // Must come before DriverFile() below, whose call may be the process's first use of unixODBC
    // and so fix the folder.
    sandbox_.emplace();
    // unixODBC settles its system folder at its first use in a process.
    ASSERT_EQ(fs::path(platform::unixodbc::DriverFile()), sandbox_->DriverFile())
        << "unixODBC was used in this process before the sandbox: run one test per process";
    std::string error;
    ASSERT_TRUE(sandbox_->RegisterAccessDriver(error)) << error;
}

std::string AccessSetupLibrary() { return DUNMERE_ACCESS_SETUP_LIBRARY; }
std::string MdbToolsDriver() { return DUNMERE_MDBTOOLS_DRIVER; }
fs::path TestDataFile(const std::string& name) { return fs::path(DUNMERE_TESTDATA_DIR) / name; }

std::vector<std::string> Sections(DsnStore store) {
    // Lives until the return, so the read happens in the store's mode.
    ModeScope mode(store);
    return ReadList(nullptr, "ODBC.INI");
}

std::vector<std::string> Keys(DsnStore store, const std::string& dsn) {
    ModeScope mode(store);
    return ReadList(dsn.c_str(), "ODBC.INI");
}

bool HasSection(DsnStore store, const std::string& dsn) {
    for (const std::string& section : Sections(store))
        if (EqualsIgnoreCase(section, dsn)) return true;
    return false;
}

std::optional<std::string> Value(DsnStore store, const std::string& dsn, const std::string& key) {
    ModeScope mode(store);
    return ReadValue(dsn.c_str(), key.c_str(), "ODBC.INI");
}

// No ModeScope here: the driver file is not split into a user and a system one.
std::vector<std::string> DriverSections() { return ReadList(nullptr, "ODBCINST.INI"); }

std::optional<std::string> DriverValue(const std::string& driver, const std::string& key) {
    return ReadValue(driver.c_str(), key.c_str(), "ODBCINST.INI");
}

std::string AttributeList(const std::vector<std::string>& pairs) {
    std::string list;
    // Two pairs "A=1" and "B=2" give A=1, NUL, B=2, NUL, and the line after the loop adds the last
    // NUL.
    for (const std::string& pair : pairs) list.append(pair).push_back('\0');
    list.push_back('\0');
    return list;
}

bool ConfigDataSource(uint16_t request, const std::string& driver, const std::string& attributes) {
    platform::unixodbc::SearchVariableScope scope(platform::unixodbc::ModeOfRequest(request));
    return ::SQLConfigDataSource(nullptr, request, driver.c_str(), attributes.c_str()) != 0;
}

bool RawConfigDataSource(uint16_t request, const std::string& driver,
                         const std::string& attributes) {
    return ::SQLConfigDataSource(nullptr, request, driver.c_str(), attributes.c_str()) != 0;
}

std::vector<PostedError> InstallerErrors() {
    std::vector<PostedError> errors;
    // The installer keeps at most eight errors, numbered from 1.
    for (WORD index = 1; index <= 8; ++index) {
        DWORD code = 0;
        std::array<char, 1024> message{};
        WORD length = 0;
        RETCODE rc = ::SQLInstallerError(index, &code, message.data(),
                                         static_cast<WORD>(message.size()), &length);
        // Success with info means the text was cut to fit the buffer, so the error still counts.
        // Any other code ends the list.
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
        errors.push_back({static_cast<uint32_t>(code), message.data()});
    }
    return errors;
}

std::string FirstInstallerMessage() {
    std::vector<PostedError> errors = InstallerErrors();
    return errors.empty() ? std::string() : errors.front().message;
}

uint16_t ConfigMode() {
    UWORD mode = ODBC_BOTH_DSN;
    SQLGetConfigMode(&mode);
    return mode;
}

void SetConfigMode(uint16_t mode) { SQLSetConfigMode(mode); }

ChildResult InChild(const std::function<bool(std::string& text)>& work) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {false, "no pipe"};
    pid_t pid = fork();
    if (pid < 0) return {false, "no child"};
    if (pid == 0) {
        // The child only writes, so it drops its copy of the read end.
        close(pipeFds[0]);
        std::string text;
        bool yes = work(text);
        (void)!write(pipeFds[1], text.data(), text.size());
        _exit(yes ? 0 : 1);
    }
    // While the parent held this end open, its read loop would never see the end of the data.
    close(pipeFds[1]);
    ChildResult result;
    char buffer[512];
    // Reads to the end before waiting: a child with more text than the pipe holds would block in
    // write, and a parent already in waitpid would wait forever.
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.text.append(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A crash in the child counts as no, whatever text arrived before it.
    result.yes = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

std::optional<std::string> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    // An empty file puts the output stream into a failed state, but str() still gives an empty
    // string, so it stays distinct from a missing file.
    bytes << in.rdbuf();
    return bytes.str();
}

IniSnapshot Snapshot(const UnixOdbcSandbox& sandbox) {
    return {FileBytes(sandbox.UserDsnFile()), FileBytes(sandbox.SystemDsnFile()),
            FileBytes(sandbox.DriverFile())};
}

// GoogleTest prints a snapshot through this operator when a comparison fails, so the differing
// files can be read in the log.
std::ostream& operator<<(std::ostream& out, const IniSnapshot& snapshot) {
    auto show = [&out](const char* name, const std::optional<std::string>& bytes) {
        out << "--- " << name << ": " << (bytes ? "\n" + *bytes : std::string("(missing)\n"));
    };
    show("user DSN file", snapshot.user);
    show("system DSN file", snapshot.system);
    show("driver file", snapshot.drivers);
    return out;
}

}  // namespace linuxtest
