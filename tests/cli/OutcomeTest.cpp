// What the command reports after Execute: success on standard output; a refusal by the
// installer with the installer's own messages, or a failed workgroup step, as exit status 1.

#include "CliHarness.h"

#ifndef _WIN32
#include <platform/linux/UnixOdbcFiles.h>
#endif

#include <gmock/gmock.h>

namespace clitest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(CliOnDoubles, SuccessSaysWhatWasDone) {
    // A database that exists: only the outcome speaks on standard error.
    ScratchFolder scratch;
    const std::string database = scratch.Write("s.mdb", "").string();
    CliResult result = Run({"add", "--name", "Sales", "--database", database});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "dunmere: added user DSN 'Sales'\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(CliOnDoubles, InstallerRefusalExitsOneWithTheInstallersMessages) {
    // A database that exists: only the outcome speaks on standard error.
    ScratchFolder scratch;
    const std::string database = scratch.Write("s.mdb", "").string();
    fake_.installer.answer = false;
    fake_.installer.errors = {{11, "Access driver setup: no DSN \"Sales\" to configure"},
                              {1, "General installer error"}};
    StoreDsn(platform::DsnScope::User, "Sales");

    CliResult result = Run({"config", "--name", "Sales", "--database", database});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(fake_.installer.calls.size(), 1u);
    EXPECT_THAT(Lines(result.err),
                ElementsAre("dunmere: installer error 11: Access driver setup: no DSN \"Sales\" to configure",
                            "dunmere: installer error 1: General installer error",
                            "dunmere: the ODBC installer refused to configure user DSN 'Sales'"));
    EXPECT_EQ(result.out, "");
}

TEST_F(CliOnDoubles, ARefusalWithoutMessagesStillSaysWhatWasRefused) {
    fake_.installer.answer = false;
    StoreDsn(platform::DsnScope::System, "Sales", {{"DBQ", "/d/s.mdb"}});

    CliResult result = Run({"remove", "--system", "--name", "Sales"});

    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(Lines(result.err),
                ElementsAre("dunmere: the ODBC installer refused to remove system DSN 'Sales'"));
}

TEST_F(CliOnDoubles, AWorkgroupStepThatFindsNoKeyExitsOne) {
    // A database that exists: only the outcome speaks on standard error.
    ScratchFolder scratch;
    const std::string database = scratch.Write("s.mdb", "").string();
    // The installer answers true but leaves no key behind.
    CliResult result =
        Run({"add", "--name", "Sales", "--database", database, "--workgroup", kWorkgroup});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(fake_.installer.calls.size(), 1u);
    EXPECT_FALSE(AnyRegistryWrite());
    ASSERT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_THAT(result.err, HasSubstr(std::string("SystemDB=") + kWorkgroup));
}

TEST_F(CliOnDoubles, ARegistryErrorExitsOneWithItsText) {
    // A database that exists: only the outcome speaks on standard error.
    ScratchFolder scratch;
    const std::string database = scratch.Write("s.mdb", "").string();
    InstallerCreatesKeys();
    fake_.registry.FailWritesWith("Failed to set data for 'SystemDB': access denied");

    CliResult result =
        Run({"add", "--name", "Sales", "--database", database, "--workgroup", kWorkgroup});

    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(
        Lines(result.err),
        ElementsAre("dunmere: the ODBC installer did add user DSN 'Sales', but its workgroup "
                    "file was not recorded: Failed to set data for 'SystemDB': access denied"));
}

// The error lines, without the warning that the (made-up) database file does not exist.
std::vector<std::string> Complaints(const std::string& err) {
    std::vector<std::string> lines;
    for (std::string& line : Lines(err))
        if (line.rfind("dunmere: warning: the database file", 0) != 0) lines.push_back(std::move(line));
    return lines;
}

#ifdef _WIN32
constexpr const char* kHowToRegister = "install the Microsoft Access ODBC driver";
#else
constexpr const char* kHowToRegister = "register it with 'dunmere driver install' (as root)";
#endif

// A failed read of the driver's registration stops the request before the installer: the
// message says that nothing was sent, not that the installer refused.
TEST_F(CliOnDoubles, ARegistryErrorBeforeTheInstallerSaysNothingWasSent) {
    fake_.registry.FailReadsWith(
        "Invalid data type for 'Driver': REG_DWORD where a string value was expected");

    CliResult result = Run({"add", "--name", "Sales", "--database", "/d/s.mdb"});

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(fake_.installer.calls.empty());
    EXPECT_THAT(
        Complaints(result.err),
        ElementsAre("dunmere: could not add user DSN 'Sales': no request was sent to the ODBC "
                    "installer: Invalid data type for 'Driver': REG_DWORD where a string "
                    "value was expected"));
    EXPECT_THAT(result.err, Not(HasSubstr("refused")));
}

// The driver's registration in the platform's own terms: on Linux the section of unixODBC's
// driver file.
std::string DriverPlace() {
#ifdef _WIN32
    return std::string("HKEY_LOCAL_MACHINE\\") + kAccessDriverKey + kMachineView;
#else
    return std::string("[") + kAccessDriver + "] of " + platform::unixodbc::DriverFile();
#endif
}
std::string DriverEntry() {
#ifdef _WIN32
    return "key " + DriverPlace();
#else
    return "section " + DriverPlace();
#endif
}

// The installer knows the driver only by its registration: "component not found" alone does
// not say which driver or where it was looked for.
TEST_F(CliOnDoubles, ARefusalForAnUnregisteredDriverNamesItAndWhereItWasLookedFor) {
    platform::testing::FakePlatform bare;  // no driver registered
    bare.installer.answer = false;
    bare.installer.errors = {{6, "Component not found"}};

    CliResult result = Run({"add", "--name", "Sales", "--database", "/d/s.mdb"});

    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(
        Complaints(result.err),
        ElementsAre("dunmere: installer error 6: Component not found",
                    std::string("dunmere: the ") + kDriverKind + "driver '" + kAccessDriver +
                        "' is not registered (there is no " + DriverEntry() + "): " +
                        kHowToRegister,
                    "dunmere: the ODBC installer refused to add user DSN 'Sales'"));
}

// Access denied is not "not found": the store's reason is given.
TEST_F(CliOnDoubles, AKeyThatCannotBeOpenedIsToldApartFromAMissingOne) {
    fake_.registry.DenyOpen(platform::RootKey::LocalMachine, kAccessDriverKey,
                            "Access is denied (5)");
    fake_.installer.answer = false;

    CliResult refused = Run({"add", "--name", "Sales", "--database", "/d/s.mdb"});

    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(Complaints(refused.err),
                ElementsAre(std::string("dunmere: the ") + kDriverKind + "driver '" +
                                kAccessDriver + "' could not be read: its " + DriverEntry() +
                                " could not be opened (Access is denied (5))",
                            "dunmere: the ODBC installer refused to add user DSN 'Sales'"));

    fake_.installer.answer = true;
    InstallerCreatesKeys();
    fake_.registry.AddKey(platform::RootKey::CurrentUser, "Software\\ODBC\\ODBC.INI\\Sales");
    fake_.registry.DenyOpen(platform::RootKey::CurrentUser, "Software\\ODBC\\ODBC.INI\\Sales",
                            "Access is denied (5)");

    CliResult workgroup =
        Run({"add", "--name", "Sales", "--database", "/d/s.mdb", "--workgroup", kWorkgroup});

    EXPECT_EQ(workgroup.status, 1);
    EXPECT_THAT(
        Complaints(workgroup.err),
        ElementsAre("dunmere: the ODBC installer did add user DSN 'Sales', but the DSN's key "
                    "HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\Sales could not be opened "
                    "(Access is denied (5)) to record its workgroup file SystemDB=" +
                    std::string(kWorkgroup)));
}

// A driver path longer than the record holds is not sent cut: the command says why nothing went.
TEST_F(CliOnDoubles, ADriverPathTooLongForItsFieldIsNamedAsTheReason) {
    const std::string path = "/opt/" + std::string(118, 'd') + "/a.so";  // 128 characters
    fake_.registry.SetValue(platform::RootKey::LocalMachine, kAccessDriverKey, "Driver", path);

    StoreDsn(platform::DsnScope::User, "Sales");
    CliResult dryRun = Run({"add", "--name", "Sales", "--database", "/d/s.mdb", "--dry-run"});
    EXPECT_EQ(dryRun.status, 1);
    EXPECT_THAT(dryRun.out, HasSubstr("no request\nwould fail: "));
    EXPECT_THAT(dryRun.out, HasSubstr("is 128 characters long, more than the 127 a DSN's Driver "
                                      "can hold; no request was sent\n"));

    for (const char* command : {"add", "config"}) {
        CliResult result = Run({command, "--name", "Sales", "--database", "/d/s.mdb"});

        EXPECT_EQ(result.status, 1) << command;
        EXPECT_TRUE(fake_.installer.calls.empty()) << command;
        ASSERT_EQ(Complaints(result.err).size(), 1u) << result.err;
        EXPECT_THAT(
            result.err,
            HasSubstr(std::string("the registered Driver path of the ") + kDriverKind + "driver '" +
                      kAccessDriver + "' in " + DriverPlace() +
                      " is 128 characters long, more than the 127 a DSN's Driver can hold"));
    }
}

}  // namespace
}  // namespace clitest
