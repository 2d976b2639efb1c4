#include "execution/OdbcKeys.h"

#include "output/Reports.h"
#include "output/StreamMessages.h"

#include <platform/Binding.h>

#include <memory>

namespace dunmere::cli {

std::string StorePlace(const platform::IInstallerStore& store, platform::RootKey root,
                       const std::string& key) {
    if (std::optional<platform::StoreSection> resolved = store.SectionOf(root, key)) {
        // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) of a chain of operator+.
        std::string place = "[";
        place += OneLine(resolved->section);
        place += "] of ";
        place += OneLine(resolved->file);
        return place;
    }
    return OneLine(PlaceName(root, key));
}

std::string StoreEntry(const platform::IInstallerStore& store, platform::RootKey root,
                       const std::string& key) {
    if (store.SectionOf(root, key)) return "section " + StorePlace(store, root, key);
    return "key " + StorePlace(store, root, key);
}

std::optional<std::string> ReadRegistryValue(platform::RootKey root, const std::string& key,
                                             const std::string& name) {
    std::unique_ptr<platform::TRegistry> registry = platform::Current().registry->Create();
    registry->SetRootKey(root);
    if (!registry->OpenKeyReadOnly(key)) return std::nullopt;
    std::string value = registry->ReadString(name);
    registry->CloseKey();
    return value;
}

}  // namespace dunmere::cli
