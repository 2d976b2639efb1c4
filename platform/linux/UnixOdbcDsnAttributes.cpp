// A data source's section of unixODBC's user or system DSN file, read through unixODBC's
// own profile API under a shared lock on the file.

#include <platform/DsnAttributes.h>

#include "IniFileLock.h"
#include "UnixOdbcFiles.h"
#include "UnixOdbcProfile.h"

#include <filesystem>

namespace platform {

namespace {

class UnixOdbcDsnAttributes final : public IDsnAttributes {
public:
    std::optional<std::vector<DsnAttribute>> Attributes(DsnScope scope,
                                                        const std::string& name) override {
        using namespace unixodbc;
        const bool system = scope == DsnScope::System;
        const std::string file = system ? SystemDsnFile() : UserDsnFile();
        // unixODBC makes a missing user DSN file when asked to read it: a read only reads.
        std::error_code ignored;
        if (!std::filesystem::exists(file, ignored)) return std::nullopt;
        IniFileLock lock(file, IniFileLock::Mode::Shared);
        ConfigModeScope mode(system ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);

        // The index section of the Windows layout is no data source.
        if (SameIniName(name, "ODBC Data Sources")) return std::nullopt;
        std::optional<std::string> section;
        for (std::string& candidate : SectionsOf("ODBC.INI"))
            if (SameIniName(candidate, name)) section = std::move(candidate);
        if (!section) return std::nullopt;

        std::vector<DsnAttribute> attributes;
        for (std::string& key : KeysOf(section->c_str(), "ODBC.INI")) {
            std::string value = ReadValue(section->c_str(), key.c_str(), "ODBC.INI");
            attributes.push_back({std::move(key), std::move(value)});
        }
        return attributes;
    }
};

}  // namespace

IDsnAttributes& NativeDsnAttributes() {
    static UnixOdbcDsnAttributes reader;
    return reader;
}

}  // namespace platform
