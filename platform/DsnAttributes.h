#pragma once
// One data source's attributes as the installer stored them: the values of its section in
// unixODBC's DSN file on Linux, of its key under ODBC.INI in the registry on Windows.

#include <platform/Binding.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class DsnScope { User, System };

struct DsnAttribute {
    std::string key;
    std::string value;
};

class IDsnAttributes {
public:
    virtual ~IDsnAttributes() = default;
    // Every attribute in the order the store keeps them; nothing when the store holds no
    // data source of that name. Reading changes nothing in the store.
    virtual std::optional<std::vector<DsnAttribute>> Attributes(DsnScope scope,
                                                                const std::string& name) = 0;
    // The attributes as the driver manager reads them when it opens the DSN. unixODBC reads a
    // system DSN file by other rules when it appends it to the user's (IniDocument.h); where
    // a store has one reading, this is Attributes.
    virtual std::optional<std::vector<DsnAttribute>> AttributesAtConnect(DsnScope scope,
                                                                         const std::string& name) {
        return Attributes(scope, name);
    }
    // The data source as the store holds it, byte for byte, where the store is text (the
    // section of unixODBC's DSN file, comments and spacing included); nothing where it is not
    // there or the store keeps no text of it (the registry), where Attributes tells it all.
    virtual std::optional<std::string> StoredText(DsnScope /*scope*/, const std::string& /*name*/) {
        return std::nullopt;
    }
    // The file or key the attributes are read from, for messages.
    virtual std::string PlaceOf(DsnScope /*scope*/) { return {}; }
};

// The native backend of the platform this was built for.
IDsnAttributes& NativeDsnAttributes();

template <>
IDsnAttributes*& Binding<IDsnAttributes>::Slot();

// The reader in force now: the native one unless a ScopedDsnAttributes replaces it.
IDsnAttributes& CurrentDsnAttributes();

// Replaces the reader for its lifetime and puts back what it found.
using ScopedDsnAttributes = Binding<IDsnAttributes>::Scoped;

}  // namespace platform
