#include <dsn/DsnServices.h>

#include <platform/Binding.h>

namespace AccessDSNCodeUnit {

DsnServices BoundServices() {
    const platform::Services& bound = platform::Current();
    return DsnServices{platform::Installer(), *bound.registry, *bound.application, *bound.messages};
}

}  // namespace AccessDSNCodeUnit
