#include "execution/OdbcKeys.h"

#include "output/Reports.h"
#include "output/StreamMessages.h"

#include <platform/Binding.h>

#ifndef _WIN32
#include <platform/linux/IniRegistry.h>
#include <platform/linux/UnixOdbcFiles.h>
#endif

#include <memory>

namespace dunmere::cli {

std::string StorePlace(platform::RootKey root, const std::string& key) {
#ifndef _WIN32
    namespace ini = platform::unixodbc;
    if (std::optional<ini::IniKey> resolved = ini::ResolveRegistryPath(root, key)) {
        const std::string file = resolved->store == ini::IniStore::Drivers ? ini::DriverFile()
                                 : resolved->store == ini::IniStore::SystemDsns
                                     ? ini::SystemDsnFile()
                                     : ini::UserDsnFile();
        // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) of a chain of operator+.
        std::string place = "[";
        place += OneLine(resolved->section);
        place += "] of ";
        place += OneLine(file);
        return place;
    }
#endif
    return OneLine(PlaceName(root, key));
}

std::string StoreEntry(platform::RootKey root, const std::string& key) {
#ifndef _WIN32
    if (platform::unixodbc::ResolveRegistryPath(root, key))
        return "section " + StorePlace(root, key);
#endif
    return "key " + StorePlace(root, key);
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
