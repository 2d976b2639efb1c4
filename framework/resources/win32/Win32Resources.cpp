#include <framework/resources/Resources.h>

#include <framework/packages/ModuleList.h>

#include <windows.h>

#include <string>

namespace platform::resources {

namespace {

// The module that holds this code: the program, or the library it is linked into.
HMODULE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&ThisModule), &module);
    return module;
}

}  // namespace

// Nothing to register here: the resource compiler put the data into the module.
ResourceRegistrar::ResourceRegistrar(TResourceType, std::string_view, const unsigned char*,
                                     std::size_t) {}

namespace {

std::optional<std::string_view> FindIn(HMODULE module, const std::string& key, LPCSTR kind) {
    // Loaded resources belong to the module and need no release.
    HRSRC found = ::FindResourceA(module, key.c_str(), kind);
    if (found == nullptr) return std::nullopt;
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* bytes = loaded == nullptr ? nullptr : ::LockResource(loaded);
    if (bytes == nullptr) return std::nullopt;
    return std::string_view(static_cast<const char*>(bytes), ::SizeofResource(module, found));
}

}  // namespace

std::optional<std::string_view> FindModuleResource(TResourceType type, std::string_view name) {
    const std::string key(name);
    LPCSTR kind = type == TResourceType::Bitmap ? MAKEINTRESOURCEA(2) : MAKEINTRESOURCEA(10);
    // The loaded package modules first, each through its resource instance (a language
    // module when it has one): this code may sit in a host runtime that the modules call.
    for (const platform::packages::TLibModule& module : platform::packages::LoadedModules())
        if (auto bytes = FindIn(static_cast<HMODULE>(module.ResInstance), key, kind)) return bytes;
    return FindIn(ThisModule(), key, kind);
}

}  // namespace platform::resources
