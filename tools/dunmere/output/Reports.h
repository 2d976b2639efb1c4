#pragma once
// The data the read-only commands report, and the parts of a dry-run report both output
// forms share.

#include "dryrun/DryRunReport.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dunmere::cli {

struct AttributePair {
    std::string key;  // without its "="
    std::string value;
};

struct DriverRow {
    int32_t number = 0;
    std::string description;
    std::string fileType;
    // GetODBCInfo's Driver field, and the length of the registered Driver value it cuts to it.
    std::string driver;
    std::size_t driverLength = 0;
    std::string setup, setup64;  // the registration's setup libraries, where set
    // The key of the setup library the installer loads (Linux: 64-bit unixODBC takes Setup64
    // where it is set); empty where the platform has no choice to tell.
    std::string loadedSetupKey;
    bool registered = false;  // whether the driver has a registration at all
    // The registration as its key stores it: every value, in the store's order.
    std::vector<AttributePair> registration;
};

struct DataSourceRow {
    std::string scope;  // "user" or "system"
    std::string name;
    std::string driver;
    std::string unheldName;  // UTF-8, where the code page cannot hold the name (name is empty)
};

// PWD in any case: the one key whose value is never shown.
bool IsPasswordKey(const std::string& key);

// The value as a report shows it: a password "********" when it is not empty.
std::string ShownValue(const std::string& key, const std::string& value);

// The pairs of an attribute list, the password's value masked: "********" when it is not
// empty, so that neither it nor its length shows.
std::vector<AttributePair> ShownAttributes(const std::string& attributes);

// "ODBC_ADD_DSN" and so on; "" for a code outside 1 to 7.
std::string RequestName(int32_t request);

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE".
std::string RootName(platform::RootKey root);

// A registry path without its leading and trailing backslash.
std::string KeyName(const std::string& path);

// Root and path as one place for messages: "HKEY_CURRENT_USER\Software\ODBC\...". On Windows
// a machine key is marked as the 32-bit view's, where this 32-bit program's keys live (below
// WOW6432Node on 64-bit Windows).
std::string PlaceName(platform::RootKey root, const std::string& path);

}  // namespace dunmere::cli
