#include <framework/resources/Resources.h>

#include <string>
#include <vector>

namespace platform::resources {

namespace {

struct Entry {
    TResourceType Type;
    std::string Name;
    std::string_view Data;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

}  // namespace

ResourceRegistrar::ResourceRegistrar(TResourceType type, std::string_view name,
                                     const unsigned char* data, std::size_t size) {
    Entries().push_back(
        {type, std::string(name), std::string_view(reinterpret_cast<const char*>(data), size)});
}

std::optional<std::string_view> FindModuleResource(TResourceType type, std::string_view name) {
    for (const Entry& entry : Entries()) {
        if (entry.Type == type && SameName(entry.Name, name)) return entry.Data;
    }
    return std::nullopt;
}

}  // namespace platform::resources
