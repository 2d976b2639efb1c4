#include "commands/DsnCommands.h"

#include "cli/CliErrors.h"
#include "execution/Preconditions.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/OdbcNames.h>

namespace dunmere::cli {

using platform::DsnScope;

std::string ScopeName(DsnScope scope) { return scope == DsnScope::System ? "system" : "user"; }

namespace {

bool IsLookupName(const std::string& name) {
    return AccessDSNCodeUnit::IsValidDSNName(name) && !name.empty();
}

// What to tell of a DSN that is not in scope: where it is instead, if anywhere.
std::string Missing(const std::string& name, DsnScope scope, bool& inOther) {
    const DsnScope other = scope == DsnScope::System ? DsnScope::User : DsnScope::System;
    inOther = platform::CurrentDsnAttributes().Attributes(other, name).has_value();
    std::string hint = " (see dunmere list)";
    if (inOther)
        hint = other == DsnScope::System ? "; there is a system DSN of that name: add --system"
                                         : "; there is a user DSN of that name: leave out --system";
    return "there is no " + ScopeName(scope) + " DSN '" + name + "'" + hint;
}

}  // namespace

std::vector<platform::DsnAttribute> ReadDsn(const std::string& name, DsnScope scope) {
    // A name the DSN services would refuse could reach another section or key.
    if (!IsLookupName(name))
        throw CliError("the DSN name '" + name +
                       "' is refused: a DSN name is not empty and holds no control character "
                       "and none of [ ] { } ( ) , ; ? * = ! @ \\");
    if (platform::IsDataSourceIndexName(name))
        throw CliError("the DSN name '" + name + "' is refused: " + kIndexNameFault);
    if (auto attributes = platform::CurrentDsnAttributes().Attributes(scope, name))
        return std::move(*attributes);
    bool inOther = false;
    throw CliError(Missing(name, scope, inOther), kRefused);
}

void RefuseIfOnlyInOtherScope(const std::string& name, DsnScope scope) {
    // A name that is refused is refused later, before any request.
    if (!IsLookupName(name) || platform::IsDataSourceIndexName(name) ||
        platform::CurrentDsnAttributes().Attributes(scope, name))
        return;
    bool inOther = false;
    std::string missing = Missing(name, scope, inOther);
    if (inOther) throw CliError(missing, kRefused);
}

}  // namespace dunmere::cli
