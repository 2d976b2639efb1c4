// A data source's key below Software\ODBC\ODBC.INI, under the current user's or the
// machine's root: each string value is one attribute.

#include <platform/DsnAttributes.h>
#include <platform/OdbcKeyPaths.h>
#include <platform/Registry.h>
#include <platform/TextEncoding.h>

#include "RegistryKey.h"
#include "WideText.h"
#include "Win32Error.h"

#include <windows.h>

#include <string_view>

namespace platform {

namespace {

class Win32DsnAttributes final : public IDsnAttributes {
public:
    std::optional<std::vector<DsnAttribute>> Attributes(DsnScope scope,
                                                        const std::string& name) override {
        // An empty name or one with a backslash would open ODBC.INI itself or a key below
        // another data source. Character by character: under code page 932 the trail byte
        // of "ソ" or "表" is 0x5C and no backslash.
        if (name.empty() || HoldsCharacterOf(name, "\\", false)) return std::nullopt;
        const HKEY root = scope == DsnScope::System ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        const std::wstring path = win32::AnsiToWide(std::string(kDataSourcesKey) + "\\" + name);
        HKEY opened = nullptr;
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
            return std::nullopt;
        win32::RegistryKey key(opened);

        // Read wide, as the key's list of values: RegEnumValueA would give a look-alike or
        // "?" for a character the code page has not, and such a value, sent back by config or
        // written into a form by export, would name another file. One the code page cannot
        // hold is an error naming it.
        std::vector<DsnAttribute> attributes;
        std::wstring valueName(256, L'\0');
        std::wstring data(1024, L'\0');
        for (DWORD index = 0;;) {
            DWORD nameLength = static_cast<DWORD>(valueName.size());
            DWORD dataBytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
            DWORD type = REG_NONE;
            LONG rc = RegEnumValueW(key.Get(), index, valueName.data(), &nameLength, nullptr, &type,
                                    reinterpret_cast<BYTE*>(data.data()), &dataBytes);
            if (rc == ERROR_NO_MORE_ITEMS) break;
            if (rc == ERROR_MORE_DATA) {
                // Read this index again into more room.
                valueName.resize(valueName.size() * 2 + 256);
                data.resize(data.size() * 2 + 1024);
                continue;
            }
            if (rc != ERROR_SUCCESS)
                throw ERegistryException("Failed to read the data source '" + name +
                                             "': " + win32::ErrorText(static_cast<uint32_t>(rc)),
                                         win32::ErrorCode(rc));
            ++index;
            // The installer stores attributes as strings; anything else is no attribute.
            if (type != REG_SZ && type != REG_EXPAND_SZ) continue;
            std::wstring_view value(data.data(), dataBytes / sizeof(wchar_t));
            if (auto end = value.find(L'\0'); end != std::wstring_view::npos)
                value = value.substr(0, end);
            std::optional<std::string> ansiName =
                win32::WideToAnsi(std::wstring_view(valueName.data(), nameLength));
            std::optional<std::string> ansiValue = win32::WideToAnsi(value);
            if (!ansiName || !ansiValue)
                throw ERegistryException(
                    "The data source '" + name + "' holds " +
                    (ansiName ? "a value of " + *ansiName : std::string("a value name")) +
                    " that the system's " + AnsiCodePageName() + " cannot hold");
            attributes.push_back({std::move(*ansiName), std::move(*ansiValue)});
        }
        return attributes;
    }
};

}  // namespace

IDsnAttributes& NativeDsnAttributes() {
    static Win32DsnAttributes reader;
    return reader;
}

}  // namespace platform
