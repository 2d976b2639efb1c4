#include <component/AccessDSNCreateUnit.h>

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/vcl/SysUtils.h>

namespace AccessDSNCreateUnit {

bool TAccessDSNCreator::Execute() { return pCreateTheDSN(); }

bool TAccessDSNCreator::pCreateTheDSN() {
    const std::string extraAttributes = CreateAdvancedOptions();
    const int32_t request = GetDSNActionFromEnumType(action_);
    const int32_t dbType = GetDSNDatabaseFromEnumType(FDatabaseType);

    // Derived before the dispatch on purpose: the value stays for later calls, whatever
    // this one's outcome, and is not re-derived when DatabaseFile changes.
    if (GetWorkingDir().empty()) SetWorkingDir(platform::vcl::ExtractFilePath(databaseFile_));

    switch (request) {
        case AccessDSNCodeUnit::ODBC_ADD_DSN:
        case AccessDSNCodeUnit::ODBC_ADD_SYS_DSN:
            if (!VerifyParameters()) return false;
            return AccessDSNCodeUnit::CreateDSN(request, dbType, dsnNameOrAlias_,
                                                dsnUserDescription_, databaseFile_, workingDir_,
                                                workGroupFile_, userID_, Password, extraAttributes);
        case AccessDSNCodeUnit::ODBC_CONFIG_DSN:
        case AccessDSNCodeUnit::ODBC_CONFIG_SYS_DSN:
            return AccessDSNCodeUnit::ConfigureDSN(request, dbType, dsnNameOrAlias_,
                                                   dsnUserDescription_, databaseFile_, workingDir_,
                                                   workGroupFile_, userID_, Password,
                                                   extraAttributes);
        case AccessDSNCodeUnit::ODBC_REMOVE_DSN:
        case AccessDSNCodeUnit::ODBC_REMOVE_SYS_DSN:
        case AccessDSNCodeUnit::ODBC_REMOVE_DEFAULT_DSN:
            return AccessDSNCodeUnit::RemoveDSN(request, dbType, dsnNameOrAlias_);
        default:
            // Only an action outside the enumeration maps to a code outside 1 to 7.
            return false;
    }
}

}  // namespace AccessDSNCreateUnit
