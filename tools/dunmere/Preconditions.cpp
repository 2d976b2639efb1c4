#include "Preconditions.h"

#include "CliErrors.h"

#include <dsn/AccessDSNCodeUnit.h>

namespace dunmere::cli {

using namespace AccessDSNCreateUnit;

bool IsAddAction(TDSNExecuteAction action) {
    return action == ADD_DSN || action == ADD_SYS_DSN;
}

bool IsConfigureAction(TDSNExecuteAction action) {
    return action == CONFIG_DSN || action == CONFIG_SYS_DSN;
}

void CheckBeforeExecute(const TAccessDSNCreator& creator, const std::string& where) {
    const std::string prefix = where.empty() ? std::string() : where + ": ";
    const std::string name = creator.GetDSNNameOrAlias();
    if (!AccessDSNCodeUnit::IsValidDSNName(name))
        throw CliError(prefix + "the DSN name '" + name +
                       "' is refused: a DSN name holds no control character and none of "
                       "[ ] { } ( ) , ; ? * = ! @ \\");
    if (IsAddAction(creator.GetAction())) {
        if (name.empty())
            throw CliError(prefix + "the DSN name must not be empty to add a DSN (--name)");
        if (creator.GetDatabaseFile().empty())
            throw CliError(prefix + "adding a DSN needs the database file (--database)");
    }
    // A configure request sends every attribute, an empty one too: without a database file
    // it would leave the DSN pointing nowhere.
    if (IsConfigureAction(creator.GetAction()) && creator.GetDatabaseFile().empty())
        throw CliError(prefix + "configuring a DSN needs the database file (--database), or the "
                                "DSN would lose it");
}

}  // namespace dunmere::cli
