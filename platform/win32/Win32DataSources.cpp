/*
 * Lists ODBC data sources by reading the values of one index key, under the current user's root or
 * the machine's. Both public methods pass their root to the same routine, which sizes its buffers
 * from the key, then enumerates until Windows reports no more items. A key that cannot be opened
 * gives an empty list, while a failure during reading throws.
 */
#include "Win32DataSources.h"

#include "RegistryKey.h"
#include "Win32Error.h"

#include <platform/Registry.h>

#include <windows.h>

namespace platform::win32 {

namespace {

constexpr const char* kIndexKey = "Software\\ODBC\\ODBC.INI\\ODBC Data Sources";

// Each value of the index names a data source; its data is the driver's description.
std::vector<DataSourceEntry> ListIn(HKEY root) {
    std::vector<DataSourceEntry> entries;
    HKEY opened = nullptr;
    // No index yet means no data source of that kind.
    if (RegOpenKeyExA(root, kIndexKey, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return entries;
    // Owned from here on, so the throws below still close the key.
    RegistryKey key(opened);

    DWORD maxName = 0, maxData = 0;
    LONG rc = RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, &maxName, &maxData, nullptr, nullptr);
    if (rc != ERROR_SUCCESS)
        throw ERegistryException("Failed to read the ODBC data source index: " +
                                 ErrorText(static_cast<uint32_t>(rc)));
    // The reported name length leaves out the terminating NUL, which the enumeration also writes;
    // hence the extra character.
    std::string name(maxName + 1, '\0');
    std::string data(maxData + 1, '\0');
    for (DWORD index = 0;;) {
        // The call overwrites both lengths with what it stored, so they are set back to the full
        // capacity in every round.
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataLength = static_cast<DWORD>(data.size());
        DWORD type = REG_NONE;
        rc = RegEnumValueA(key.Get(), index, name.data(), &nameLength, nullptr, &type,
                           reinterpret_cast<BYTE*>(data.data()), &dataLength);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc == ERROR_MORE_DATA) {
            // A value grew while listing: read this index again into more room.
            name.resize(name.size() * 2 + 256);
            data.resize(data.size() * 2 + 256);
            continue;
        }
        if (rc != ERROR_SUCCESS)
            throw ERegistryException("Failed to read the ODBC data source index: " +
                                     ErrorText(static_cast<uint32_t>(rc)));
        // Stays empty for a value that is not a string; the data source is still listed.
        std::string driver;
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            driver.assign(data.data(), dataLength);
            if (auto end = driver.find('\0'); end != std::string::npos) driver.resize(end);
        }
        entries.push_back({std::string(name.data(), nameLength), std::move(driver)});
        ++index;
    }
    return entries;
}

}  // namespace

std::vector<DataSourceEntry> Win32DataSources::UserDataSources() {
    return ListIn(HKEY_CURRENT_USER);
}

std::vector<DataSourceEntry> Win32DataSources::SystemDataSources() {
    return ListIn(HKEY_LOCAL_MACHINE);
}

}  // namespace platform::win32
