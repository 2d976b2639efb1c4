#pragma once
// The registry as the installer's store: its drivers and DSNs are keys, which name
// themselves, and it keeps names and values as given.

#include <platform/InstallerStore.h>

namespace platform::win32 {

class Win32InstallerStore final : public IInstallerStore {
public:
    std::string DriverFile() const override { return {}; }
    std::string DsnFile(bool) const override { return {}; }
    std::optional<StoreSection> SectionOf(RootKey, const std::string&) const override {
        return std::nullopt;
    }
    StoreWritePlan PlanWrite(const std::string&) const override { return {}; }
    std::optional<std::string> FileText(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> ScopeMove(bool) const override { return std::nullopt; }
    std::string_view WrittenName(std::string_view name) const override { return name; }
    std::string ValueFault(std::string_view) const override { return {}; }
    std::size_t MaxLine() const override;
    std::string ShownText(std::string_view text) const override { return std::string(text); }
};

}  // namespace platform::win32
