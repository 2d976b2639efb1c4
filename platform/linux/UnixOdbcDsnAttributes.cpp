// A data source's section of unixODBC's user or system DSN file, read through the INI file
// store as unixODBC reads it.

#include <platform/DsnAttributes.h>
#include <platform/OdbcNames.h>

#include "IniFileStore.h"
#include "UnixOdbcFiles.h"

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

class UnixOdbcDsnAttributes final : public IDsnAttributes {
public:
    std::optional<std::vector<DsnAttribute>> Attributes(DsnScope scope,
                                                        const std::string& name) override {
        using namespace unixodbc;
        const std::string file = scope == DsnScope::System ? SystemDsnFile() : UserDsnFile();
        std::optional<IniDocument> document = ReadIniFile(file);
        if (!document) return std::nullopt;
        // The index section of the Windows layout is no data source.
        if (SameIniName(name, kDataSourceIndex) || !document->HasSection(name)) return std::nullopt;
        // Each key as unixODBC reads it: a key given twice reads as its first value.
        std::vector<DsnAttribute> attributes;
        for (std::string& key : document->Keys(name)) {
            std::string value = document->Value(name, key).value_or(std::string());
            attributes.push_back({std::move(key), std::move(value)});
        }
        return attributes;
    }

    std::optional<std::vector<DsnAttribute>> AttributesAtConnect(DsnScope scope,
                                                                 const std::string& name) override {
        using namespace unixodbc;
        if (scope == DsnScope::User || !AppendsSystemFile()) return Attributes(scope, name);
        std::optional<IniDocument> document = ReadIniFile(SystemDsnFile());
        if (!document || SameIniName(name, kDataSourceIndex)) return std::nullopt;
        std::optional<std::vector<IniEntry>> entries = document->AppendedEntries(name);
        if (!entries) return std::nullopt;
        std::vector<DsnAttribute> attributes;
        for (IniEntry& entry : *entries) {
            // A key given twice reads as its first value, as in Attributes.
            bool seen = false;
            for (const DsnAttribute& a : attributes) seen = seen || SameIniName(a.key, entry.key);
            if (!seen) attributes.push_back({std::move(entry.key), std::move(entry.value)});
        }
        return attributes;
    }

    std::optional<std::string> StoredText(DsnScope scope, const std::string& name) override {
        using namespace unixodbc;
        std::optional<IniDocument> document =
            ReadIniFile(scope == DsnScope::System ? SystemDsnFile() : UserDsnFile());
        if (!document || SameIniName(name, kDataSourceIndex)) return std::nullopt;
        return document->SectionText(name);
    }

    std::string PlaceOf(DsnScope scope) override {
        return scope == DsnScope::System ? unixodbc::SystemDsnFile() : unixodbc::UserDsnFile();
    }

private:
    // When it opens a DSN, unixODBC opens the user's file for appending (making it where it can),
    // reads it, and then appends the system file to it; only where that fails does it read the
    // system file on its own, as iniOpen reads every file.
    static bool AppendsSystemFile() {
        using namespace unixodbc;
        const std::string user = UserDsnFile();
        struct stat st {};
        if (::stat(user.c_str(), &st) != 0) {
            std::string folder = std::filesystem::path(user).parent_path().string();
            return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
        }
        if (::access(user.c_str(), R_OK | W_OK) != 0) return false;
        try {
            std::optional<IniDocument> document = ReadIniFile(user);
            return document && document->Readable();
        } catch (const IniStoreError&) {
            return false;
        }
    }
};

}  // namespace

IDsnAttributes& NativeDsnAttributes() {
    static UnixOdbcDsnAttributes reader;
    return reader;
}

}  // namespace platform
