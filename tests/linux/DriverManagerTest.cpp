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

TEST_P(OpenDsnTest, CountsTheCustomersOfNorthwind) {
    std::string database = Sandbox().CopyTestData("nwind.mdb").string();
    ASSERT_TRUE(ConfigDataSource(GetParam().add, kAccessDriver,
                                 AddList({.name = "Northwind", .database = database})));

    OdbcHandle environment(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    ASSERT_TRUE(environment);
    ASSERT_TRUE(MakeOdbc3(environment));
    OdbcConnection connection(environment);
    ASSERT_TRUE(connection.Connect("DSN=Northwind;")) << connection.Handle().Diagnostic();
    OdbcHandle statement(SQL_HANDLE_STMT, connection.Handle().Get());
    ASSERT_TRUE(statement);

    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(
        statement.Get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT COUNT(*) FROM Customers")),
        SQL_NTS)))
        << statement.Diagnostic();
    ASSERT_TRUE(SQL_SUCCEEDED(SQLFetch(statement.Get()))) << statement.Diagnostic();
    // As text: MDB Tools' driver converts its count to SQL_C_SLONG as 0.
    SQLCHAR count[32] = {};
    SQLLEN indicator = 0;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLGetData(statement.Get(), 1, SQL_C_CHAR, count, sizeof count, &indicator)))
        << statement.Diagnostic();
    EXPECT_STREQ(reinterpret_cast<const char*>(count), "91");
}

INSTANTIATE_TEST_SUITE_P(Stores, OpenDsnTest,
                         ::testing::Values(OpenCase{"UserDsn", ODBC_ADD_DSN},
                                           OpenCase{"SystemDsn", ODBC_ADD_SYS_DSN}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace linuxtest
