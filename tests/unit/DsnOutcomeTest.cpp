#include <component/AccessDSNCreateUnit.h>
#include <dsn/AccessDSNCodeUnit.h>

#include <platform/testing/FakePlatform.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

namespace {

using namespace std::string_literals;
using namespace AccessDSNCodeUnit;
using platform::RootKey;
using platform::testing::FakePlatform;
using Result = WorkgroupOutcome::Result;

const std::string kAccessKey = "Software\\ODBC\\ODBCINST.INI\\Microsoft Access Driver (*.mdb)";
const std::string kSalesKey = "Software\\ODBC\\ODBC.INI\\Sales";

// The services a request is given, apart from those bound for the process.
struct Given {
    platform::testing::InMemoryRegistry registry;
    platform::testing::RecordingInstaller installer;
    platform::testing::RecordingApplication application;
    platform::testing::RecordingMessages messages;

    DsnServices Services() { return {installer, registry, application, messages}; }
    // The DSN's key appears when the installer accepts, as a driver's setup makes it.
    void InstallerMakesTheKey(RootKey root) {
        installer.respond = [this, root](const platform::testing::InstallerCall&) {
            registry.AddKey(root, kSalesKey);
            return true;
        };
    }
};

DsnOutcome Add(Given& given, int32_t request, const std::string& workgroup = "",
               const std::string& name = "Sales", const std::string& description = "") {
    return CreateDSNWith(given.Services(), request, 1, name, description, "/srv/sales.mdb", "",
                         workgroup, "", "", "");
}

DsnOutcome Configure(Given& given, int32_t request, const std::string& workgroup) {
    return ConfigureDSNWith(given.Services(), request, 1, "Sales", "", "/srv/sales.mdb", "",
                            workgroup, "", "", "");
}

struct OutcomeCase {
    const char* name;
    std::function<DsnOutcome(Given&)> run;
    // What the outcome says.
    int32_t request;
    Withheld withheld;
    std::optional<bool> answer;
    Result workgroup;
    bool raised;
    bool succeeded;
    bool changed;
    std::size_t installerCalls;

    friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }
};

class Outcome : public ::testing::TestWithParam<OutcomeCase> {
protected:
    FakePlatform bound;
};

TEST_P(Outcome, TellsWhatTheRequestDidOnTheServicesGivenAlone) {
    const OutcomeCase& c = GetParam();
    Given given;
    given.registry.SetValue(RootKey::LocalMachine, kAccessKey, "Driver", "/opt/libaccess.so");

    const DsnOutcome outcome = c.run(given);

    EXPECT_EQ(outcome.request, c.request);
    EXPECT_EQ(outcome.withheld, c.withheld);
    EXPECT_EQ(outcome.answer, c.answer);
    EXPECT_EQ(outcome.Sent(), c.answer.has_value());
    EXPECT_EQ(outcome.workgroup.result, c.workgroup);
    EXPECT_EQ(outcome.registryError != nullptr, c.raised);
    EXPECT_EQ(outcome.registryFault.empty(), !c.raised);
    EXPECT_EQ(outcome.Succeeded(), c.succeeded);
    EXPECT_EQ(outcome.Changed(), c.changed);
    EXPECT_EQ(given.installer.calls.size(), c.installerCalls);
    if (outcome.Sent()) {
        EXPECT_EQ(outcome.driver, "Microsoft Access Driver (*.mdb)");
    }
    EXPECT_EQ(given.registry.AccessorsAlive(), 0);
    // Nothing of the process's own services is used.
    EXPECT_TRUE(bound.installer.calls.empty());
    EXPECT_TRUE(bound.registry.Operations().empty());
    EXPECT_EQ(bound.application.processMessagesCalls, 0);
    EXPECT_TRUE(bound.messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, Outcome,
    ::testing::Values(
        OutcomeCase{"AddAccepted", [](Given& g) { return Add(g, ODBC_ADD_DSN); }, ODBC_ADD_DSN,
                    Withheld::None, true, Result::NotTaken, false, true, true, 1},
        OutcomeCase{"AddRefused",
                    [](Given& g) {
                        g.installer.answer = false;
                        return Add(g, ODBC_ADD_DSN, "/srv/secured.mdw");
                    },
                    ODBC_ADD_DSN, Withheld::None, false, Result::NotTaken, false, false, false, 1},
        OutcomeCase{"AddWithWorkgroupRecorded",
                    [](Given& g) {
                        g.InstallerMakesTheKey(RootKey::CurrentUser);
                        return Add(g, ODBC_ADD_DSN, "/srv/secured.mdw");
                    },
                    ODBC_ADD_DSN, Withheld::None, true, Result::Recorded, false, true, true, 1},
        OutcomeCase{"SystemAddWhoseKeyIsNotThere",
                    [](Given& g) { return Add(g, ODBC_ADD_SYS_DSN, "/srv/secured.mdw"); },
                    ODBC_ADD_SYS_DSN, Withheld::None, true, Result::KeyNotFound, false, false,
                    true, 1},
        OutcomeCase{"SystemConfigureWhoseKeyIsDenied",
                    [](Given& g) {
                        g.registry.AddKey(RootKey::LocalMachine, kSalesKey);
                        g.registry.DenyOpen(RootKey::LocalMachine, kSalesKey, "Access is denied (5)");
                        return Configure(g, ODBC_CONFIG_SYS_DSN, "/srv/secured.mdw");
                    },
                    ODBC_CONFIG_SYS_DSN, Withheld::None, true, Result::KeyNotOpened, false, false,
                    true, 1},
        OutcomeCase{"WorkgroupWriteRaises",
                    [](Given& g) {
                        g.InstallerMakesTheKey(RootKey::CurrentUser);
                        g.registry.FailWritesWith("the disk is full");
                        return Configure(g, ODBC_CONFIG_DSN, "/srv/secured.mdw");
                    },
                    ODBC_CONFIG_DSN, Withheld::None, true, Result::NotTaken, true, false, true, 1},
        OutcomeCase{"RegistrationReadRaises",
                    [](Given& g) {
                        g.registry.FailReadsWith("the hive is damaged");
                        return Add(g, ODBC_ADD_DSN);
                    },
                    ODBC_ADD_DSN, Withheld::None, std::nullopt, Result::NotTaken, true, false,
                    false, 0},
        OutcomeCase{"NameRefused", [](Given& g) { return Add(g, ODBC_ADD_DSN, "", "Sa;les"); },
                    ODBC_ADD_DSN, Withheld::Name, std::nullopt, Result::NotTaken, false, false,
                    false, 0},
        OutcomeCase{"NulInAText",
                    [](Given& g) { return Add(g, ODBC_ADD_DSN, "", "Sales", "a\0b"s); },
                    ODBC_ADD_DSN, Withheld::Nul, std::nullopt, Result::NotTaken, false, false,
                    false, 0},
        OutcomeCase{"DriverPathTooLong",
                    [](Given& g) {
                        g.registry.SetValue(RootKey::LocalMachine, kAccessKey, "Driver",
                                            "/" + std::string(127, 'd'));
                        return Add(g, ODBC_ADD_DSN);
                    },
                    ODBC_ADD_DSN, Withheld::DriverPath, std::nullopt, Result::NotTaken, false,
                    false, false, 0},
        OutcomeCase{"SystemRemove",
                    [](Given& g) {
                        return RemoveDSNWith(g.Services(), ODBC_REMOVE_SYS_DSN, 1, "Sales");
                    },
                    ODBC_REMOVE_SYS_DSN, Withheld::None, true, Result::NotTaken, false, true,
                    true, 1},
        OutcomeCase{"RemoveOfAnotherCodeIsAUserRemove",
                    [](Given& g) { return RemoveDSNWith(g.Services(), 42, 1, "Sales"); },
                    ODBC_REMOVE_DSN, Withheld::None, true, Result::NotTaken, false, true, true, 1},
        OutcomeCase{"ComponentWithBlankName",
                    [](Given& g) {
                        AccessDSNCreateUnit::TAccessDSNCreator creator(nullptr);
                        creator.SetDSNNameOrAlias("");
                        DsnOutcome outcome = creator.ExecuteWith(g.Services());
                        EXPECT_EQ(g.messages.shown.size(), 1u);
                        return outcome;
                    },
                    ODBC_ADD_DSN, Withheld::Name, std::nullopt, Result::NotTaken, false, false,
                    false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// What the registration read told, for the advice on a refusal.
TEST(OutcomeDetails, TellsAMissingKeyFromADeniedOneAndKeepsTheWholePath) {
    FakePlatform bound;
    Given given;
    EXPECT_EQ(Add(given, ODBC_ADD_DSN).registration->keyMissed, true);
    EXPECT_EQ(Add(given, ODBC_ADD_DSN).registration->keyFailure, "");

    given.registry.DenyOpen(RootKey::LocalMachine, kAccessKey, "Access is denied (5)");
    EXPECT_EQ(Add(given, ODBC_ADD_DSN).registration->keyFailure, "Access is denied (5)");

    Given registered;
    const std::string path = "/" + std::string(140, 'd');
    registered.registry.SetValue(RootKey::LocalMachine, kAccessKey, "Driver", path);
    const DsnOutcome outcome = Add(registered, ODBC_ADD_DSN);
    EXPECT_FALSE(outcome.registration->keyMissed);
    EXPECT_EQ(outcome.registration->driverPath, path);
    EXPECT_FALSE(RemoveDSNWith(registered.Services(), ODBC_REMOVE_DSN, 1, "Sales").registration);
}

// The installer's own messages are read at once after it refuses, and its answer kept.
TEST(OutcomeDetails, KeepsTheInstallersErrorsOfARefusal) {
    FakePlatform bound;
    Given given;
    given.installer.answer = false;
    given.installer.errors = {{11, "Could not create the requested DSN"}};
    const DsnOutcome outcome = Add(given, ODBC_ADD_DSN);
    ASSERT_EQ(outcome.installerErrors.size(), 1u);
    EXPECT_EQ(outcome.installerErrors[0].code, 11u);
    EXPECT_EQ(outcome.installerErrors[0].message, "Could not create the requested DSN");
}

}  // namespace
