#include "IniRegistry.h"

#include "IniFileStore.h"
#include "UnixOdbcFiles.h"

#include <platform/OdbcKeyPaths.h>

#include <algorithm>

namespace platform::unixodbc {

namespace {

// Whether unixODBC could keep name as a section header of its own: not empty, and without a
// control character or a bracket.
bool UsableSectionName(const std::string& name) {
    if (name.empty()) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // As a signed char, a byte of a UTF-8 name would be negative and fall below 0x20, and the
        // name would be refused.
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
        throw ERegistryException(e.what(), e.code());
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
    // A key's name is what follows the last backslash; the rest is the key it lies in.
    const std::size_t last = rest.rfind('\\');
    if (last == std::string_view::npos) return std::nullopt;
    const std::string_view parent = rest.substr(0, last);
    const std::string section(rest.substr(last + 1));
    if (!UsableSectionName(section)) return std::nullopt;
    if (SameIniName(parent, kDriversKey) && root == RootKey::LocalMachine)
        return IniKey{IniStore::Drivers, section};
    if (SameIniName(parent, kDataSourcesKey))
        return IniKey{root == RootKey::LocalMachine ? IniStore::SystemDsns : IniStore::UserDsns,
                      section};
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
    // Worked out before CloseKey, because the test needs to know whether a key was open. With none
    // open, a path without a leading backslash is taken from the root.
    std::optional<IniKey> key =
        relative && key_ ? std::nullopt : ResolveRegistryPath(root_, path);
    // The old key goes even if the new one fails to open, so a later read or write cannot land in
    // the previous section.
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
    } catch (const IniChangeRefused& e) {
        throw ERegistryException("Failed to set data for '" + ShownText(name) + "' in [" +
                                 key_->section + "] of " + path + ": " + e.what());
    } catch (const IniStoreError& e) {
        throw ERegistryException("Failed to set data for '" + ShownText(name) + "' in [" +
                                     key_->section + "]: " + e.what(),
                                 e.code());
    }
}

void IniRegistry::CloseKey() {
    key_.reset();
    readOnly_ = false;
}

}  // namespace platform::unixodbc
