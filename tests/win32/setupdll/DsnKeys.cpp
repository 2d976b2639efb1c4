#include "DsnKeys.h"

#include <platform/win32/RegistryKey.h>

#include <odbcinst.h>

#include <cctype>

using platform::win32::RegistryKey;

namespace setupdll {

namespace {

constexpr const char* kOdbcIni = "Software\\ODBC\\ODBC.INI";
constexpr const char* kDataSources = "Software\\ODBC\\ODBC.INI\\ODBC Data Sources";
constexpr const char* kOdbcInstIni = "Software\\ODBC\\ODBCINST.INI";

std::string KeyOf(const std::string& dsn) { return std::string(kOdbcIni) + "\\" + dsn; }

// Compares without regard to case, so "pwd" and "Pwd" are caught too. The casts are needed because
// toupper is undefined for negative char values.
bool IsKey(const std::string& key, const char* wanted) {
    if (key.size() != std::char_traits<char>::length(wanted)) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(key[i])) !=
            std::toupper(static_cast<unsigned char>(wanted[i])))
            return false;
    return true;
}

std::string Reason(LONG rc) {
    return rc == ERROR_ACCESS_DENIED ? " (access denied)" : " (error " + std::to_string(rc) + ")";
}

bool SetString(HKEY key, const std::string& name, const std::string& value) {
    // The size counts the closing NUL, which a REG_SZ value should be stored with: "abc" is
    // written as 4 bytes.
    return RegSetValueExA(key, name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

bool HasListEntry(HKEY root, const std::string& dsn) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, kDataSources, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return false;
    RegistryKey list(opened);
    return RegQueryValueExA(list.Get(), dsn.c_str(), nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

// The library the installer registered for the driver, as a driver's setup records it in
// the DSN's Driver value.
std::string DriverLibrary(const std::string& driver) {
    HKEY opened = nullptr;
    const std::string key = std::string(kOdbcInstIni) + "\\" + driver;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &opened) !=
        ERROR_SUCCESS)
        return {};
    RegistryKey registration(opened);
    char library[1024] = {};
    DWORD size = sizeof library - 1;
    DWORD type = REG_NONE;
    if (RegQueryValueExA(registration.Get(), "Driver", nullptr, &type,
                         reinterpret_cast<BYTE*>(library), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return library;
}

// The DSN's key with its Driver value and its entry in the list, as SQLWriteDSNToIni makes
// them. Wine's SQLWriteDSNToIni and SQLRemoveDSNFromIni act under the machine's root whatever
// the config mode, so a user DSN is made and removed here as they would make it under the
// current user's; a system DSN goes through them.
bool WriteDsnToIni(HKEY root, const std::string& dsn, const std::string& driver) {
    if (root == HKEY_LOCAL_MACHINE) return SQLWriteDSNToIni(dsn.c_str(), driver.c_str()) != FALSE;
    HKEY opened = nullptr;
    if (RegCreateKeyExA(root, KeyOf(dsn).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS)
        return false;
    RegistryKey key(opened);
    HKEY listOpened = nullptr;
    if (RegCreateKeyExA(root, kDataSources, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &listOpened,
                        nullptr) != ERROR_SUCCESS)
        return false;
    RegistryKey list(listOpened);
    return SetString(key.Get(), "Driver", DriverLibrary(driver)) &&
           SetString(list.Get(), dsn, driver);
}

bool RemoveDsnFromIni(HKEY root, const std::string& dsn) {
    if (root == HKEY_LOCAL_MACHINE) return SQLRemoveDSNFromIni(dsn.c_str()) != FALSE;
    HKEY listOpened = nullptr;
    if (RegOpenKeyExA(root, kDataSources, 0, KEY_SET_VALUE, &listOpened) == ERROR_SUCCESS) {
        RegistryKey list(listOpened);
        RegDeleteValueA(list.Get(), dsn.c_str());
    }
    RegDeleteTreeA(root, KeyOf(dsn).c_str());
    return true;
}

// Whether the list of data sources may be read and changed (made, with create); a list that
// is not there is no obstacle to a removal.
bool ListMayChange(HKEY root, bool create, std::string& error) {
    HKEY opened = nullptr;
    constexpr REGSAM kAccess = KEY_QUERY_VALUE | KEY_SET_VALUE;
    const LONG rc = create ? RegCreateKeyExA(root, kDataSources, 0, nullptr, 0, kAccess, nullptr,
                                             &opened, nullptr)
                           : RegOpenKeyExA(root, kDataSources, 0, kAccess, &opened);
    if (rc == ERROR_SUCCESS) {
        RegistryKey list(opened);
        return true;
    }
    if (!create && rc == ERROR_FILE_NOT_FOUND) return true;
    error = "Cannot open the list of data sources" + Reason(rc);
    return false;
}

}  // namespace

HKEY RootForConfigMode() {
    // This start value remains if the call does not set the mode, and then leads to the current
    // user's root.
    UWORD mode = ODBC_BOTH_DSN;
    SQLGetConfigMode(&mode);
    return mode == ODBC_SYSTEM_DSN ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

bool DsnExists(HKEY root, const std::string& dsn) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, KeyOf(dsn).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegistryKey opened(key);
    return true;
}

bool WriteDsn(HKEY root, const std::string& dsn, const std::string& driver,
              const std::vector<AttributePair>& pairs, bool create, std::string& error) {
    // The list must take the DSN before anything is written: a key that no list entry names
    // would be a data source that no program lists.
    if (!ListMayChange(root, true, error)) return false;

    if (create && !WriteDsnToIni(root, dsn, driver)) {
        RemoveDsnFromIni(root, dsn);
        error = "Cannot write data source " + dsn;
        return false;
    }
    HKEY opened = nullptr;
    if (const LONG rc = RegOpenKeyExA(root, KeyOf(dsn).c_str(), 0, KEY_WRITE, &opened);
        rc != ERROR_SUCCESS) {
        if (create) RemoveDsnFromIni(root, dsn);
        error = "Cannot open the key of data source " + dsn + Reason(rc);
        return false;
    }
    RegistryKey key(opened);
    for (const auto& [name, value] : pairs) {
        // The password is given when connecting; it is not kept in the registry. Driver is
        // the registered library, which SQLWriteDSNToIni recorded.
        if (IsKey(name, "DSN") || IsKey(name, "PWD") || IsKey(name, "Driver")) continue;
        if (!SetString(key.Get(), name, value)) {
            key.Reset();
            if (create) RemoveDsnFromIni(root, dsn);
            error = "Cannot write " + name + " of data source " + dsn;
            return false;
        }
    }
    return true;
}

bool RemoveDsn(HKEY root, const std::string& dsn, std::string& error) {
    // An entry that may not be deleted would outlive its key.
    if (!ListMayChange(root, false, error)) return false;
    if (!RemoveDsnFromIni(root, dsn)) {
        error = "Cannot remove data source " + dsn;
        return false;
    }
    // Done only when neither the key nor the list entry stays.
    if (DsnExists(root, dsn)) {
        error = "Cannot delete the key of data source " + dsn;
        return false;
    }
    if (HasListEntry(root, dsn)) {
        error = "Cannot delete the list entry of data source " + dsn;
        return false;
    }
    return true;
}

}  // namespace setupdll
