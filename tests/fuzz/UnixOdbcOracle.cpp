#include "UnixOdbcOracle.h"

#include <platform/linux/IniText.h>

#include <odbcinst.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace unixodbctest {

UnixOdbcOracle::UnixOdbcOracle() {
    std::string pattern = "/tmp/dunmere-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    folder_ = pattern;
    file_ = folder_ + "/user.ini";
    ::setenv("ODBCINI", file_.c_str(), 1);
    ::setenv("ODBCSYSINI", folder_.c_str(), 1);
    ::setenv("HOME", folder_.c_str(), 1);
    SQLSetConfigMode(ODBC_USER_DSN);
}

UnixOdbcOracle::~UnixOdbcOracle() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void UnixOdbcOracle::WriteBeside(const std::string& system, const std::string& user) const {
    std::ofstream(folder_ + "/odbc.ini", std::ios::binary | std::ios::trunc) << system;
    Write(user);
    SQLSetConfigMode(ODBC_BOTH_DSN);
}

void UnixOdbcOracle::Write(const std::string& bytes) const {
    SQLSetConfigMode(ODBC_USER_DSN);
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << bytes;
    // Any write through the API empties unixODBC's cache of value reads, which would
    // otherwise grow with every read (each has a default of its own) and be searched
    // from end to end on each one. The write goes to a file of its own in the folder.
    SQLWritePrivateProfileString("cache", "cleared", "1", (folder_ + "/scratch.ini").c_str());
}

std::optional<std::vector<std::string>> UnixOdbcOracle::List(const char* section) const {
    std::string buffer(60000, '\x01');
    int length = SQLGetPrivateProfileString(section, nullptr, "", buffer.data(),
                                            static_cast<int>(buffer.size()), "ODBC.INI");
    if (length < 0) return std::nullopt;
    if (length == 0) return std::vector<std::string>{};  // an empty list: two NULs
    std::string written = buffer.substr(0, buffer.find('\x01'));
    if (!written.empty()) written.pop_back();
    std::vector<std::string> names;
    for (std::size_t at = 0; at < written.size();) {
        std::size_t end = written.find('\0', at);
        if (end == std::string::npos) end = written.size();
        names.push_back(written.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

std::vector<std::string> UnixOdbcOracle::AsListed(std::vector<std::string> sections) {
    std::erase_if(sections, [](const std::string& section) {
        return platform::unixodbc::SameIniName(section, "ODBC Data Sources");
    });
    return sections;
}

std::optional<std::string> UnixOdbcOracle::Value(const std::string& section, const std::string& key) {
    // A default of its own for each read: unixODBC answers repeated reads from a cache.
    std::string missing = "\x01missing" + std::to_string(++reads_);
    std::string buffer(4096, '\0');
    SQLGetPrivateProfileString(section.c_str(), key.c_str(), missing.c_str(), buffer.data(),
                               static_cast<int>(buffer.size()), "ODBC.INI");
    std::string value = buffer.c_str();
    if (value == missing) return std::nullopt;
    return value;
}

}  // namespace unixodbctest
