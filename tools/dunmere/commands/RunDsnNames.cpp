#include "commands/RunDsnNames.h"

#include "execution/OdbcKeys.h"

#include <platform/Binding.h>
#include <platform/DataSources.h>

namespace dunmere::cli {

using namespace AccessDSNCreateUnit;

namespace {

// The driver managers compare DSN names without regard to ASCII case.
std::string Key(const std::string& name) { return OdbcNameKey(name); }

bool IsSystem(TDSNExecuteAction action) {
    return action == ADD_SYS_DSN || action == CONFIG_SYS_DSN || action == REMOVE_SYS_DSN;
}

}  // namespace

RunDsnNames::Scope& RunDsnNames::Of(bool system) { return system ? system_ : user_; }

std::unordered_set<std::string>& RunDsnNames::Names(bool system) {
    Scope& scope = Of(system);
    if (!scope.names) {
        platform::IDataSourceList& list = *platform::Current().dataSources;
        scope.names.emplace();
        for (const platform::DataSourceEntry& entry :
             system ? list.SystemDataSources() : list.UserDataSources())
            scope.names->insert(Key(entry.name));
    }
    return *scope.names;
}

bool RunDsnNames::Has(bool system, const std::string& name) {
    return Names(system).contains(Key(name));
}

bool RunDsnNames::AddedByThisRun(bool system, const std::string& name) const {
    const Scope& scope = system ? system_ : user_;
    return scope.added.contains(Key(name));
}

bool RunDsnNames::Replaces(const TAccessDSNCreator& creator) {
    const TDSNExecuteAction action = creator.GetAction();
    if (action != ADD_DSN && action != ADD_SYS_DSN) return false;
    return Has(IsSystem(action), creator.GetDSNNameOrAlias());
}

void RunDsnNames::Done(const TAccessDSNCreator& creator) {
    const TDSNExecuteAction action = creator.GetAction();
    const bool system = IsSystem(action);
    const std::string key = Key(creator.GetDSNNameOrAlias());
    if (action == ADD_DSN || action == ADD_SYS_DSN) {
        Names(system).insert(key);
        Of(system).added.insert(key);
    } else if (action == REMOVE_DSN || action == REMOVE_SYS_DSN) {
        Names(system).erase(key);
        Of(system).added.erase(key);
    }
}

}  // namespace dunmere::cli
