#include "Preconditions.h"

#include "CliErrors.h"

#include <dsn/AccessDSNCodeUnit.h>

namespace dunmere::cli {

using namespace AccessDSNCreateUnit;

bool IsAddAction(TDSNExecuteAction action) {
    return action == ADD_DSN || action == ADD_SYS_DSN;
}

void CheckBeforeExecute(const TAccessDSNCreator& creator, const std::string& where) {
    const std::string prefix = where.empty() ? std::string() : where + ": ";
    const std::string name = creator.GetDSNNameOrAlias();
    if (!AccessDSNCodeUnit::IsValidDSNName(name))
        throw CliError(prefix + "the DSN name '" + name +
                       "' is refused: a DSN name holds no control character and none of "
                       "[ ] { } ( ) , ; ? * = ! @ \\");
    if (!IsAddAction(creator.GetAction())) return;
    if (name.empty()) throw CliError(prefix + "the DSN name must not be empty to add a DSN (--name)");
    if (creator.GetDatabaseFile().empty())
        throw CliError(prefix + "adding a DSN needs the database file (--database)");
}

}  // namespace dunmere::cli
