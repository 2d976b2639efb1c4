#include "Win32Registry.h"

#include <platform/TextEncoding.h>

#include "Win32Error.h"

#include <vector>

namespace platform::win32 {

namespace {

HKEY RootHandle(RootKey root) {
    return root == RootKey::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

const char* RootName(RootKey root) {
    return root == RootKey::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// A 32-bit program's machine keys are those of the registry's 32-bit view (below
// WOW6432Node on 64-bit Windows): messages say so, so that nobody looks in the other one.
std::string Place(RootKey root, const std::string& keyPath) {
    return std::string(RootName(root)) + "\\" + keyPath +
           (root == RootKey::LocalMachine ? " (the 32-bit view)" : "");
}

const char* TypeName(DWORD type) {
    switch (type) {
        case REG_NONE: return "REG_NONE";
        case REG_BINARY: return "REG_BINARY";
        case REG_DWORD: return "REG_DWORD";
        case REG_DWORD_BIG_ENDIAN: return "REG_DWORD_BIG_ENDIAN";
        case REG_LINK: return "REG_LINK";
        case REG_MULTI_SZ: return "REG_MULTI_SZ";
        case REG_QWORD: return "REG_QWORD";
        default: return "an unknown type";
    }
}

}  // namespace

void Win32Registry::SetRootKey(RootKey root) {
    CloseKey();
    root_ = root;
}

bool Win32Registry::OpenKeyReadOnly(const std::string& path) {
    // Some keys grant reading values but not listing subkeys: try the narrower right too.
    return Open(path, KEY_READ, false) || Open(path, KEY_QUERY_VALUE, false);
}

bool Win32Registry::OpenKey(const std::string& path, bool canCreate) {
    return Open(path, KEY_READ | KEY_WRITE, canCreate);
}

bool Win32Registry::Open(const std::string& path, REGSAM access, bool canCreate) {
    bool relative = path.empty() || path.front() != '\\';
    std::string subKey = relative ? path : path.substr(1);
    if (EndsWithCharacter(subKey, '\\')) subKey.pop_back();
    HKEY base = relative && key_ ? key_.Get() : RootHandle(root_);

    HKEY opened = nullptr;
    LONG rc = canCreate && !subKey.empty()
                  ? RegCreateKeyExA(base, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    access, nullptr, &opened, nullptr)
                  : RegOpenKeyExA(base, subKey.c_str(), 0, access, &opened);
    // A key that cannot be opened leaves the open one as it was.
    if (rc != ERROR_SUCCESS) {
        openFailure_ = rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND
                           ? std::string()
                           : ErrorText(static_cast<uint32_t>(rc));
        return false;
    }
    openFailure_.clear();

    std::string fullPath = relative && key_ ? keyPath_ + "\\" + subKey : subKey;
    CloseKey();
    key_ = RegistryKey(opened);
    keyPath_ = std::move(fullPath);
    return true;
}

std::string Win32Registry::ReadString(const std::string& name) {
    if (!key_) return {};
    std::vector<char> buffer(256);
    while (true) {
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(buffer.size());
        LONG rc = RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type,
                                   reinterpret_cast<BYTE*>(buffer.data()), &size);
        if (rc == ERROR_FILE_NOT_FOUND) return {};
        if (rc == ERROR_MORE_DATA) {
            buffer.resize(static_cast<std::size_t>(size) + 1);
            continue;
        }
        if (rc != ERROR_SUCCESS)
            throw ERegistryException("Failed to read value '" + name + "' of " +
                                         Place(root_, keyPath_) + ": " +
                                         ErrorText(static_cast<uint32_t>(rc)),
                                     ErrorCode(rc));
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            throw ERegistryException("Invalid data type for '" + name + "' in " +
                                     Place(root_, keyPath_) + ": " + TypeName(type) +
                                     " where a string value was expected");
        // The stored data may or may not carry its terminating NUL.
        std::string text(buffer.data(), size);
        if (auto end = text.find('\0'); end != std::string::npos) text.resize(end);
        return text;
    }
}

void Win32Registry::WriteString(const std::string& name, const std::string& value) {
    std::string where = Place(root_, keyPath_);
    if (!key_) throw ERegistryException("Failed to set data for '" + name + "': no key is open");
    // A string value ends at its first NUL: the rest would be stored but never read back.
    if (value.find('\0') != std::string::npos)
        throw ERegistryException("Failed to set data for '" + name + "' in " + where +
                                 ": the text holds a NUL character");
    LONG rc = RegSetValueExA(key_.Get(), name.c_str(), 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1));
    if (rc != ERROR_SUCCESS)
        throw ERegistryException("Failed to set data for '" + name + "' in " + where + ": " +
                                     ErrorText(static_cast<uint32_t>(rc)),
                                 ErrorCode(rc));
}

std::vector<std::string> Win32Registry::GetValueNames() {
    std::vector<std::string> names;
    if (!key_) return names;
    // A value name is at most 16383 characters.
    std::vector<char> name(16384);
    for (DWORD index = 0;; ++index) {
        DWORD size = static_cast<DWORD>(name.size());
        LONG rc = RegEnumValueA(key_.Get(), index, name.data(), &size, nullptr, nullptr, nullptr,
                                nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) return names;
        if (rc != ERROR_SUCCESS)
            throw ERegistryException("Failed to list the values of " + Place(root_, keyPath_) +
                                         ": " + ErrorText(static_cast<uint32_t>(rc)),
                                     ErrorCode(rc));
        names.emplace_back(name.data(), size);
    }
}

void Win32Registry::CloseKey() {
    if (!key_) return;
    // Without lazy writing a closed key's changes are on disk before anyone goes on.
    if (!lazy_) RegFlushKey(key_.Get());
    key_.Reset();
    keyPath_.clear();
}

}  // namespace platform::win32
