#include "IniRegistry.h"

#include "IniFileLock.h"
#include "UnixOdbcFiles.h"
#include "UnixOdbcProfile.h"

#include <odbcinst.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace platform::unixodbc {

namespace {

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('\\', start);
        parts.emplace_back(path.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// A name that unixODBC could not keep as a section header of its own.
bool UsableSectionName(const std::string& name) {
    if (name.empty()) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == '[' || c == ']';
    });
}

const char* FileNameFor(IniStore store) {
    return store == IniStore::Drivers ? "ODBCINST.INI" : "ODBC.INI";
}

std::string PathOf(IniStore store) {
    switch (store) {
        case IniStore::Drivers: return DriverFile();
        case IniStore::SystemDsns: return SystemDsnFile();
        case IniStore::UserDsns: return UserDsnFile();
    }
    return {};
}

UWORD ModeOf(IniStore store) {
    return store == IniStore::SystemDsns ? ODBC_SYSTEM_DSN : ODBC_USER_DSN;
}

// unixODBC makes a missing file when asked to read it: a read must leave no trace.
bool FileExists(IniStore store) {
    std::error_code ignored;
    return std::filesystem::exists(PathOf(store), ignored);
}

bool SectionExistsUnlocked(const IniKey& key) {
    if (!FileExists(key.store)) return false;
    ConfigModeScope mode(ModeOf(key.store));
    return ContainsIniName(SectionsOf(FileNameFor(key.store)), key.section);
}

bool SectionExists(const IniKey& key) {
    IniFileLock lock(PathOf(key.store), IniFileLock::Mode::Shared);
    return SectionExistsUnlocked(key);
}

void RefuseLineBreaks(const std::string& text, const char* what) {
    if (text.find_first_of("\r\n") != std::string::npos)
        throw ERegistryException(std::string("Registry ") + what +
                                 " holds a line break, which the ODBC INI files cannot keep");
    if (text.find('\0') != std::string::npos)
        throw ERegistryException(std::string("Registry ") + what +
                                 " holds a NUL character, which the ODBC INI files cannot keep");
}

}  // namespace

std::optional<IniKey> ResolveRegistryPath(RootKey root, const std::string& path) {
    std::string_view rest = path;
    if (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
    if (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
    std::vector<std::string> parts = SplitPath(rest);
    if (parts.size() != 4 || !SameIniName(parts[0], "Software") ||
        !SameIniName(parts[1], "ODBC") || !UsableSectionName(parts[3]))
        return std::nullopt;
    if (SameIniName(parts[2], "ODBCINST.INI") && root == RootKey::LocalMachine)
        return IniKey{IniStore::Drivers, parts[3]};
    if (SameIniName(parts[2], "ODBC.INI"))
        return IniKey{root == RootKey::LocalMachine ? IniStore::SystemDsns : IniStore::UserDsns,
                      parts[3]};
    return std::nullopt;
}

void IniRegistry::SetRootKey(RootKey root) {
    CloseKey();
    root_ = root;
}

bool IniRegistry::OpenKeyReadOnly(const std::string& path) { return Open(path, true, false); }

bool IniRegistry::OpenKey(const std::string& path, bool canCreate) {
    return Open(path, false, canCreate);
}

bool IniRegistry::Open(const std::string& path, bool readOnly, bool canCreate) {
    // A relative path below an open key leads deeper than any key that exists here.
    bool relative = path.empty() || path.front() != '\\';
    std::optional<IniKey> key =
        relative && key_ ? std::nullopt : ResolveRegistryPath(root_, path);
    CloseKey();
    if (!key) return false;
    if (!SectionExists(*key)) {
        if (canCreate)
            throw ERegistryException("Failed to create key " + path +
                                     ": keys are created by the ODBC installer here");
        return false;
    }
    key_ = std::move(key);
    readOnly_ = readOnly;
    return true;
}

std::string IniRegistry::ReadString(const std::string& name) {
    if (!key_ || name.empty()) return {};
    IniFileLock lock(PathOf(key_->store), IniFileLock::Mode::Shared);
    if (!FileExists(key_->store)) return {};
    ConfigModeScope mode(ModeOf(key_->store));
    const char* fileName = FileNameFor(key_->store);
    // Single values are cached by unixODBC for a while, even past a removal: ask the
    // uncached key list first whether the value is there at all.
    std::vector<std::string> names = KeysOf(key_->section.c_str(), fileName);
    auto found = std::find_if(names.begin(), names.end(),
                              [&](const std::string& n) { return SameIniName(n, name); });
    if (found == names.end()) return {};
    return ReadValue(key_->section.c_str(), found->c_str(), fileName);
}

void IniRegistry::WriteString(const std::string& name, const std::string& value) {
    if (!key_) throw ERegistryException("Failed to set data for '" + name + "': no key is open");
    if (readOnly_)
        throw ERegistryException("Failed to set data for '" + name + "': the key is read-only");
    RefuseLineBreaks(name, "value name");
    RefuseLineBreaks(value, "value");
    if (name.empty() || name.find('=') != std::string::npos || name.front() == '[')
        throw ERegistryException("Failed to set data for '" + name +
                                 "': not a value name the ODBC INI files can keep");

    IniFileLock lock(PathOf(key_->store), IniFileLock::Mode::Exclusive);
    if (!SectionExistsUnlocked(*key_))
        throw ERegistryException("Failed to set data for '" + name + "': key [" + key_->section +
                                 "] no longer exists");
    ConfigModeScope mode(ModeOf(key_->store));
    if (!SQLWritePrivateProfileString(key_->section.c_str(), name.c_str(), value.c_str(),
                                      FileNameFor(key_->store)))
        throw ERegistryException("Failed to set data for '" + name + "' in [" + key_->section +
                                 "] of " + PathOf(key_->store));
}

void IniRegistry::CloseKey() {
    key_.reset();
    readOnly_ = false;
}

}  // namespace platform::unixodbc
