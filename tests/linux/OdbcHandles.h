/*
 * Owns ODBC environment and connection handles, so that they are freed when a test leaves the
 * scope, even after a failed assertion. OdbcHandle allocates in its constructor and holds null
 * after a failure; OdbcConnection builds on one and disconnects first. The order matters: allocate
 * the environment, pass it to MakeOdbc3, then build the connection on it and call Connect. The
 * environment must outlive its connections.
 */
#pragma once
// RAII for the driver manager's handles, for the tests that open a DSN.

#include <sql.h>
#include <sqlext.h>

#include <string>

namespace linuxtest {

class OdbcHandle {
public:
    OdbcHandle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle_))) handle_ = SQL_NULL_HANDLE;
    }
    ~OdbcHandle() {
        if (handle_ != SQL_NULL_HANDLE) SQLFreeHandle(type_, handle_);
    }
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;

    SQLHANDLE Get() const { return handle_; }
    explicit operator bool() const { return handle_ != SQL_NULL_HANDLE; }

    // The handle's first diagnostic record, for failure messages.
    std::string Diagnostic() const {
        // Five characters of SQLSTATE and the closing NUL.
        SQLCHAR state[6] = {};
        SQLCHAR message[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        // A message longer than the buffer gives SQL_SUCCESS_WITH_INFO, which counts as success,
        // so its cut text is still returned.
        if (!SQL_SUCCEEDED(SQLGetDiagRec(type_, handle_, 1, state, &native, message,
                                         sizeof message, &length)))
            return "(no diagnostic)";
        return std::string(reinterpret_cast<char*>(state)) + " " +
               reinterpret_cast<char*>(message);
    }

private:
    SQLSMALLINT type_;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// A connection handle that is disconnected before it is freed.
class OdbcConnection {
public:
    explicit OdbcConnection(const OdbcHandle& environment)
        : handle_(SQL_HANDLE_DBC, environment.Get()) {}
    ~OdbcConnection() {
        // The destructor body runs before handle_ is destroyed, so the disconnect comes first; the
        // driver manager refuses to free a connection that is still open.
        if (connected_) SQLDisconnect(handle_.Get());
    }
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    bool Connect(const std::string& connectionString) {
        SQLCHAR out[1024] = {};
        SQLSMALLINT outLength = 0;
        SQLRETURN rc = SQLDriverConnect(
            handle_.Get(), nullptr,
            reinterpret_cast<SQLCHAR*>(const_cast<char*>(connectionString.c_str())), SQL_NTS,
            out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
        connected_ = SQL_SUCCEEDED(rc);
        return connected_;
    }
    const OdbcHandle& Handle() const { return handle_; }

private:
    OdbcHandle handle_;
    bool connected_ = false;
};

// An ODBC 3 environment.
inline bool MakeOdbc3(const OdbcHandle& environment) {
    // The version number travels in the pointer argument itself, not behind it, so the length is
    // 0.
    return SQL_SUCCEEDED(SQLSetEnvAttr(environment.Get(), SQL_ATTR_ODBC_VERSION,
                                       reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
}

}  // namespace linuxtest
