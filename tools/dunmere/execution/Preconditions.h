#pragma once
// What must hold before a component is executed or saved, so that bad input stops the
// command before anything is written: a DSN name the DSN services accept (and, to add, not
// empty) and, to add or configure, a database file.

#include <component/AccessDSNCreateUnit.h>
#include <platform/InstallerStore.h>

#include <cstddef>
#include <string>

namespace dunmere::cli {

// Throws CliError; where names the component in the message ("" for the options' own).
// fromStore: a configure request that starts from the DSN's stored attributes, which keeps
// its database file without one given. The installer's store says which names and values it
// would not keep as given.
void CheckBeforeExecute(const AccessDSNCreateUnit::TAccessDSNCreator& creator,
                        const platform::IInstallerStore& store, const std::string& where,
                        bool fromStore = false);

// Why a DSN may not be named "ODBC Data Sources" (platform/OdbcNames.h).
inline constexpr const char* kIndexNameFault =
    "it is the name under which the installer lists the DSN names, not a DSN";

// The longest DSN name the driver managers take (SQL_MAX_DSN_LENGTH).
inline constexpr std::size_t kMaxDsnName = 32;

bool IsAddAction(AccessDSNCreateUnit::TDSNExecuteAction action);
bool IsConfigureAction(AccessDSNCreateUnit::TDSNExecuteAction action);

}  // namespace dunmere::cli
