#pragma once
// What must hold before a component is executed or saved, so that bad input stops the
// command before anything is written: a DSN name the DSN services accept (and, to add, not
// empty) and, to add or configure, a database file.

#include <component/AccessDSNCreateUnit.h>

#include <string>

namespace dunmere::cli {

// Throws CliError; where names the component in the message ("" for the options' own).
void CheckBeforeExecute(const AccessDSNCreateUnit::TAccessDSNCreator& creator,
                        const std::string& where);

bool IsAddAction(AccessDSNCreateUnit::TDSNExecuteAction action);
bool IsConfigureAction(AccessDSNCreateUnit::TDSNExecuteAction action);

}  // namespace dunmere::cli
