#pragma once
// The ODBC installer's request codes (SQLConfigDataSource's fRequest) and what kind of request
// each is. Unscoped, so that a code passes as the int32_t the installer's callers hand on.

#include <cstdint>

namespace AccessDSNCodeUnit {

enum TODBCRequest : int32_t {
    ODBC_ADD_DSN = 1,
    ODBC_CONFIG_DSN = 2,
    ODBC_REMOVE_DSN = 3,
    ODBC_ADD_SYS_DSN = 4,
    ODBC_CONFIG_SYS_DSN = 5,
    ODBC_REMOVE_SYS_DSN = 6,
    ODBC_REMOVE_DEFAULT_DSN = 7,
};

// Each false for a code outside 1 to 7.
constexpr bool IsAddRequest(int32_t request) {
    return request == ODBC_ADD_DSN || request == ODBC_ADD_SYS_DSN;
}
constexpr bool IsConfigureRequest(int32_t request) {
    return request == ODBC_CONFIG_DSN || request == ODBC_CONFIG_SYS_DSN;
}
constexpr bool IsRemoveRequest(int32_t request) {
    return request == ODBC_REMOVE_DSN || request == ODBC_REMOVE_SYS_DSN ||
           request == ODBC_REMOVE_DEFAULT_DSN;
}
// A request for a system (machine) DSN; the default data source is a user one.
constexpr bool IsSystemRequest(int32_t request) {
    return request == ODBC_ADD_SYS_DSN || request == ODBC_CONFIG_SYS_DSN ||
           request == ODBC_REMOVE_SYS_DSN;
}

}  // namespace AccessDSNCodeUnit
