#pragma once
// The registry in force, with the keys that could not be opened kept for the report: where
// the DSN services looked and, when the store gave one, why the key did not open.

#include <platform/Registry.h>

#include <string>
#include <vector>

namespace dunmere::cli {

struct MissedKey {
    platform::RootKey root = platform::RootKey::CurrentUser;
    std::string path;     // as the key was asked for
    std::string failure;  // the store's reason; empty when the key is not there
};

class ReportingRegistry final : public platform::IRegistryFactory {
public:
    explicit ReportingRegistry(platform::IRegistryFactory& inner) : inner_(inner) {}

    std::unique_ptr<platform::TRegistry> Create() override;

    // The last miss of a key of that path (compared without case and outer backslashes).
    const MissedKey* Missed(const std::string& path) const;

    std::vector<MissedKey> missed;

private:
    platform::IRegistryFactory& inner_;
};

}  // namespace dunmere::cli
