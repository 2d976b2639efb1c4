#include "Win32DataSources.h"

#include "RegistryKey.h"
#include "WideText.h"
#include "Win32Error.h"

#include <platform/OdbcKeyPaths.h>
#include <platform/OdbcNames.h>
#include <platform/Registry.h>

#include <windows.h>

#include <optional>
#include <string_view>

namespace platform::win32 {

namespace {

// The index of the data sources' names, beside their keys.
std::wstring IndexKey() {
    return AnsiToWide(std::string(kDataSourcesKey) + "\\" + std::string(kDataSourceIndex));
}

// UTF-16 as UTF-8, for a name the code page cannot hold.
std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// Each value of the index names a data source; its data is the driver's description. The
// names are read wide: RegEnumValueA would put a look-alike ("Cafe" for "Café" under 932) or
// "?" in place of a character the code page has not, and give a name of no data source.
std::vector<DataSourceEntry> ListIn(HKEY root) {
    std::vector<DataSourceEntry> entries;
    HKEY opened = nullptr;
    // No index yet means no data source of that kind.
    if (RegOpenKeyExW(root, IndexKey().c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return entries;
    RegistryKey key(opened);

    DWORD maxName = 0, maxData = 0;
    LONG rc = RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, &maxName, &maxData, nullptr, nullptr);
    if (rc != ERROR_SUCCESS)
        throw ERegistryException(
            "Failed to read the ODBC data source index: " + ErrorText(static_cast<uint32_t>(rc)),
            ErrorCode(rc));
    std::wstring name(maxName + 1, L'\0');
    std::wstring data(maxData / sizeof(wchar_t) + 1, L'\0');
    for (DWORD index = 0;;) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataBytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        DWORD type = REG_NONE;
        rc = RegEnumValueW(key.Get(), index, name.data(), &nameLength, nullptr, &type,
                           reinterpret_cast<BYTE*>(data.data()), &dataBytes);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc == ERROR_MORE_DATA) {
            // A value grew while listing: read this index again into more room.
            name.resize(name.size() * 2 + 256);
            data.resize(data.size() * 2 + 256);
            continue;
        }
        if (rc != ERROR_SUCCESS)
            throw ERegistryException("Failed to read the ODBC data source index: " +
                                         ErrorText(static_cast<uint32_t>(rc)),
                                     ErrorCode(rc));
        std::wstring_view driver;
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            driver = std::wstring_view(data.data(), dataBytes / sizeof(wchar_t));
            if (auto end = driver.find(L'\0'); end != std::wstring_view::npos)
                driver = driver.substr(0, end);
        }
        const std::wstring_view wideName(name.data(), nameLength);
        DataSourceEntry entry;
        if (std::optional<std::string> ansi = WideToAnsi(wideName))
            entry.name = std::move(*ansi);
        else
            entry.unheldName = Utf8(wideName);
        // A description the code page cannot hold is none the installer knows by ANSI text.
        entry.driver = WideToAnsi(driver).value_or(std::string());
        entries.push_back(std::move(entry));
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
