// show, export and check, and the advice of add and config, on the recording doubles: the
// attribute reader and the driver manager probe answer what each test put in.

#include "CliHarness.h"

#include <component/AccessDSNCreateUnit.h>
#include <platform/testing/RecordingDsnAttributes.h>
#include <platform/testing/RecordingDsnProbe.h>
#include <framework/vcl/FormFiles.h>

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

namespace clitest {
namespace {

using AccessDSNCreateUnit::TAccessDSNCreator;
using platform::DsnAttribute;
using platform::DsnScope;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// GoogleTest builds a fresh fixture for each test, so stored DSNs, recorded probe calls and the
// scratch folder do not carry over from one test to the next.
class DsnCommandsOnDoubles : public CliOnDoubles {
protected:
    // A DSN has to be known in three places that must agree: its attributes, the list of data
    // sources with their drivers, and its registry key. The driver goes to the last two only; a
    // "Driver" attribute appears just when the caller lists one. Storing the same name and scope
    // twice replaces the attributes but adds a second list entry.
    void Store(DsnScope scope, const std::string& name, std::vector<DsnAttribute> attributes,
               const std::string& driver = kAccessDriver) {
        // Scope is part of the key, so a user DSN and a system DSN of the same name can stand side
        // by side, which the "Twin" test needs.
        store_.stored[{scope, name}] = std::move(attributes);
        (scope == DsnScope::System ? dataSources_.system : dataSources_.user)
            .push_back({name, driver});
        // The DSN's key, as the command asks it before a configure or remove.
        fake_.registry.SetValue(scope == DsnScope::System ? platform::RootKey::LocalMachine
                                                          : platform::RootKey::CurrentUser,
                                "Software\\ODBC\\ODBC.INI\\" + name, "Driver", driver);
    }

    // A DSN as `dunmere add` leaves it, with options away from their defaults.
    std::vector<DsnAttribute> Tuned() const {
        // The option values differ from the defaults, for instance 4096 against 2048 for
        // MaxBufferSize and 7 against 3 for Threads. An export that drops one of them therefore
        // shows up when the form is loaded again.
        return {{"Driver", kAccessDriver},
                {"DBQ", kDatabase},
                {"DefaultDir", kDatabaseDir},
                {"Description", "Sales, tuned"},
                {"FIL", "MS Access"},
                {"UID", "clerk"},
                {"PWD", "s3cret"},
                {"ExtendedAnsiSQL", "-1"},
                {"ImplicitCommitSync", "Yes"},
                {"MaxBufferSize", "4096"},
                {"MaxScanRows", "16"},
                {"PageTimeout", "9"},
                {"ReadOnly", "1"},
                {"Exclusive", "1"},
                {"SafeTransactions", "2"},
                {"Threads", "7"},
                {"UserCommitSync", "No"},
                {"SystemDB", "/srv/data/secured.mdw"}};
    }

    // The one component of a form file.
    std::unique_ptr<platform::vcl::TComponent> LoadOne(const std::filesystem::path& file) {
        // The loader finds a component's class by the name in the form file, so the class has to
        // be registered before loading.
        AccessDSNCreateUnit::RegisterClasses();
        auto roots = platform::vcl::LoadFormFile(file.string());
        EXPECT_EQ(roots.size(), 1u);
        // EXPECT_EQ does not end the function, so an empty result is still possible here. The null
        // pointer passes through the caller's dynamic_cast as null and is stopped by its
        // ASSERT_NE.
        return roots.empty() ? nullptr : std::move(roots.front());
    }

    // Keep the doubles above the overrides: members are built in this order and destroyed in
    // reverse, so each double exists for as long as its override is in force.
    platform::testing::RecordingDsnAttributes store_;
    platform::testing::RecordingDsnProbe probe_;
    ScratchFolder scratch_;

private:
    // Private, because tests work with store_ and probe_ directly; the overrides only have to live
    // as long as the fixture.
    platform::ScopedDsnAttributes storeOverride_{store_};
    platform::ScopedDsnProbe probeOverride_{probe_};
};

TEST_F(DsnCommandsOnDoubles, ShowListsEveryAttributeInStoreOrderWithThePasswordMasked) {
    // The odd entries each test a rule: an empty password shows as empty, since there is nothing
    // to mask, and a value may itself contain an equals sign.
    Store(DsnScope::User, "Sales",
          {{"Driver", kAccessDriver},
           {"DBQ", kDatabase},
           {"PWD", "s3cret"},
           {"pwd", ""},
           {"Odd Key", "a=b"}});

    CliResult text = Run({"show", "Sales"});
    CliResult json = Run({"show", "Sales", "--json"});

    ASSERT_EQ(text.status, 0) << text.err;
    // ElementsAre fixes the order and the number of lines, so neither sorting nor an extra heading
    // would pass.
    EXPECT_THAT(Lines(text.out),
                ElementsAre(std::string("Driver=") + kAccessDriver, std::string("DBQ=") + kDatabase,
                            "PWD=********", "pwd=", "Odd Key=a=b"));
    // Both outputs are joined, so one check covers the text and the JSON form.
    EXPECT_THAT(text.out + json.out, Not(HasSubstr("s3cret")));
    ASSERT_EQ(json.status, 0) << json.err;
    nlohmann::json parsed = nlohmann::json::parse(json.out);
    EXPECT_EQ(parsed["name"], "Sales");
    EXPECT_EQ(parsed["scope"], "user");
    ASSERT_EQ(parsed["attributes"].size(), 5u);
    EXPECT_EQ(parsed["attributes"][2], nlohmann::json({{"key", "PWD"}, {"value", "********"}}));
}

TEST_F(DsnCommandsOnDoubles, ADsnThatIsNotThereExitsOneAndPointsToTheOtherScope) {
    // Stored for the system only, while the commands below give no --system and therefore look
    // among the user DSNs.
    Store(DsnScope::System, "Stock", {{"DBQ", kDatabase}});
    ScratchFolder none;
    const auto file = none.Path() / "stock.dfm";

    // All three commands must give the same answer, whatever each would have done with the DSN.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"show", "Stock"},
                                                      {"export", "Stock", file.string()},
                                                      {"check", "Stock"}}) {
        CliResult result = Run(arguments);
        EXPECT_EQ(result.status, 1) << arguments[0];
        EXPECT_THAT(result.err, HasSubstr("there is no user DSN 'Stock'")) << arguments[0];
        // The hint is to add the --system option to the command, since the name does exist in that
        // scope.
        EXPECT_THAT(result.err, HasSubstr("add --system")) << arguments[0];
    }
    // This name is in neither scope, so there is no other scope to point to and the message refers
    // to the list instead.
    CliResult nowhere = Run({"show", "Nowhere", "--system"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_THAT(nowhere.err, HasSubstr("see dunmere list"));
    // The failed export must not leave an empty file behind, and the failed check must not reach
    // the driver manager.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(probe_.opened.empty());
}

TEST_F(DsnCommandsOnDoubles, ARefusedNameReachesNoStore) {
    // A semicolon ends an entry in an ODBC connection string, so a name containing one could not
    // be passed on intact as DSN=name.
    CliResult result = Run({"show", "Bad;Name"});

    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr("is refused"));
    // The double records each question put to it; an empty record shows that the name was refused
    // before any lookup.
    EXPECT_TRUE(store_.asked.empty());
}

TEST_F(DsnCommandsOnDoubles, ExportSetsEachPropertyFromItsAttributeAndNeverThePassword) {
    Store(DsnScope::System, "Sales", Tuned());
    const auto file = scratch_.Path() / "sales.dfm";

    CliResult result = Run({"export", "Sales", file.string(), "--system"});

    ASSERT_EQ(result.status, 0) << result.err;
    // The omission is announced although the export succeeds, so the user knows that the password
    // has to be supplied again.
    EXPECT_THAT(result.err, HasSubstr("password (PWD) is never written"));
    // The raw bytes are searched because the password could slip into any property, not just the
    // Password one checked below.
    EXPECT_THAT(ReadBytes(file), Not(HasSubstr("s3cret")));
    auto loaded = LoadOne(file);
    // This pointer borrows from loaded, which owns the component and has to outlive every use of
    // it.
    auto* creator = dynamic_cast<TAccessDSNCreator*>(loaded.get());
    ASSERT_NE(creator, nullptr);
    // The exported form adds the DSN again in the scope it came from: ADD_SYS_DSN here, ADD_DSN
    // for the user DSN in the next test.
    EXPECT_EQ(creator->GetAction(), AccessDSNCreateUnit::ADD_SYS_DSN);
    EXPECT_EQ(creator->GetDSNNameOrAlias(), "Sales");
    EXPECT_EQ(creator->GetDatabaseFile(), kDatabase);
    EXPECT_EQ(creator->GetWorkingDir(), kDatabaseDir);
    EXPECT_EQ(creator->GetDSNUserDescription(), "Sales, tuned");
    EXPECT_EQ(creator->GetUserID(), "clerk");
    EXPECT_EQ(creator->GetWorkGroupFile(), "/srv/data/secured.mdw");
    EXPECT_EQ(creator->Password, "");
    EXPECT_EQ(creator->optExtendedAnsiSQL, -1);
    // The property lacks a letter group that the attribute ImplicitCommitSync has; export has to
    // map one spelling to the other.
    EXPECT_EQ(creator->optImplitCommitSync, "Yes");
    EXPECT_EQ(creator->GetMaxBufferSize(), 4096);
    EXPECT_EQ(creator->optMaxScanRows, 16);
    EXPECT_EQ(creator->optPageTimeout, 9);
    EXPECT_TRUE(creator->optDSNReadOnly);
    EXPECT_TRUE(creator->optExclusive);
    EXPECT_EQ(creator->optSafeTransactions, 2);
    EXPECT_EQ(creator->optThreads, 7);
    // Stored as "No", while the default is "Yes", so false proves that the attribute was read. The
    // flags above arrive as "1" instead: both notations have to be understood.
    EXPECT_FALSE(creator->optUserCommitSync);
}

TEST_F(DsnCommandsOnDoubles, ExportNamesWhatNoPropertyHoldsAndStillWritesTheFile) {
    Store(DsnScope::User, "Sales",
          {{"Driver", kAccessDriver},
           {"DBQ", kDatabase},
           {"Threads", "many"},
           {"MaxBufferSize", "1000"},
           {"ReadOnly", "maybe"},
           {"FIL", "MS Excel"},
           {"Trace", "Yes"},
           {"Database", "/elsewhere.mdb"}});
    const auto file = scratch_.Path() / "sales.dfm";

    CliResult result = Run({"export", "Sales", file.string(), "--binary"});

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr("Threads=many is not a whole number"));
    EXPECT_THAT(result.err, HasSubstr("MaxBufferSize=1000"));
    EXPECT_THAT(result.err, HasSubstr("ReadOnly=maybe is neither 1 nor 0"));
    EXPECT_THAT(result.err, HasSubstr("no property holds FIL, Trace: left out"));
    EXPECT_THAT(result.err, HasSubstr("the DSN's DBQ names '" + std::string(kDatabase) +
                                      "' and its Database '/elsewhere.mdb'"));
    auto loaded = LoadOne(file);
    auto* creator = dynamic_cast<TAccessDSNCreator*>(loaded.get());
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator->GetAction(), AccessDSNCreateUnit::ADD_DSN);
    EXPECT_EQ(creator->optThreads, 3);
    EXPECT_EQ(creator->GetMaxBufferSize(), 2048);
    EXPECT_FALSE(creator->optDSNReadOnly);
}

TEST_F(DsnCommandsOnDoubles, ExportRefusesADsnOfAnotherDriverOrWithoutADatabase) {
    // The attributes hold no Driver entry, so the refusal has to rest on the driver recorded with
    // the data source.
    Store(DsnScope::User, "Sheet", {{"DBQ", "/srv/data/book.xls"}},
          "Microsoft Excel Driver (*.xls)");
    Store(DsnScope::User, "Empty", {{"Driver", kAccessDriver}, {"Description", "no file"}});
    const auto file = scratch_.Path() / "out.dfm";

    // Both exports name the same target, so the single check at the end proves that neither of
    // them created it.
    CliResult other = Run({"export", "Sheet", file.string()});
    CliResult empty = Run({"export", "Empty", file.string()});

    EXPECT_EQ(other.status, 2);
    EXPECT_THAT(other.err, HasSubstr("Microsoft Excel Driver (*.xls)"));
    EXPECT_THAT(other.err, HasSubstr("only an Access DSN can be exported"));
    EXPECT_EQ(empty.status, 2);
    EXPECT_THAT(empty.err, HasSubstr("has no database file (DBQ)"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(DsnCommandsOnDoubles, CheckReportsTheDriverAndTheTablesItSees) {
    Store(DsnScope::User, "Northwind", {{"DBQ", kDatabase}});
    // Its driver has no registration in the fake registry, which leads to the "(not registered)"
    // line further down.
    Store(DsnScope::User, "Unlisted driver", {{"DBQ", kDatabase}}, "Some Other Driver");
    // The values stand in field order: opened, driver name and version, DBMS name and version,
    // number of tables, and nothing in the last field.
    probe_.answer = {true, "libaccess.so", "01.02", "ACCESS", "4.0", 8, {}};

    CliResult text = Run({"check", "Northwind"});
    CliResult json = Run({"check", "Northwind", "--json"});

    ASSERT_EQ(text.status, 0) << text.err;
    // The driver library line does not come from the probe, whose answer holds no such path, but
    // from the driver's registration.
    EXPECT_THAT(Lines(text.out), ElementsAre("dunmere: the user DSN 'Northwind' opens",
                                             "driver: libaccess.so", "driver version: 01.02",
                                             std::string("driver library: ") + kAccessDriverLibrary,
                                             "dbms: ACCESS", "dbms version: 4.0", "tables: 8"));
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(nlohmann::json::parse(json.out)["tables"], 8);
    // One entry for each of the two runs. Without a password the string has no PWD keyword at all,
    // rather than an empty one.
    EXPECT_THAT(probe_.opened, ElementsAre("DSN=Northwind;", "DSN=Northwind;"));
    // A driver may leave its name out; the report then says so instead of printing an empty value.
    probe_.answer.driverName.clear();
    CliResult unnamed = Run({"check", "Unlisted driver"});
    ASSERT_EQ(unnamed.status, 0) << unnamed.err;
    EXPECT_THAT(unnamed.out, HasSubstr("driver: (not given by the driver)\n"));
    EXPECT_THAT(unnamed.out, HasSubstr("driver library: (not registered)\n"));
}

TEST_F(DsnCommandsOnDoubles, CheckPassesThePasswordBracedSoItCannotAddKeywords) {
    Store(DsnScope::User, "Northwind", {{"DBQ", kDatabase}});
    probe_.answer.opened = true;

    // Inside braces a closing brace is written twice. The password a;DRIVER={x}} ends in two,
    // which become four, and the brace that closes the value makes five in the expected string.
    CliResult result = Run({"check", "Northwind", "--password-stdin"}, "a;DRIVER={x}}\n");

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(probe_.opened, ElementsAre("DSN=Northwind;PWD={a;DRIVER={x}}}}};"));
    // DRIVER occurs only in the password here, so finding it in the output would mean that the
    // password was echoed.
    EXPECT_THAT(result.out + result.err, Not(HasSubstr("DRIVER")));
}

TEST_F(DsnCommandsOnDoubles, CheckThatFailsExitsOneWithTheDiagnostics) {
    Store(DsnScope::User, "Gone", {{"DBQ", "/srv/data/none.mdb"}});
    // The second message contains a line break, which has to come out as a visible \n so that each
    // diagnostic keeps to one line.
    probe_.answer.diagnostics = {{"HY000", 1, "Unable to locate database"},
                                 {"01000", 0, "second\nline"}};

    CliResult result = Run({"check", "Gone"});

    EXPECT_EQ(result.status, 1);
    // The diagnostics keep their order and the summary comes last. The numbers 1 and 0 beside the
    // states are not printed.
    EXPECT_THAT(Lines(result.err),
                ElementsAre("dunmere check: [HY000] Unable to locate database",
                            "dunmere check: [01000] second\\nline",
                            "dunmere check: the user DSN 'Gone' does not open through the driver "
                            "manager"));
}

TEST_F(DsnCommandsOnDoubles, CheckOfASystemDsnShadowedByAUserDsnIsRefused) {
    Store(DsnScope::User, "Twin", {{"DBQ", kDatabase}});
    Store(DsnScope::System, "Twin", {{"DBQ", kDatabase}});

    // A connection string says only DSN=Twin, without a scope, so the check would report on the
    // user DSN while claiming to speak of the system one. Hence the refusal before anything is
    // opened.
    CliResult result = Run({"check", "Twin", "--system"});

    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr("opens that one first"));
    EXPECT_TRUE(probe_.opened.empty());
}

TEST_F(DsnCommandsOnDoubles, AddWithCheckOpensTheNewDsnWithTheGivenPassword) {
    InstallerCreatesKeys();
    Store(DsnScope::System, "Fresh", {{"DBQ", kDatabase}});
    probe_.answer.diagnostics = {{"28000", 0, "wrong password"}};

    CliResult result = Run({"add", "--system", "--name", "Fresh", "--database", kDatabase,
                            "--password-stdin", "--check"},
                           "pw\n");

    EXPECT_EQ(result.status, 3);  // added, but it does not open
    EXPECT_EQ(fake_.installer.calls.size(), 1u);
    EXPECT_THAT(probe_.opened, ElementsAre("DSN=Fresh;PWD={pw};"));
    EXPECT_THAT(result.err, HasSubstr("[28000] wrong password"));
    EXPECT_EQ(
        Run({"add", "--name", "Fresh", "--database", kDatabase, "--check", "--dry-run"}).status, 2);
}

TEST_F(DsnCommandsOnDoubles, AddAndConfigWarnOfAMissingDatabaseAndStillSucceed) {
    // This path is only composed and never written, whereas the next one gets a file. Its content
    // is the single letter x, since the advice looks at existence and not at the format.
    const std::string missing = (scratch_.Path() / "not-yet.mdb").string();
    const std::string present = scratch_.Write("here.mdb", "x").string();
    Store(DsnScope::User, "Later", {{"DBQ", missing}});
    Store(DsnScope::User, "Now", {{"DBQ", present}});

    for (const char* command : {"add", "config"}) {
        CliResult warned = Run({command, "--name", "Later", "--database", missing});
        EXPECT_EQ(warned.status, 0) << command << warned.err;
        EXPECT_THAT(warned.err,
                    HasSubstr("warning: the database file '" + missing + "' does not exist"));
        CliResult quiet = Run({command, "--name", "Now", "--database", present});
        EXPECT_EQ(quiet.status, 0) << command << quiet.err;
        // Exactly empty, not merely free of the warning, so no other advice may appear for a DSN
        // in good order.
        EXPECT_EQ(quiet.err, "") << command;
    }
    // Two commands times two databases: the missing file did not keep the installer from being
    // called.
    EXPECT_EQ(fake_.installer.calls.size(), 4u);
}

TEST_F(DsnCommandsOnDoubles, AnUnregisteredDriverIsNamedWithHowToRegisterIt) {
    // An empty Driver value makes the driver count as unregistered, and the installer is set to
    // fail with a message that does not name the cause.
    fake_.registry.SetValue(platform::RootKey::LocalMachine, kAccessDriverKey, "Driver", "");
    fake_.installer.answer = false;
    fake_.installer.errors = {{1, "General installer error"}};

    CliResult result = Run({"add", "--name", "Sales", "--database", kDatabase});

    EXPECT_EQ(result.status, 1);
    // The advice is added to the installer's own message and does not replace it.
    EXPECT_THAT(result.err, HasSubstr("General installer error"));
    EXPECT_THAT(result.err, HasSubstr("driver 'Microsoft Access Driver (*.mdb)' is not registered"));
#ifndef _WIN32
    // The install command is suggested only outside Windows, so this line is left out of the
    // Windows build.
    EXPECT_THAT(result.err, HasSubstr("dunmere driver install"));
#endif
}

}  // namespace
}  // namespace clitest
