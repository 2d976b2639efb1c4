#include "commands/DsnCommands.h"

#include "cli/CliErrors.h"
#include "execution/Preconditions.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/OdbcNames.h>
#include <platform/Registry.h>

namespace dunmere::cli {

using platform::DsnScope;

std::string ScopeName(DsnScope scope) { return scope == DsnScope::System ? "system" : "user"; }

namespace {

bool IsLookupName(const std::string& name) {
    return AccessDSNCodeUnit::IsValidDSNName(name) && !name.empty();
}

DsnScope OtherScope(DsnScope scope) {
    return scope == DsnScope::System ? DsnScope::User : DsnScope::System;
}

// What to tell of a DSN that is not in scope: where it is instead, if anywhere.
std::string Missing(const std::string& name, DsnScope scope, bool& inOther) {
    const DsnScope other = OtherScope(scope);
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

std::optional<std::string> AbsenceOf(const std::string& name, DsnScope scope) {
    try {
        if (platform::CurrentDsnAttributes().Attributes(scope, name)) return std::nullopt;
    } catch (const platform::ERegistryException&) {
        // Values that cannot be read as text: the DSN is there, and the request goes ahead.
        return std::nullopt;
    }
    bool inOther = false;
    try {
        inOther = platform::CurrentDsnAttributes().Attributes(OtherScope(scope), name).has_value();
    } catch (const platform::ERegistryException&) {
        inOther = true;
    }
    if (!inOther) return "there is none";
    return scope == DsnScope::System
               ? "there is none; there is a user DSN of that name, which remove without "
                 "--system removes"
               : "there is none; there is a system DSN of that name, which --system removes";
}

}  // namespace dunmere::cli
