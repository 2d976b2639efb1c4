#include "UnixOdbcStore.h"

#include "IniFileStore.h"
#include "IniRegistry.h"
#include "IniText.h"
#include "UnixOdbcConfigMode.h"
#include "UnixOdbcFiles.h"

#include <utility>

namespace platform::unixodbc {

std::string UnixOdbcStore::DriverFile() const { return unixodbc::DriverFile(); }

std::string UnixOdbcStore::DsnFile(bool system) const {
    return system ? SystemDsnFile() : UserDsnFile();
}

std::optional<StoreSection> UnixOdbcStore::SectionOf(RootKey root, const std::string& key) const {
    const std::optional<IniKey> resolved = ResolveRegistryPath(root, key);
    if (!resolved) return std::nullopt;
    const std::string file = resolved->store == IniStore::Drivers      ? unixodbc::DriverFile()
                             : resolved->store == IniStore::SystemDsns ? SystemDsnFile()
                                                                       : UserDsnFile();
    return StoreSection{file, resolved->section};
}

StoreWritePlan UnixOdbcStore::PlanWrite(const std::string& file) const {
    IniWritePlan plan = PlanIniWrite(file);
    StoreWritePlan::Route route = plan.route == IniWritePlan::InPlace   ? StoreWritePlan::InPlace
                                  : plan.route == IniWritePlan::Refused ? StoreWritePlan::Refused
                                                                        : StoreWritePlan::Replace;
    return StoreWritePlan{route, std::move(plan.why), plan.error};
}

std::optional<std::string> UnixOdbcStore::FileText(const std::string& file) const {
    std::optional<IniDocument> document = ReadIniFile(file);
    if (!document) return std::nullopt;
    return document->Text();
}

std::optional<std::string> UnixOdbcStore::ScopeMove(bool system) const {
    return SearchVariableMove(system);
}

std::string_view UnixOdbcStore::WrittenName(std::string_view name) const { return IniTrim(name); }

std::string UnixOdbcStore::ValueFault(std::string_view value) const {
    return unixodbc::ValueFault(value);
}

std::size_t UnixOdbcStore::MaxLine() const { return kMaxIniLine; }

std::string UnixOdbcStore::ShownText(std::string_view text) const {
    return unixodbc::ShownText(text);
}

}  // namespace platform::unixodbc
