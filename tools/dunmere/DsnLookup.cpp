#include "DsnCommands.h"

#include "CliErrors.h"
#include "Preconditions.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/OdbcNames.h>

namespace dunmere::cli {

using platform::DsnScope;

std::string ScopeName(DsnScope scope) { return scope == DsnScope::System ? "system" : "user"; }

std::vector<platform::DsnAttribute> ReadDsn(const std::string& name, DsnScope scope) {
    // A name the DSN services would refuse could reach another section or key.
    if (!AccessDSNCodeUnit::IsValidDSNName(name) || name.empty())
        throw CliError("the DSN name '" + name +
                       "' is refused: a DSN name is not empty and holds no control character "
                       "and none of [ ] { } ( ) , ; ? * = ! @ \\");
    if (platform::IsDataSourceIndexName(name))
        throw CliError("the DSN name '" + name + "' is refused: " + kIndexNameFault);
    platform::IDsnAttributes& store = platform::CurrentDsnAttributes();
    if (auto attributes = store.Attributes(scope, name)) return std::move(*attributes);
    const DsnScope other = scope == DsnScope::System ? DsnScope::User : DsnScope::System;
    std::string hint = " (see dunmere list)";
    if (store.Attributes(other, name))
        hint = other == DsnScope::System ? "; there is a system DSN of that name: add --system"
                                         : "; there is a user DSN of that name: leave out --system";
    throw CliError("there is no " + ScopeName(scope) + " DSN '" + name + "'" + hint, kRefused);
}

}  // namespace dunmere::cli
