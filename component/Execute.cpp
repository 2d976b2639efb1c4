#include <component/AccessDSNCreateUnit.h>

#include <dsn/AccessDSNCodeUnit.h>
#include <framework/vcl/SysUtils.h>

namespace AccessDSNCreateUnit {

bool TAccessDSNCreator::Execute() {
    return AccessDSNCodeUnit::SucceededOrThrow(ExecuteWith(AccessDSNCodeUnit::BoundServices()));
}

AccessDSNCodeUnit::DsnOutcome TAccessDSNCreator::ExecuteWith(
    const AccessDSNCodeUnit::DsnServices& services) {
    return pCreateTheDSN(services);
}

AccessDSNCodeUnit::DsnOutcome TAccessDSNCreator::pCreateTheDSN(
    const AccessDSNCodeUnit::DsnServices& services) {
    namespace dsn = AccessDSNCodeUnit;
    const std::string extraAttributes = CreateAdvancedOptions();
    const int32_t request = GetDSNActionFromEnumType(action_);
    const int32_t dbType = GetDSNDatabaseFromEnumType(FDatabaseType);

    // Derived before the dispatch on purpose: the value stays for later calls, whatever
    // this one's outcome, and is not re-derived when DatabaseFile changes.
    if (GetWorkingDir().empty()) SetWorkingDir(platform::vcl::ExtractFilePath(databaseFile_));

    switch (request) {
        case dsn::ODBC_ADD_DSN:
        case dsn::ODBC_ADD_SYS_DSN:
            if (!VerifyParameters(services.messages)) {
                dsn::DsnOutcome refused;
                refused.request = request;
                refused.withheld = dsn::Withheld::Name;
                return refused;
            }
            return dsn::CreateDSNWith(services, request, dbType, dsnNameOrAlias_,
                                      dsnUserDescription_, databaseFile_, workingDir_,
                                      workGroupFile_, userID_, Password, extraAttributes);
        case dsn::ODBC_CONFIG_DSN:
        case dsn::ODBC_CONFIG_SYS_DSN:
            return dsn::ConfigureDSNWith(services, request, dbType, dsnNameOrAlias_,
                                         dsnUserDescription_, databaseFile_, workingDir_,
                                         workGroupFile_, userID_, Password, extraAttributes);
        case dsn::ODBC_REMOVE_DSN:
        case dsn::ODBC_REMOVE_SYS_DSN:
        case dsn::ODBC_REMOVE_DEFAULT_DSN:
            return dsn::RemoveDSNWith(services, request, dbType, dsnNameOrAlias_);
        default: {
            // Only an action outside the enumeration maps to a code outside 1 to 7.
            dsn::DsnOutcome refused;
            refused.withheld = dsn::Withheld::Action;
            return refused;
        }
    }
}

}  // namespace AccessDSNCreateUnit
