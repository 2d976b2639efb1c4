/*
 * Keeps a DSN in two places below one root: a key with its attributes and an entry in the list of
 * data sources. The caller picks the root once and passes it to every later call, so that the
 * lookup, the write and the removal concern the same DSN. Writing does the key first and the list
 * second, and removal follows the same order. On failure the functions that change the registry
 * return false with the reason in error.
 */
#include "DsnKeys.h"

#include <platform/win32/RegistryKey.h>

#include <odbcinst.h>

#include <cctype>

using platform::win32::RegistryKey;

namespace setupdll {

namespace {

constexpr const char* kOdbcIni = "Software\\ODBC\\ODBC.INI";
constexpr const char* kDataSources = "Software\\ODBC\\ODBC.INI\\ODBC Data Sources";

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

bool SetString(HKEY key, const std::string& name, const std::string& value) {
    // The size counts the closing NUL, which a REG_SZ value should be stored with: "abc" is
    // written as 4 bytes.
    return RegSetValueExA(key, name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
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
    HKEY opened = nullptr;
    // Creating also opens a key that is already there. Without create, a missing key is an error
    // and nothing is written.
    LONG rc = create ? RegCreateKeyExA(root, KeyOf(dsn).c_str(), 0, nullptr, 0, KEY_WRITE,
                                       nullptr, &opened, nullptr)
                     : RegOpenKeyExA(root, KeyOf(dsn).c_str(), 0, KEY_WRITE, &opened);
    if (rc != ERROR_SUCCESS) {
        error = "Cannot open the key of data source " + dsn;
        return false;
    }
    RegistryKey key(opened);
    // Values already in the key that no pair names stay as they are, so configuring a DSN changes
    // only what the request mentions.
    for (const auto& [name, value] : pairs) {
        // The password is given when connecting; it is not kept in the registry.
        if (IsKey(name, "DSN") || IsKey(name, "PWD")) continue;
        if (!SetString(key.Get(), name, value)) {
            error = "Cannot write " + name + " of data source " + dsn;
            return false;
        }
    }

    HKEY listOpened = nullptr;
    // Creates the list if this is the root's first data source, and opens it otherwise.
    if (RegCreateKeyExA(root, kDataSources, 0, nullptr, 0, KEY_WRITE, nullptr, &listOpened,
                        nullptr) != ERROR_SUCCESS) {
        error = "Cannot open the list of data sources";
        return false;
    }
    RegistryKey list(listOpened);
    if (!SetString(list.Get(), dsn, driver)) {
        error = "Cannot list data source " + dsn;
        return false;
    }
    return true;
}

bool RemoveDsn(HKEY root, const std::string& dsn, std::string& error) {
    if (RegDeleteTreeA(root, KeyOf(dsn).c_str()) != ERROR_SUCCESS) {
        error = "Cannot delete the key of data source " + dsn;
        return false;
    }
    HKEY listOpened = nullptr;
    // With the key gone the removal counts as done: a missing list or entry does not turn the
    // result into false.
    if (RegOpenKeyExA(root, kDataSources, 0, KEY_WRITE, &listOpened) == ERROR_SUCCESS) {
        RegistryKey list(listOpened);
        RegDeleteValueA(list.Get(), dsn.c_str());
    }
    return true;
}

}  // namespace setupdll
