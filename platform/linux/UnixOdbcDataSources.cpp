#include "UnixOdbcDataSources.h"

#include "IniFileLock.h"
#include "UnixOdbcFiles.h"

#include <odbcinst.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace platform::unixodbc {

namespace {

// unixODBC reads "ODBC.INI" from the user file, the system file or both, by its config
// mode; the mode is the process's, so it is put back on every path.
class ConfigMode {
public:
    explicit ConfigMode(UWORD mode) {
        SQLGetConfigMode(&previous_);
        SQLSetConfigMode(mode);
    }
    ~ConfigMode() { SQLSetConfigMode(previous_); }
    ConfigMode(const ConfigMode&) = delete;
    ConfigMode& operator=(const ConfigMode&) = delete;

private:
    UWORD previous_ = ODBC_BOTH_DSN;
};

// A profile read into a buffer that grows until the answer fits.
std::string ProfileRead(const char* section, const char* key) {
    std::string buffer(16 * 1024, '\0');
    while (true) {
        int length = SQLGetPrivateProfileString(section, key, "", buffer.data(),
                                                static_cast<int>(buffer.size()), "ODBC.INI");
        if (length < 0) length = 0;
        if (static_cast<std::size_t>(length) + 2 < buffer.size() || buffer.size() >= (1u << 24)) {
            buffer.resize(std::min(static_cast<std::size_t>(length), buffer.size() - 1));
            return buffer;
        }
        buffer.resize(buffer.size() * 4);
    }
}

// A list answer: names, each closed by NUL.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\0', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<DataSourceEntry> ListIn(UWORD mode, const std::string& file) {
    // unixODBC makes a missing user DSN file when asked to read it: a list only reads.
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return {};
    IniFileLock lock(file, IniFileLock::Mode::Shared);
    ConfigMode scope(mode);
    std::vector<DataSourceEntry> entries;
    for (std::string& section : SplitList(ProfileRead(nullptr, nullptr))) {
        // A file written in the Windows layout keeps its index of names in this section;
        // it is no data source itself.
        if (EqualsIgnoreCase(section, "ODBC Data Sources")) continue;
        // The key list is never served from unixODBC's cache, single values may be: look
        // the value's name up in the list first.
        std::string driver;
        for (const std::string& key : SplitList(ProfileRead(section.c_str(), nullptr)))
            if (EqualsIgnoreCase(key, "Driver")) driver = ProfileRead(section.c_str(), key.c_str());
        entries.push_back({std::move(section), std::move(driver)});
    }
    return entries;
}

}  // namespace

std::vector<DataSourceEntry> UnixOdbcDataSources::UserDataSources() {
    return ListIn(ODBC_USER_DSN, UserDsnFile());
}

std::vector<DataSourceEntry> UnixOdbcDataSources::SystemDataSources() {
    return ListIn(ODBC_SYSTEM_DSN, SystemDsnFile());
}

}  // namespace platform::unixodbc
