#include "execution/StoredDsn.h"

#include <platform/Registry.h>

#include <exception>

namespace dunmere::cli {

StoredDsn ReadStoredDsn(platform::DsnScope scope, const std::string& name) {
    StoredDsn stored;
    try {
        platform::IDsnAttributes& reader = platform::CurrentDsnAttributes();
        stored.attributes = reader.Attributes(scope, name);
        stored.text = reader.StoredText(scope, name);
    } catch (const std::exception&) {
        // A value that is no text of the code page, a file that cannot be read: what the
        // request did is told by its outcome alone.
        stored = StoredDsn{};
        stored.read = false;
    }
    return stored;
}

bool SameStoredDsn(const StoredDsn& before, const StoredDsn& after) {
    if (!before.read || !after.read) return false;
    if (before.text || after.text) return before.text == after.text;
    if (before.attributes.has_value() != after.attributes.has_value()) return false;
    if (!before.attributes) return true;
    const std::vector<platform::DsnAttribute>& a = *before.attributes;
    const std::vector<platform::DsnAttribute>& b = *after.attributes;
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].value != b[i].value) return false;
    return true;
}

}  // namespace dunmere::cli
