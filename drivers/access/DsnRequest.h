#pragma once
// One ConfigDSN request, read and checked in full before anything is written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace drivers::access {

enum class DsnAction { Add, Configure, Remove };

struct KeyValue {
    std::string key;
    std::string value;
};

struct DsnRequest {
    DsnAction action = DsnAction::Add;
    // Requests 4 to 6 given to ConfigDSN directly (unixODBC itself maps them to 1 to 3
    // in system mode) are carried out in system mode.
    bool forceSystemMode = false;
    std::string dsn;
    std::string driver;
    // The keys to write into the DSN's section, in the order given.
    std::vector<KeyValue> writes;
};

// unixODBC reads its INI files a line of at most this many characters at a time: the
// rest of a longer line is read as a line of its own, which can open a section, and
// longer names overrun its buffers when it writes them.
inline constexpr std::size_t kMaxIniLine = 999;

struct RequestError {
    uint32_t code = 0;  // an ODBC_ERROR_* code
    std::string message;
};

// Reads fRequest, lpszDriver and the NUL-separated, double-NUL-terminated attribute list.
// On success fills request; otherwise fills error and leaves request unspecified.
bool ReadDsnRequest(unsigned request, const char* driver, const char* attributes,
                    DsnRequest& out, RequestError& error);

// A key or value as unixODBC keeps it: without surrounding blanks.
std::string IniTrimmed(const std::string& text);

// Whether unixODBC would take name for the same key or section as expected: it
// ignores surrounding blanks and case.
bool SameIniName(const std::string& name, const std::string& expected);

}  // namespace drivers::access
