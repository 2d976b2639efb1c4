#pragma once
// A configure request that carries only the keys a command names: the component builds its
// whole attribute list (every property, as the installer's callers expect of it), and this
// installer passes on the DSN= pair and the pairs of the named keys only. A setup then writes
// those alone, so that two commands that change different keys of one DSN at once both land,
// and the keys no option named keep what the store holds, even what no property could hold.

#include <platform/OdbcInstaller.h>

#include <string>
#include <vector>

namespace dunmere::cli {

class SelectedKeysInstaller final : public platform::IOdbcInstaller {
public:
    SelectedKeysInstaller(platform::IOdbcInstaller& inner, std::vector<std::string> keys)
        : inner_(inner), keys_(std::move(keys)) {}

    // Configure requests go out with the selected pairs; others unchanged.
    bool SQLConfigDataSource(int32_t request, const std::string& driver,
                             const std::string& attributes) override;
    std::vector<platform::InstallerError> InstallerErrors() override {
        return inner_.InstallerErrors();
    }

private:
    platform::IOdbcInstaller& inner_;
    std::vector<std::string> keys_;
};

// The attribute list with the DSN= pair and the pairs of keys only, in their order.
std::string SelectPairs(const std::string& attributes, const std::vector<std::string>& keys);

}  // namespace dunmere::cli
