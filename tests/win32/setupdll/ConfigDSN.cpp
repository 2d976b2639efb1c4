// The setup entry points: add (1), configure (2) and remove (3) a DSN in the config mode
// that the installer set for the request. Nothing is written unless the whole request
// is sound; every failure posts its reason to the installer's error queue.

#include "AttributePairs.h"
#include "DsnKeys.h"

#include <windows.h>

#include <odbcinst.h>

#include <optional>
#include <string>
#include <vector>

namespace {

BOOL Fail(DWORD code, const std::string& message) {
    SQLPostInstallerError(code, message.c_str());
    return FALSE;
}

std::optional<std::string> DsnOf(const std::vector<setupdll::AttributePair>& pairs) {
    for (const auto& [name, value] : pairs)
        if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.c_str(), -1, "DSN", -1) ==
            CSTR_EQUAL)
            return value;
    return std::nullopt;
}

// Checked as wide text: the ANSI check looks at bytes, and a double-byte character's trail
// byte may be a "\" or a bracket.
bool ValidDsn(const std::string& dsn) {
    const int length = MultiByteToWideChar(CP_ACP, 0, dsn.c_str(), -1, nullptr, 0);
    if (length <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, dsn.c_str(), -1, wide.data(), length);
    return SQLValidDSNW(wide.c_str()) != FALSE;
}

BOOL Configure(WORD request, const char* driver, const char* attributes) {
    if (request != ODBC_ADD_DSN && request != ODBC_CONFIG_DSN && request != ODBC_REMOVE_DSN)
        return Fail(ODBC_ERROR_INVALID_REQUEST_TYPE,
                    "Request " + std::to_string(request) + " is not handled by this setup");

    std::string error;
    auto pairs = setupdll::ParseAttributes(attributes, error);
    if (!pairs) return Fail(ODBC_ERROR_INVALID_KEYWORD_VALUE, error);
    std::optional<std::string> dsn = DsnOf(*pairs);
    if (!dsn || dsn->empty()) return Fail(ODBC_ERROR_INVALID_DSN, "No data source name given");
    if (!ValidDsn(*dsn)) return Fail(ODBC_ERROR_INVALID_DSN, "Invalid data source name: " + *dsn);
    // A refusal of the setup's own, as a driver's setup refuses a value it does not take:
    // for tests of how a program passes the setup's words on.
    for (const auto& [name, value] : *pairs)
        if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.c_str(), -1, "Description", -1) ==
                CSTR_EQUAL &&
            value == "refused by the setup")
            return Fail(ODBC_ERROR_INVALID_KEYWORD_VALUE, "This setup takes no such description");

    HKEY root = setupdll::RootForConfigMode();
    bool exists = setupdll::DsnExists(root, *dsn);
    switch (request) {
        case ODBC_ADD_DSN:
            // An add replaces a data source of the same name.
            if (exists && !setupdll::RemoveDsn(root, *dsn, error))
                return Fail(ODBC_ERROR_CREATE_DSN_FAILED, error);
            if (!setupdll::WriteDsn(root, *dsn, driver ? driver : "", *pairs, true, error))
                return Fail(ODBC_ERROR_CREATE_DSN_FAILED, error);
            return TRUE;
        case ODBC_CONFIG_DSN:
            if (!exists) return Fail(ODBC_ERROR_REQUEST_FAILED, "No data source " + *dsn);
            if (!setupdll::WriteDsn(root, *dsn, driver ? driver : "", *pairs, false, error))
                return Fail(ODBC_ERROR_REQUEST_FAILED, error);
            return TRUE;
        default:
            if (!exists) return Fail(ODBC_ERROR_REMOVE_DSN_FAILED, "No data source " + *dsn);
            if (!setupdll::RemoveDsn(root, *dsn, error))
                return Fail(ODBC_ERROR_REMOVE_DSN_FAILED, error);
            return TRUE;
    }
}

std::string Narrow(const wchar_t* text, std::size_t length) {
    if (!text || length == 0) return {};
    int size = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0,
                                   nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), narrow.data(), size, nullptr,
                        nullptr);
    return narrow;
}

}  // namespace

// No dialog is ever shown, whatever window is given.
BOOL INSTAPI ConfigDSN(HWND /*hwndParent*/, WORD fRequest, LPCSTR lpszDriver,
                       LPCSTR lpszAttributes) {
    return Configure(fRequest, lpszDriver, lpszAttributes);
}

BOOL INSTAPI ConfigDSNW(HWND /*hwndParent*/, WORD fRequest, LPCWSTR lpszDriver,
                        LPCWSTR lpszAttributes) {
    std::string driver = lpszDriver ? Narrow(lpszDriver, wcslen(lpszDriver)) : std::string();
    // The list is converted with its NULs, the closing one included.
    std::string attributes = Narrow(lpszAttributes, setupdll::ListLength(lpszAttributes));
    return Configure(fRequest, lpszDriver ? driver.c_str() : nullptr,
                     lpszAttributes ? attributes.c_str() : nullptr);
}
