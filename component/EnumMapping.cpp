/*
 * Translates the component's enumerations and flags into the numbers and texts a DSN request
 * carries. pCreateTheDSN branches on the action code and passes the database number along, while
 * CreateAdvancedOptions uses the two Boolean helpers.
 */
#include <component/AccessDSNCreateUnit.h>

#include <dsn/AccessDSNCodeUnit.h>

namespace AccessDSNCreateUnit {

int32_t GetDSNActionFromEnumType(TDSNExecuteAction action) {
    // A switch rather than ordinal + 1: a byte outside the enumeration must map to 0.
    switch (action) {
        case ADD_DSN: return AccessDSNCodeUnit::ODBC_ADD_DSN;
        case CONFIG_DSN: return AccessDSNCodeUnit::ODBC_CONFIG_DSN;
        case REMOVE_DSN: return AccessDSNCodeUnit::ODBC_REMOVE_DSN;
        case ADD_SYS_DSN: return AccessDSNCodeUnit::ODBC_ADD_SYS_DSN;
        case CONFIG_SYS_DSN: return AccessDSNCodeUnit::ODBC_CONFIG_SYS_DSN;
        case REMOVE_SYS_DSN: return AccessDSNCodeUnit::ODBC_REMOVE_SYS_DSN;
        case REMOVE_DEFAULT_DSN: return AccessDSNCodeUnit::ODBC_REMOVE_DEFAULT_DSN;
    }
    // pCreateTheDSN meets this 0 in its default branch and returns false without calling the DSN
    // services.
    return 0;
}

int32_t GetDSNDatabaseFromEnumType(TDatabaseType databaseType) {
    switch (databaseType) {
        case DB_ACCESS: return 1;
        case DB_EXCEL: return 2;
        case DB_TEXT: return 3;
        case DB_PARADOX: return 4;
        case DB_DBASE: return 5;
        case DB_FOXPRO: return 6;
    }
    return 0;
}

std::string GetYNStringFromBoolean(bool value) { return value ? "Yes" : "No"; }

// Serves ReadOnly and Exclusive; UserCommitSync is written as Yes or No instead.
int32_t GetIntegerFromBoolean(bool value) { return value ? 1 : 0; }

}  // namespace AccessDSNCreateUnit
