#pragma once
// Where a DSN keeps its database file, for the command and the Access setup library alike.
// The ODBC installer's Access requests name it DBQ; MDB Tools documents Database, which
// DSNs written by hand or by unixODBC's odbcinst carry, and which its driver reads when it
// opens a DSN. A DSN's database is its DBQ, else its Database.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* kDbqKey = "DBQ";
inline constexpr const char* kDatabaseKey = "Database";

struct DsnDatabase {
    std::optional<std::string> dbq;  // the stored values; nothing where a key is absent
    std::optional<std::string> database;

    // The database the DSN names: DBQ where it holds one, else Database; empty for neither.
    std::string File() const {
        if (dbq && !dbq->empty()) return *dbq;
        return database.value_or(std::string());
    }
    // Both keys name a database, and not the same one.
    bool Disagree() const {
        return dbq && database && !dbq->empty() && !database->empty() && *dbq != *database;
    }
};

// The two keys of entries (anything with key and value, in the order the store reads them;
// the first of each name counts, as a lookup finds it). same compares key names as the
// store does.
template <class Entries, class SameName>
DsnDatabase FindDsnDatabase(const Entries& entries, SameName same) {
    DsnDatabase found;
    for (const auto& entry : entries) {
        if (!found.dbq && same(std::string_view(entry.key), kDbqKey))
            found.dbq = entry.value;
        else if (!found.database && same(std::string_view(entry.key), kDatabaseKey))
            found.database = entry.value;
    }
    return found;
}

template <class SameName>
bool IsDsnDatabaseKey(std::string_view key, SameName same) {
    return same(key, kDbqKey) || same(key, kDatabaseKey);
}

}  // namespace platform
