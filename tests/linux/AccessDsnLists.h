#pragma once
// Attribute lists as the DSN services send them for the Access driver.

#include "UnixOdbcSandbox.h"

#include <string>
#include <vector>

namespace linuxtest {

struct AccessDsn {
    std::string name;
    std::string database;
    std::string defaultDir = "/srv/data";
    std::string description = "Northwind traders";
    std::string userId = "admin";
    std::string password = "s3cret-pass";
    std::vector<std::string> extra = {"ExtendedAnsiSQL=1"};
};

// DSN, Driver (the driver library, as the registry gives it), DBQ, DefaultDir,
// Description, FIL, UID, PWD, then the extra pairs.
inline std::string AddList(const AccessDsn& dsn) {
    std::vector<std::string> pairs = {
        "DSN=" + dsn.name,         "Driver=" + MdbToolsDriver(),
        "DBQ=" + dsn.database,     "DefaultDir=" + dsn.defaultDir,
        "Description=" + dsn.description, "FIL=MS Access;",
        "UID=" + dsn.userId,       "PWD=" + dsn.password};
    pairs.insert(pairs.end(), dsn.extra.begin(), dsn.extra.end());
    return AttributeList(pairs);
}

}  // namespace linuxtest
