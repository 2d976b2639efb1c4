// A data source's section of unixODBC's user or system DSN file, read through the INI file
// store as unixODBC reads it.

#include <platform/DsnAttributes.h>

#include "IniFileStore.h"
#include "UnixOdbcFiles.h"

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
        if (SameIniName(name, "ODBC Data Sources") || !document->HasSection(name)) return std::nullopt;
        // Each key as unixODBC reads it: a key given twice reads as its first value.
        std::vector<DsnAttribute> attributes;
        for (std::string& key : document->Keys(name)) {
            std::string value = document->Value(name, key).value_or(std::string());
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
