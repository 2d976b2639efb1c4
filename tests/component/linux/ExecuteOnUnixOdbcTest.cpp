// Execute on the real installer: unixODBC's SQLConfigDataSource, the Access setup library
// and MDB Tools' driver, each test in a sandbox and a process of its own.

#include "OdbcHandles.h"
#include "UnixOdbcSandbox.h"

#include <component/AccessDSNCreateUnit.h>
#include <platform/Binding.h>
#include <platform/testing/RecordingMessages.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace AccessDSNCreateUnit;
using linuxtest::DsnStore;
using linuxtest::HasSection;
using linuxtest::Value;

// Drives the component's Execute against the real installer, once for user DSNs and once for
// system DSNs. The case supplies the three actions of one store and the store they should touch,
// and the fixture fills the creator with a name, a description and a copied database. A test picks
// an action, calls Execute and then reads the ini entries back, in two tests also opening the DSN
// through the driver manager. The configure and remove tests have to add the DSN first, because a
// sandbox starts without it.
struct StoreCase {
    const char* label;
    TDSNExecuteAction add;
    TDSNExecuteAction configure;
    TDSNExecuteAction remove;
    DsnStore store;

    // GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
    // instead of the raw bytes of the struct.
    friend void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.label; }
};

class ExecuteOnUnixOdbc : public linuxtest::UnixOdbcSandboxTest,
                          public ::testing::WithParamInterface<StoreCase> {
protected:
    void SetUp() override {
        UnixOdbcSandboxTest::SetUp();
        // The path of the copy is kept because the tests compare it with the DBQ entry.
        database_ = Sandbox().CopyTestData("nwind.mdb").string();
        creator.SetDSNNameOrAlias("Northwind");
        creator.SetDSNUserDescription("Northwind traders");
        creator.SetDatabaseFile(database_);
    }

    // The store the case should leave alone, so that a DSN written to the wrong one is noticed.
    DsnStore Other() const {
        return GetParam().store == DsnStore::User ? DsnStore::System : DsnStore::User;
    }
    // The closing slash matters: the text is compared with the component's working directory,
    // which ends in one, and file names are appended to it directly.
    std::string SandboxFolder() const { return Sandbox().Dir().string() + "/"; }
    linuxtest::UnixOdbcSandbox& Sandbox() { return UnixOdbcSandboxTest::Sandbox(); }
    // Lets const helpers such as SandboxFolder reach the sandbox through the non-const accessor
    // above.
    const linuxtest::UnixOdbcSandbox& Sandbox() const {
        return const_cast<ExecuteOnUnixOdbc*>(this)->Sandbox();
    }

    // The installer's own words, for a failure message.
    static std::string InstallerSays() {
        const auto errors = linuxtest::InstallerErrors();
        return errors.empty() ? "(no installer message)" : errors.front().message;
    }

    // Opens the DSN through the driver manager and counts Northwind's customers.
    static int CountCustomers(const std::string& dsn, std::string& diagnostic) {
        using namespace linuxtest;
        // Environment, connection and statement are locals made in this order, so they are
        // destroyed in reverse, the order in which ODBC wants its handles freed.
        OdbcHandle environment(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
        // ODBC requires the version to be set on the environment before a connection is allocated
        // from it.
        if (!environment || !MakeOdbc3(environment)) {
            diagnostic = "no ODBC 3 environment";
            return -1;
        }
        OdbcConnection connection(environment);
        if (!connection.Connect("DSN=" + dsn + ";")) {
            diagnostic = connection.Handle().Diagnostic();
            return -1;
        }
        OdbcHandle statement(SQL_HANDLE_STMT, connection.Handle().Get());
        // A writable array, since SQLExecDirect takes a pointer to non-const characters.
        SQLCHAR query[] = "SELECT COUNT(*) FROM Customers";
        // As text: MDB Tools' driver does not convert its count to SQL_C_SLONG.
        SQLCHAR count[32] = {};
        SQLLEN indicator = 0;
        // The chain stops at the first failure, so the row is fetched before its column is read
        // and the diagnostic belongs to the call that failed. The -1 cannot be mistaken for a
        // count.
        if (!statement || !SQL_SUCCEEDED(SQLExecDirect(statement.Get(), query, SQL_NTS)) ||
            !SQL_SUCCEEDED(SQLFetch(statement.Get())) ||
            !SQL_SUCCEEDED(SQLGetData(statement.Get(), 1, SQL_C_CHAR, count, sizeof count, &indicator))) {
            diagnostic = statement.Diagnostic();
            return -1;
        }
        return std::atoi(reinterpret_cast<const char*>(count));
    }

    // Messages are recorded, the rest is the native platform.
    platform::testing::RecordingMessages messages;
    // Declared after messages, whose address it holds, and before creator, so the creator is both
    // made and destroyed while the override is in place.
    platform::ScopedOverride override_{platform::Services{nullptr, nullptr, nullptr, &messages}};
    TAccessDSNCreator creator{nullptr};
    std::string database_;
};

TEST_P(ExecuteOnUnixOdbc, AddsADsnThatOpensWithTheDriver) {
    const StoreCase& c = GetParam();
    creator.SetAction(c.add);
    creator.optMaxScanRows = 16;

    // The checks below mean nothing without the DSN, so a failure ends the test here with the
    // installer's message.
    ASSERT_TRUE(creator.Execute()) << InstallerSays();

    EXPECT_TRUE(HasSection(c.store, "Northwind"));
    EXPECT_FALSE(HasSection(Other(), "Northwind"));
    EXPECT_EQ(Value(c.store, "Northwind", "DBQ"), database_);
    // The working directory was derived from the database's folder and went out with it.
    EXPECT_EQ(creator.GetWorkingDir(), SandboxFolder());
    EXPECT_EQ(Value(c.store, "Northwind", "DefaultDir"), SandboxFolder());
    EXPECT_EQ(Value(c.store, "Northwind", "Description"), "Northwind traders");
    EXPECT_EQ(Value(c.store, "Northwind", "UID"), "Admin");
    // The driver options arrive as the component built them.
    EXPECT_EQ(Value(c.store, "Northwind", "MaxBufferSize"), "2048");
    EXPECT_EQ(Value(c.store, "Northwind", "MaxScanRows"), "16");
    EXPECT_EQ(Value(c.store, "Northwind", "Threads"), "3");
    EXPECT_EQ(Value(c.store, "Northwind", "UserCommitSync"), "Yes");
    EXPECT_TRUE(messages.shown.empty());

    std::string diagnostic;
    // Northwind has 91 customers. A failed connection or query gives -1 and fails here with its
    // diagnostic.
    EXPECT_EQ(CountCustomers("Northwind", diagnostic), 91) << diagnostic;
}

TEST_P(ExecuteOnUnixOdbc, ConfiguresTheDsnItAdded) {
    const StoreCase& c = GetParam();
    creator.SetAction(c.add);
    ASSERT_TRUE(creator.Execute()) << InstallerSays();

    creator.SetAction(c.configure);
    // The name stays as it was, since it tells the installer which DSN to change; only the
    // description and two options differ from the add.
    creator.SetDSNUserDescription("Renamed");
    creator.optDSNReadOnly = true;
    creator.optUserCommitSync = false;
    ASSERT_TRUE(creator.Execute()) << InstallerSays();

    EXPECT_EQ(Value(c.store, "Northwind", "Description"), "Renamed");
    // The two flags are written differently: this one as a number, UserCommitSync as Yes or No.
    EXPECT_EQ(Value(c.store, "Northwind", "ReadOnly"), "1");
    EXPECT_EQ(Value(c.store, "Northwind", "UserCommitSync"), "No");
    EXPECT_EQ(Value(c.store, "Northwind", "DBQ"), database_);
    std::string diagnostic;
    EXPECT_EQ(CountCustomers("Northwind", diagnostic), 91) << diagnostic;
}

TEST_P(ExecuteOnUnixOdbc, RemovesTheDsnItAddedAndThenHasNothingToRemove) {
    const StoreCase& c = GetParam();
    creator.SetAction(c.add);
    ASSERT_TRUE(creator.Execute()) << InstallerSays();

    creator.SetAction(c.remove);
    ASSERT_TRUE(creator.Execute()) << InstallerSays();
    EXPECT_FALSE(HasSection(c.store, "Northwind"));

    // The same removal again finds no section. It is reported by the return value alone, without a
    // message to the user.
    EXPECT_FALSE(creator.Execute());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_P(ExecuteOnUnixOdbc, ConfiguringADsnThatIsNotThereFails) {
    creator.SetAction(GetParam().configure);

    // Configuring does not fall back to adding: the call fails and no section appears.
    EXPECT_FALSE(creator.Execute());
    EXPECT_FALSE(HasSection(GetParam().store, "Northwind"));
}

TEST_P(ExecuteOnUnixOdbc, RecordsTheWorkgroupFileAsTheDsnsSystemDB) {
    const StoreCase& c = GetParam();
    // The test makes no such file; it just checks that the path is passed on.
    const std::string workgroup = SandboxFolder() + "system.mdw";
    creator.SetAction(c.add);
    creator.SetWorkGroupFile(workgroup);

    ASSERT_TRUE(creator.Execute()) << InstallerSays();

    EXPECT_EQ(Value(c.store, "Northwind", "SystemDB"), workgroup);
}

TEST_P(ExecuteOnUnixOdbc, AnAddWithoutANameTellsTheUserAndWritesNothing) {
    // Taken before Execute, so that the comparison at the end covers the sandbox's ini files and
    // not just one section.
    const linuxtest::IniSnapshot before = linuxtest::Snapshot(Sandbox());
    creator.SetAction(GetParam().add);
    creator.SetDSNNameOrAlias("");

    EXPECT_FALSE(creator.Execute());

    // Unlike the failed removal, a missing name is told to the user, in exactly one message.
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(linuxtest::Snapshot(Sandbox()), before);
}

// Each test runs once per store, and the label becomes the end of its name, as in
// AddsADsnThatOpensWithTheDriver/UserDsn. GoogleTest accepts only letters, digits and underscores
// there, and labels must differ.
INSTANTIATE_TEST_SUITE_P(
    Stores, ExecuteOnUnixOdbc,
    ::testing::Values(StoreCase{"UserDsn", ADD_DSN, CONFIG_DSN, REMOVE_DSN, DsnStore::User},
                      StoreCase{"SystemDsn", ADD_SYS_DSN, CONFIG_SYS_DSN, REMOVE_SYS_DSN,
                                DsnStore::System}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
