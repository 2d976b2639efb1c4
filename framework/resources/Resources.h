#pragma once
// Data carried inside the module: the form templates and the palette bitmap.
//
// On Windows they are resources: first of the package modules in the runtime's module list
// (each through its language module when it has one), then of the module that holds this code,
// so a library finds its own and not its host's. Where there is no resource compiler,
// the build generates a source file that enters the same bytes through a ResourceRegistrar.

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::resources {

enum class TResourceType : unsigned char {
    RCData,  // raw data (RT_RCDATA)
    Bitmap,  // a device-independent bitmap without file header (RT_BITMAP)
};

// The bytes of the resource of that type and name (compared without case), or nullopt. The
// bytes stay valid as long as the module is loaded.
std::optional<std::string_view> FindModuleResource(TResourceType type, std::string_view name);

// Enters a resource for builds without a resource compiler; a static object of this type in
// a generated source file does it before main.
class ResourceRegistrar {
public:
    ResourceRegistrar(TResourceType type, std::string_view name, const unsigned char* data,
                      std::size_t size);
};

}  // namespace platform::resources
