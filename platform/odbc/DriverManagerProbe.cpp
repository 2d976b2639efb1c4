// The driver manager's own API: an environment, a connection made without a prompt, the
// driver's name and version, and a count of the tables SQLTables lists.

#include <platform/DsnProbe.h>

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace platform {

namespace {

// One ODBC handle, freed when the object goes.
class Handle {
public:
    Handle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
        // A failed allocation leaves the null handle, which the bool test reports and the
        // destructor skips.
        if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle_))) handle_ = SQL_NULL_HANDLE;
    }
    ~Handle() {
        if (handle_ != SQL_NULL_HANDLE) SQLFreeHandle(type_, handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    SQLHANDLE Get() const { return handle_; }
    SQLSMALLINT Type() const { return type_; }
    explicit operator bool() const { return handle_ != SQL_NULL_HANDLE; }

private:
    SQLSMALLINT type_;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// A connection that is closed before its handle is freed.
class Connected {
public:
    explicit Connected(SQLHDBC dbc) : dbc_(dbc) {}
    ~Connected() { SQLDisconnect(dbc_); }
    Connected(const Connected&) = delete;
    Connected& operator=(const Connected&) = delete;

private:
    SQLHDBC dbc_;
};

// An ODBC 2 driver (MDB Tools' is one) may keep its records where only SQLError reaches them.
std::vector<DriverDiagnostic> Odbc2Diagnostics(const Handle& handle) {
    std::vector<DriverDiagnostic> records;
    // SQLError has a slot for each kind of handle and reports on the one given, so the other two
    // stay null.
    SQLHENV env = handle.Type() == SQL_HANDLE_ENV ? handle.Get() : SQL_NULL_HENV;
    SQLHDBC dbc = handle.Type() == SQL_HANDLE_DBC ? handle.Get() : SQL_NULL_HDBC;
    SQLHSTMT stmt = handle.Type() == SQL_HANDLE_STMT ? handle.Get() : SQL_NULL_HSTMT;
    // SQLError removes a record as it hands it over, so the same call yields the next one; the
    // bound stops a driver that never runs out.
    for (int record = 0; record < 16; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR text[1024] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLError(env, dbc, stmt, state, &native, text, sizeof text, &length)))
            break;
        records.push_back({reinterpret_cast<const char*>(state), static_cast<int32_t>(native),
                           reinterpret_cast<const char*>(text)});
    }
    return records;
}

// Falls back to the ODBC 2 call and then to a text of its own, so the result is never empty. Call
// it straight after the failure: the next ODBC call on the same handle may discard its records.
std::vector<DriverDiagnostic> Diagnostics(const Handle& handle) {
    std::vector<DriverDiagnostic> records;
    for (SQLSMALLINT record = 1; record <= 16; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR text[1024] = {};
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRec(handle.Type(), handle.Get(), record, state, &native, text,
                                     sizeof text, &length);
        if (!SQL_SUCCEEDED(rc)) break;
        records.push_back({reinterpret_cast<const char*>(state), static_cast<int32_t>(native),
                           reinterpret_cast<const char*>(text)});
    }
    if (records.empty()) records = Odbc2Diagnostics(handle);
    if (records.empty())
        records.push_back(
            {"", 0, "neither the driver nor the driver manager posted a diagnostic record"});
    return records;
}

// Gives an empty string when the driver does not answer, so a missing name or version does not
// fail the probe.
std::string Info(SQLHDBC dbc, SQLUSMALLINT what) {
    SQLCHAR text[512] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc, what, text, sizeof text, &length))) return "";
    return reinterpret_cast<const char*>(text);
}

// Keeps nothing between calls: each Open makes its own handles. An early exit carries diagnostics
// along with what was found so far, such as the driver's name when listing the tables fails.
class DriverManagerProbe final : public IDsnProbe {
public:
    ProbeResult Open(const std::string& connectionString) override {
        ProbeResult result;
        Handle environment(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
        if (!environment) {
            result.diagnostics.push_back({"", 0, "the driver manager gave no environment handle"});
            return result;
        }
        // The version must be declared before a connection handle is asked for; the driver manager
        // otherwise refuses with a sequence error.
        SQLSetEnvAttr(environment.Get(), SQL_ATTR_ODBC_VERSION,
                      reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(SQL_OV_ODBC3)), 0);
        Handle connection(SQL_HANDLE_DBC, environment.Get());
        if (!connection) {
            // There is no connection handle to ask, so the reason is read from its parent.
            result.diagnostics = Diagnostics(environment);
            return result;
        }
        // Its length travels as a 16-bit count: a longer text would be cut, not refused.
        if (connectionString.size() > 32767) {
            result.diagnostics.push_back(
                {"", 0, "the connection string is longer than ODBC allows"});
            return result;
        }
        // SQLDriverConnect takes a writable buffer, and this copy is overwritten below, while the
        // caller's string stays as it was.
        std::string in = connectionString;
        SQLCHAR out[1024] = {};
        SQLSMALLINT outLength = 0;
        SQLRETURN rc = SQLDriverConnect(
            connection.Get(), nullptr, reinterpret_cast<SQLCHAR*>(in.data()),
            static_cast<SQLSMALLINT>(in.size()), out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
        // The completed string may echo the password: it is dropped unread.
        std::fill(std::begin(out), std::end(out), SQLCHAR{0});
        std::fill(in.begin(), in.end(), '\0');
        if (!SQL_SUCCEEDED(rc)) {
            result.diagnostics = Diagnostics(connection);
            return result;
        }
        // Declared between the connection and the statement because destruction runs backwards: on
        // each return below, the statement is freed first, then the connection closed, then its
        // handle freed, then the environment.
        Connected open(connection.Get());
        result.driverName = Info(connection.Get(), SQL_DRIVER_NAME);
        result.driverVersion = Info(connection.Get(), SQL_DRIVER_VER);
        result.dbmsName = Info(connection.Get(), SQL_DBMS_NAME);
        result.dbmsVersion = Info(connection.Get(), SQL_DBMS_VER);

        Handle statement(SQL_HANDLE_STMT, connection.Get());
        if (!statement) {
            result.diagnostics = Diagnostics(connection);
            return result;
        }
        SQLCHAR tableType[] = "TABLE";
        // The null catalog, schema and table arguments set no limit; the type alone narrows the
        // list, leaving out views and system tables.
        rc = SQLTables(statement.Get(), nullptr, 0, nullptr, 0, nullptr, 0, tableType, SQL_NTS);
        if (!SQL_SUCCEEDED(rc)) {
            result.diagnostics = Diagnostics(statement);
            return result;
        }
        while (SQL_SUCCEEDED(rc = SQLFetch(statement.Get()))) ++result.tables;
        // SQL_NO_DATA alone means the list was read to its end; any other code is a failed fetch,
        // even if some tables were counted.
        if (rc != SQL_NO_DATA) {
            result.diagnostics = Diagnostics(statement);
            return result;
        }
        result.opened = true;
        return result;
    }
};

}  // namespace

IDsnProbe& NativeDsnProbe() {
    static DriverManagerProbe probe;
    return probe;
}

template <>
IDsnProbe*& Binding<IDsnProbe>::Slot() {
    static IDsnProbe* bound = &NativeDsnProbe();
    return bound;
}

IDsnProbe& CurrentDsnProbe() { return *Binding<IDsnProbe>::Get(); }

}  // namespace platform
