#include "execution/StoredDsn.h"

#include <platform/OdbcNames.h>
#include <platform/Registry.h>

#include <exception>
#include <map>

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
    // A registry key's values have no order, and their names no case: the same names with the
    // same data are the same key.
    auto values = [](const std::vector<platform::DsnAttribute>& attributes) {
        std::map<std::string, std::string> folded;
        for (const platform::DsnAttribute& attribute : attributes)
            folded.emplace(platform::OdbcNameKey(attribute.key), attribute.value);
        return folded;
    };
    return values(*before.attributes) == values(*after.attributes);
}

}  // namespace dunmere::cli
