/*
 * Reads one registry value through the platform binding in force, so an overriding registry
 * service is used here too.
 */
#include "OdbcKeys.h"

#include <platform/Binding.h>

#include <memory>

namespace dunmere::cli {

std::optional<std::string> ReadRegistryValue(platform::RootKey root, const std::string& key,
                                             const std::string& name) {
    std::unique_ptr<platform::TRegistry> registry = platform::Current().registry->Create();
    registry->SetRootKey(root);
    // No value means the key did not open; an empty string is passed on as read.
    if (!registry->OpenKeyReadOnly(key)) return std::nullopt;
    std::string value = registry->ReadString(name);
    registry->CloseKey();
    return value;
}

}  // namespace dunmere::cli
