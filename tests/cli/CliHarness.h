#pragma once
// The dunmere command run in-process on the recording doubles: the installer, a registry in
// memory that holds the Access driver's registration, the data source list and the messages.

#include <cli/Cli.h>

#include <platform/testing/FakePlatform.h>
#include <platform/testing/RecordingDataSources.h>
#include <platform/testing/RecordingDsnAttributes.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace clitest {

inline constexpr const char* kAccessDriver = "Microsoft Access Driver (*.mdb)";
inline constexpr const char* kAccessDriverKey =
    "Software\\ODBC\\ODBCINST.INI\\Microsoft Access Driver (*.mdb)";
// The Driver and Setup values of the registration the doubles hold.
inline constexpr const char* kAccessDriverLibrary = "/opt/dunmere-test/libaccess.so";
inline constexpr const char* kAccessSetupLibrary = "/opt/dunmere-test/libaccessS.so";

// A database path in the platform's own form, and the folder the component derives from it.
#ifdef _WIN32
inline constexpr const char* kDatabase = "C:\\Data\\nwind.mdb";
inline constexpr const char* kDatabaseDir = "C:\\Data\\";
#else
inline constexpr const char* kDatabase = "/srv/data/nwind.mdb";
inline constexpr const char* kDatabaseDir = "/srv/data/";
#endif

// A workgroup file in the platform's own absolute form (on Windows one without a drive is
// made absolute on the current drive).
#ifdef _WIN32
inline constexpr const char* kWorkgroup = "C:\\Data\\secured.mdw";
#else
inline constexpr const char* kWorkgroup = "/srv/data/secured.mdw";
#endif

// How messages name a driver and the machine's keys: on Windows this 32-bit program's.
#ifdef _WIN32
inline constexpr const char* kDriverKind = "32-bit ";
inline constexpr const char* kMachineView = " (the 32-bit view)";
#else
inline constexpr const char* kDriverKind = "";
inline constexpr const char* kMachineView = "";
#endif

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

CliResult RunInProcess(const std::vector<std::string>& arguments, const std::string& input = "");

// The pairs of an attribute list as "KEY=value", without the NULs.
std::vector<std::string> Pairs(const std::string& attributes);

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// A scratch folder of the test's own, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& path);

class CliOnDoubles : public ::testing::Test {
protected:
    CliOnDoubles();

    CliResult Run(const std::vector<std::string>& arguments, const std::string& input = "") {
        return RunInProcess(arguments, input);
    }
    // The installer makes the DSN's key under the request's root when it succeeds, as a
    // driver's setup does, so that the workgroup step finds it.
    void InstallerCreatesKeys();
    // An installer that answers as respond does (as answer says where it is not given) and, where
    // it succeeds, changes the attribute reader's DSN as a setup stores a request: an add writes
    // Driver and the request's pairs but DSN and PWD, a configure sets the pairs it names, a
    // remove takes the DSN away. Every test's installer
    // starts as Storing().
    std::function<bool(const platform::testing::InstallerCall&)> Storing(
        std::function<bool(const platform::testing::InstallerCall&)> respond = {});
    bool AnyRegistryWrite() const;
    // An existing Access DSN, as the attribute reader, the data source list and the registry
    // (its key with Driver) hold it.
    void StoreDsn(platform::DsnScope scope, const std::string& name,
                  std::vector<platform::DsnAttribute> attributes = {});

    platform::testing::FakePlatform fake_;
    platform::testing::RecordingDataSources dataSources_;
    platform::testing::RecordingDsnAttributes dsns_;

private:
    platform::ScopedOverride dataSourcesOverride_{
        platform::Services{nullptr, nullptr, nullptr, nullptr, &dataSources_}};
    platform::ScopedDsnAttributes dsnsOverride_{dsns_};
};

}  // namespace clitest
