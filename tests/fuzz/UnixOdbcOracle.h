#pragma once
// unixODBC's own reading of one INI file, through its API, for the tests and fuzz targets
// that compare the store's reading with it. The file is the user DSN file of a folder of the process's
// own (ODBCINI); texts given to it hold no byte 0x01, which marks where an answer ends.

#include <optional>
#include <string>
#include <vector>

namespace unixodbctest {

class UnixOdbcOracle {
public:
    UnixOdbcOracle();
    ~UnixOdbcOracle();  // removes the folder
    UnixOdbcOracle(const UnixOdbcOracle&) = delete;
    UnixOdbcOracle& operator=(const UnixOdbcOracle&) = delete;
    void Write(const std::string& bytes) const;
    // The second reading: system as the system DSN file beside a user DSN file that holds
    // user, read as the driver manager reads them when it opens a DSN (config mode both,
    // the system file appended to the user's). Write goes back to the first.
    void WriteBeside(const std::string& system, const std::string& user) const;
    // A list (sections, or one section's keys); nothing when unixODBC reads nothing.
    std::optional<std::vector<std::string>> List(const char* section) const;
    // The sections of a file as unixODBC lists those of a DSN file: without the index of
    // DSN names, [ODBC Data Sources] (whose keys it still reads), as the store's DSN list.
    static std::vector<std::string> AsListed(std::vector<std::string> sections);
    std::optional<std::string> Value(const std::string& section, const std::string& key);
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    std::string file_;
    unsigned reads_ = 0;
};

}  // namespace unixodbctest
