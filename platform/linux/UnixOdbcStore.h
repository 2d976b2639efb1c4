#pragma once
// unixODBC's INI files as the installer's store: the files of the drivers and of the two
// scopes' DSNs, how a write of one would go, and the rules its lines keep.

#include <platform/InstallerStore.h>

namespace platform::unixodbc {

class UnixOdbcStore final : public IInstallerStore {
public:
    std::string DriverFile() const override;
    std::string DsnFile(bool system) const override;
    std::optional<StoreSection> SectionOf(RootKey root, const std::string& key) const override;
    StoreWritePlan PlanWrite(const std::string& file) const override;
    std::optional<std::string> FileText(const std::string& file) const override;
    std::optional<std::string> ScopeMove(bool system) const override;
    std::string_view WrittenName(std::string_view name) const override;
    std::string ValueFault(std::string_view value) const override;
    std::size_t MaxLine() const override;
    std::string ShownText(std::string_view text) const override;
};

}  // namespace platform::unixodbc
