// A data source's key below Software\ODBC\ODBC.INI, under the current user's or the
// machine's root: each string value is one attribute.

#include <platform/DsnAttributes.h>
#include <platform/Registry.h>
#include <platform/TextEncoding.h>

#include "RegistryKey.h"
#include "Win32Error.h"

#include <windows.h>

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
        const std::string path = "Software\\ODBC\\ODBC.INI\\" + name;
        HKEY opened = nullptr;
        if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
            return std::nullopt;
        win32::RegistryKey key(opened);

        std::vector<DsnAttribute> attributes;
        std::string valueName(256, '\0');
        std::string data(1024, '\0');
        for (DWORD index = 0;;) {
            DWORD nameLength = static_cast<DWORD>(valueName.size());
            DWORD dataLength = static_cast<DWORD>(data.size());
            DWORD type = REG_NONE;
            LONG rc = RegEnumValueA(key.Get(), index, valueName.data(), &nameLength, nullptr, &type,
                                    reinterpret_cast<BYTE*>(data.data()), &dataLength);
            if (rc == ERROR_NO_MORE_ITEMS) break;
            if (rc == ERROR_MORE_DATA) {
                // Read this index again into more room.
                valueName.resize(valueName.size() * 2 + 256);
                data.resize(data.size() * 2 + 1024);
                continue;
            }
            if (rc != ERROR_SUCCESS)
                throw ERegistryException("Failed to read the data source '" + name +
                                         "': " + win32::ErrorText(static_cast<uint32_t>(rc)));
            ++index;
            // The installer stores attributes as strings; anything else is no attribute.
            if (type != REG_SZ && type != REG_EXPAND_SZ) continue;
            std::string value(data.data(), dataLength);
            if (auto end = value.find('\0'); end != std::string::npos) value.resize(end);
            attributes.push_back({std::string(valueName.data(), nameLength), std::move(value)});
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
