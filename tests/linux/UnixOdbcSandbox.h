#pragma once
// A throw-away unixODBC world for one test: a fresh folder that ODBCSYSINI (system DSN
// file odbc.ini and driver file odbcinst.ini) and ODBCINI (the user DSN file, in a home
// folder of its own) point into, removed again afterwards. unixODBC keeps a per-process
// cache of value reads, so each test runs in a process of its own (gtest_discover_tests).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace linuxtest {

enum class DsnStore { User, System };

class UnixOdbcSandbox {
public:
    UnixOdbcSandbox();   // makes the folder and points the environment into it
    ~UnixOdbcSandbox();  // puts the environment back and removes the folder
    UnixOdbcSandbox(const UnixOdbcSandbox&) = delete;
    UnixOdbcSandbox& operator=(const UnixOdbcSandbox&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    std::filesystem::path SystemDsnFile() const { return dir_ / "odbc.ini"; }
    std::filesystem::path UserDsnFile() const { return dir_ / "home" / ".odbc.ini"; }
    std::filesystem::path DriverFile() const { return dir_ / "odbcinst.ini"; }
    std::filesystem::path DsnFile(DsnStore store) const {
        return store == DsnStore::System ? SystemDsnFile() : UserDsnFile();
    }

    // Copies a file of the shared test data (e.g. "nwind.mdb") into the folder.
    std::filesystem::path CopyTestData(const std::string& name) const;

    // Registers "Microsoft Access Driver (*.mdb)" with MDB Tools' driver and the
    // build's setup library, through the registration library.
    bool RegisterAccessDriver(std::string& error) const;

private:
    struct SavedVariable {
        std::string name;
        std::optional<std::string> value;
    };
    std::filesystem::path dir_;
    std::vector<SavedVariable> saved_;
};

// A sandbox with the Access driver registered, for each test of a suite.
class UnixOdbcSandboxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { sandbox_.reset(); }
    UnixOdbcSandbox& Sandbox() { return *sandbox_; }

private:
    std::optional<UnixOdbcSandbox> sandbox_;
};

// The build's files.
std::string AccessSetupLibrary();   // libdunmereaccessS.so in the build tree
std::string MdbToolsDriver();       // MDB Tools' libmdbodbc.so
std::filesystem::path TestDataFile(const std::string& name);

inline constexpr const char* kAccessDriver = "Microsoft Access Driver (*.mdb)";

// --- unixODBC's view, through its own API ---

// The sections of a DSN file, and the keys of one section (lists: never cached).
std::vector<std::string> Sections(DsnStore store);
std::vector<std::string> Keys(DsnStore store, const std::string& dsn);
bool HasSection(DsnStore store, const std::string& dsn);  // ignoring case, as unixODBC does
// One value, or nothing when the key is missing. Every read is a fresh one: unixODBC
// keys its cache on the default text too, and each call passes a default of its own.
std::optional<std::string> Value(DsnStore store, const std::string& dsn, const std::string& key);

std::vector<std::string> DriverSections();
std::optional<std::string> DriverValue(const std::string& driver, const std::string& key);

// An attribute list: each pair closed by a NUL, then the final NUL.
std::string AttributeList(const std::vector<std::string>& pairs);

// SQLConfigDataSource with no window, the request's scope named in ODBCSEARCH as dunmere's
// installer names it (a setup library cannot read the config mode inside the call on
// unixODBC 2.3.13 and later). The installer's messages of the call, code and text.
bool ConfigDataSource(uint16_t request, const std::string& driver, const std::string& attributes);
// The same call as any other program makes it, with nothing named in ODBCSEARCH.
bool RawConfigDataSource(uint16_t request, const std::string& driver,
                         const std::string& attributes);
struct PostedError {
    uint32_t code = 0;
    std::string message;
};
std::vector<PostedError> InstallerErrors();
std::string FirstInstallerMessage();  // for failure messages; empty when there is none
uint16_t ConfigMode();
void SetConfigMode(uint16_t mode);

// Runs work in a child process that ends with _exit (no leak check of the sanitizer builds, no
// exit handlers of the test's process): the text it returns, and whether it returned at all and
// said yes. The child shares the environment, so the sandbox's too.
struct ChildResult {
    bool yes = false;  // the child returned and its work said yes
    std::string text;
};
ChildResult InChild(const std::function<bool(std::string& text)>& work);

// A file's bytes, or nothing when it does not exist.
std::optional<std::string> FileBytes(const std::filesystem::path& path);

// The three INI files of a sandbox, byte for byte.
struct IniSnapshot {
    std::optional<std::string> user;
    std::optional<std::string> system;
    std::optional<std::string> drivers;
    bool operator==(const IniSnapshot&) const = default;
};
IniSnapshot Snapshot(const UnixOdbcSandbox& sandbox);
std::ostream& operator<<(std::ostream& out, const IniSnapshot& snapshot);

}  // namespace linuxtest
