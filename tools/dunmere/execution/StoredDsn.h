#pragma once
// A DSN as its store holds it, read before and after a writing command, so that the command
// tells from the store itself whether it changed a byte of it.

#include <platform/DsnAttributes.h>

#include <optional>
#include <string>
#include <vector>

namespace dunmere::cli {

struct StoredDsn {
    // Every attribute in the store's order; nothing when the store holds no DSN of the name.
    std::optional<std::vector<platform::DsnAttribute>> attributes;
    // The store's own bytes of it where the store is text (a DSN file's section); nothing
    // where it keeps none, and the attributes tell it all (a registry key).
    std::optional<std::string> text;
    // Whether the store could be read at all: a DSN that could not be read is taken as
    // changed by a request that succeeded, never as unchanged.
    bool read = true;
};

// The DSN through the attribute reader in force. Reading changes nothing in the store.
StoredDsn ReadStoredDsn(platform::DsnScope scope, const std::string& name);

// Whether the store holds the very same bytes (where it keeps text) or the same values (a
// registry key's: names without regard to case, in any order).
bool SameStoredDsn(const StoredDsn& before, const StoredDsn& after);

}  // namespace dunmere::cli
