#include "IniRegistry.h"

#include "IniFileStore.h"
#include "UnixOdbcFiles.h"

#include <algorithm>
#include <stdexcept>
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

std::string PathOf(IniStore store) {
    switch (store) {
        case IniStore::Drivers: return DriverFile();
        case IniStore::SystemDsns: return SystemDsnFile();
        case IniStore::UserDsns: return UserDsnFile();
    }
    return {};
}

// The store's failures reach the caller as the registry's own.
std::optional<IniDocument> Read(IniStore store) {
    try {
        return ReadIniFile(PathOf(store));
    } catch (const IniStoreError& e) {
        throw ERegistryException(e.what());
    }
}

bool SectionExists(const IniKey& key) {
    std::optional<IniDocument> file = Read(key.store);
    return file && file->HasSection(key.section);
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
    std::optional<IniDocument> file = Read(key_->store);
    if (!file) return {};
    return file->Value(key_->section, name).value_or(std::string());
}

std::vector<std::string> IniRegistry::GetValueNames() {
    if (!key_) return {};
    std::optional<IniDocument> file = Read(key_->store);
    if (!file) return {};
    return file->Keys(key_->section);
}

void IniRegistry::WriteString(const std::string& name, const std::string& value) {
    if (!key_) throw ERegistryException("Failed to set data for '" + name + "': no key is open");
    if (readOnly_)
        throw ERegistryException("Failed to set data for '" + name + "': the key is read-only");
    std::string path = PathOf(key_->store);
    // The document refuses what unixODBC would not read back as written (a line break,
    // a NUL, a line longer than unixODBC reads at once, a name it takes for a section
    // or a comment, blanks it would drop) and reads the change back before it is saved.
    try {
        UpdateIniFile(path, [&](IniDocument& file) {
            if (!file.HasSection(key_->section))
                throw ERegistryException("Failed to set data for '" + ShownText(name) + "': key [" +
                                         key_->section + "] no longer exists in " + path);
            // A system DSN's line is read in two ways when the DSN is opened: at column 0,
            // both find it.
            file.SetValue(key_->section, name, value,
                          key_->store == IniStore::SystemDsns ? IniDocument::Placement::ColumnZero
                                                              : IniDocument::Placement::KeepIndent);
            return true;
        });
    } catch (const std::invalid_argument& e) {
        throw ERegistryException("Failed to set data for '" + ShownText(name) + "' in [" +
                                 key_->section + "] of " + path + ": " + e.what());
    } catch (const IniStoreError& e) {
        throw ERegistryException("Failed to set data for '" + ShownText(name) + "' in [" +
                                 key_->section + "]: " + e.what());
    }
}

void IniRegistry::CloseKey() {
    key_.reset();
    readOnly_ = false;
}

}  // namespace platform::unixodbc
