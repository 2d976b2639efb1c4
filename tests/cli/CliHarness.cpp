#include "CliHarness.h"

#include <atomic>
#include <fstream>
#include <sstream>

namespace clitest {

namespace fs = std::filesystem;

CliResult RunInProcess(const std::vector<std::string>& arguments, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    CliResult result;
    result.status = dunmere::cli::RunCli(arguments, {in, out, err});
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Splits at NULs and stops at the first empty pair, which ends such a list: "DSN=Sales", NUL,
// "DBQ=x", NUL, NUL gives two pairs.
std::vector<std::string> Pairs(const std::string& attributes) {
    std::vector<std::string> pairs;
    std::size_t start = 0;
    while (start < attributes.size()) {
        std::size_t end = attributes.find('\0', start);
        // The last pair may lack its NUL and then runs to the end of the text.
        if (end == std::string::npos) end = attributes.size();
        if (end == start) break;
        pairs.push_back(attributes.substr(start, end - start));
        start = end + 1;
    }
    return pairs;
}

// A final line feed adds no empty line, while blank lines in between do count. "a\r\nb\n" gives
// "a" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

ScratchFolder::ScratchFolder() {
    static std::atomic<unsigned> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info, and a fixed word takes its place. The counter
    // keeps several folders of one test apart.
    std::string name = std::string("dunmere-cli-") + (info ? info->name() : "test") + "-" +
                       std::to_string(++counter);
    // Names of parameterized tests contain "/", which would otherwise make nested folders.
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    path_ = fs::temp_directory_path() / name;
    // The counter restarts with each process, so an earlier run may have left a folder of the same
    // name.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // With an error code remove_all reports failure without throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
    fs::path file = path_ / name;
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before its path is returned. Binary mode keeps line feeds unchanged.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

CliOnDoubles::CliOnDoubles() {
    fake_.registry.SetValue(platform::RootKey::LocalMachine, kAccessDriverKey, "Driver",
                            kAccessDriverLibrary);
    fake_.registry.SetValue(platform::RootKey::LocalMachine, kAccessDriverKey, "DriverODBCVer",
                            "02.50");
    fake_.registry.SetValue(platform::RootKey::LocalMachine, kAccessDriverKey, "FileExtns",
                            "*.mdb");
    fake_.registry.SetValue(platform::RootKey::LocalMachine, kAccessDriverKey, "Setup",
                            kAccessSetupLibrary);
    fake_.installer.respond = Storing();
}

std::function<bool(const platform::testing::InstallerCall&)> CliOnDoubles::Storing(
    std::function<bool(const platform::testing::InstallerCall&)> respond) {
    return [this, respond](const platform::testing::InstallerCall& call) {
        if (respond ? !respond(call) : !fake_.installer.answer) return false;
        const auto scope = call.request >= 4 && call.request <= 6 ? platform::DsnScope::System
                                                                  : platform::DsnScope::User;
        std::string name = call.request == 7 ? "Default" : "";
        std::vector<platform::DsnAttribute> pairs;
        for (const std::string& pair : Pairs(call.attributes)) {
            const std::size_t equals = pair.find('=');
            std::string key = pair.substr(0, equals);
            std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
            if (key == "DSN") name = value;
            if (key != "DSN" && key != "PWD") pairs.push_back({key, value});
        }
        auto set = [](std::vector<platform::DsnAttribute>& into, const platform::DsnAttribute& a) {
            for (platform::DsnAttribute& have : into)
                if (have.key == a.key) return void(have.value = a.value);
            into.push_back(a);
        };
        auto at = dsns_.stored.find({scope, name});
        if (call.request == 1 || call.request == 4) {
            std::vector<platform::DsnAttribute> fresh{{"Driver", call.driver}};
            for (const platform::DsnAttribute& pair : pairs) set(fresh, pair);
            dsns_.stored[{scope, name}] = std::move(fresh);
        } else if ((call.request == 2 || call.request == 5) && at != dsns_.stored.end()) {
            for (const platform::DsnAttribute& pair : pairs) set(at->second, pair);
        } else if (at != dsns_.stored.end()) {
            dsns_.stored.erase(at);
        }
        return true;
    };
}

void CliOnDoubles::StoreDsn(platform::DsnScope scope, const std::string& name,
                            std::vector<platform::DsnAttribute> attributes) {
    // Driver goes in front of the caller's attributes.
    attributes.insert(attributes.begin(), {"Driver", kAccessDriver});
    // Replaces an earlier entry of the same scope and name, whereas the data source list below
    // gains another one. Store each DSN once.
    dsns_.stored[{scope, name}] = std::move(attributes);
    (scope == platform::DsnScope::System ? dataSources_.system : dataSources_.user)
        .push_back({name, kAccessDriver});
    fake_.registry.SetValue(scope == platform::DsnScope::System ? platform::RootKey::LocalMachine
                                                                : platform::RootKey::CurrentUser,
                            "Software\\ODBC\\ODBC.INI\\" + name, "Driver", kAccessDriver);
}

void CliOnDoubles::InstallerCreatesKeys() {
    fake_.installer.respond = Storing([this](const platform::testing::InstallerCall& call) {
        std::vector<std::string> pairs = Pairs(call.attributes);
        std::string dsn = pairs.empty() ? std::string() : pairs.front().substr(4);
        auto root = call.request == 4 || call.request == 5 ? platform::RootKey::LocalMachine
                                                           : platform::RootKey::CurrentUser;
        fake_.registry.AddKey(root, "Software\\ODBC\\ODBC.INI\\" + dsn);
        return true;
    });
}

bool CliOnDoubles::AnyRegistryWrite() const {
    return !fake_.registry.OperationsOf(platform::testing::RegistryOpKind::WriteString).empty();
}

}  // namespace clitest
