// A DSN that the setup library created opens in unixODBC's driver manager with MDB
// Tools' driver and answers a query.

#include "AccessDsnLists.h"
#include "OdbcHandles.h"
#include "UnixOdbcSandbox.h"

#include <odbcinst.h>

#include <gtest/gtest.h>

namespace linuxtest {
namespace {

struct OpenCase {
    const char* name;
    uint16_t add;
};

class OpenDsnTest : public UnixOdbcSandboxTest, public ::testing::WithParamInterface<OpenCase> {};

// The count through the driver manager, as an application reads it; a message on failure.
std::string CountCustomers(const std::string& dsn) {
    OdbcHandle environment(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    if (!environment || !MakeOdbc3(environment)) return "no ODBC environment";
    OdbcConnection connection(environment);
    if (!connection.Connect("DSN=" + dsn + ";")) return connection.Handle().Diagnostic();
    OdbcHandle statement(SQL_HANDLE_STMT, connection.Handle().Get());
    if (!statement) return "no statement handle";
    if (!SQL_SUCCEEDED(SQLExecDirect(
            statement.Get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT COUNT(*) FROM Customers")),
            SQL_NTS)) ||
        !SQL_SUCCEEDED(SQLFetch(statement.Get())))
        return statement.Diagnostic();
    // As text: MDB Tools' driver converts its count to SQL_C_SLONG as 0.
    SQLCHAR count[32] = {};
    SQLLEN indicator = 0;
    if (!SQL_SUCCEEDED(SQLGetData(statement.Get(), 1, SQL_C_CHAR, count, sizeof count, &indicator)))
        return statement.Diagnostic();
    return reinterpret_cast<const char*>(count);
}

// The query runs in a child process that the test reads the answer from. MDB Tools' driver
// keeps thread-local data that the sanitizer builds' leak check can misread at the end of the
// process that loaded it; the child ends without that check (its sanitizer still stops it on
// a memory error, which the test sees as a missing answer).
std::string CountCustomersInAChild(const std::string& dsn) {
    ChildResult result = InChild([&](std::string& text) {
        text = CountCustomers(dsn);
        return true;
    });
    return result.yes ? result.text : "the child failed: " + result.text;
}

TEST_P(OpenDsnTest, CountsTheCustomersOfNorthwind) {
    std::string database = Sandbox().CopyTestData("nwind.mdb").string();
    ASSERT_TRUE(ConfigDataSource(GetParam().add, kAccessDriver,
                                 AddList({.name = "Northwind", .database = database})));

    EXPECT_EQ(CountCustomersInAChild("Northwind"), "91");
}

INSTANTIATE_TEST_SUITE_P(Stores, OpenDsnTest,
                         ::testing::Values(OpenCase{"UserDsn", ODBC_ADD_DSN},
                                           OpenCase{"SystemDsn", ODBC_ADD_SYS_DSN}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace linuxtest
