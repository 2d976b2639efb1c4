#include <framework/packages/ModuleList.h>

#include <algorithm>

namespace platform::packages {

namespace {

std::vector<TLibModule>& Entries() {
    static std::vector<TLibModule> entries;
    return entries;
}

}  // namespace

void RegisterModule(const TLibModule& module) {
    UnregisterModule(module.Instance);
    Entries().insert(Entries().begin(), module);
}

void UnregisterModule(void* instance) {
    std::erase_if(Entries(), [instance](const TLibModule& m) { return m.Instance == instance; });
}

std::vector<TLibModule> LoadedModules() { return Entries(); }

}  // namespace platform::packages
