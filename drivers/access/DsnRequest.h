#pragma once
// One ConfigDSN request, read and checked in full before anything is written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace drivers::access {

enum class DsnAction { Add, Configure, Remove };

// The data source that a remove-default request removes, whatever the list names.
inline constexpr const char* kDefaultDsn = "Default";

struct KeyValue {
    std::string key;
    std::string value;
};

struct DsnRequest {
    DsnAction action = DsnAction::Add;
    // Requests 4 to 6 given to ConfigDSN directly (unixODBC itself maps them to 1 to 3
    // in system mode) are carried out in system mode.
    bool forceSystemMode = false;
    // Request 7: the default data source is removed.
    bool removeDefault = false;
    std::string dsn;
    std::string driver;
    // The keys to write into the DSN's section, in the order given.
    std::vector<KeyValue> writes;
};

struct RequestError {
    uint32_t code = 0;  // an ODBC_ERROR_* code
    std::string message;
};

// Reads fRequest, lpszDriver and the NUL-separated, double-NUL-terminated attribute list.
// On success fills request; otherwise fills error and leaves request unspecified.
bool ReadDsnRequest(unsigned request, const char* driver, const char* attributes,
                    DsnRequest& out, RequestError& error);

}  // namespace drivers::access
