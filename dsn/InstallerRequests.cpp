#include <dsn/AccessDSNCodeUnit.h>

#include "AttributeList.h"
#include "DriverRegistration.h"
#include "TextRules.h"

#include <initializer_list>

namespace AccessDSNCodeUnit {

namespace {

using WorkgroupStep = WorkgroupOutcome (*)(const DsnServices&, const std::string&,
                                           const std::string&);

// Ties a request code to the step that records the workgroup file for it, so that the caller's
// table picks the machine or the user registry root.
struct WorkgroupRule {
    int32_t request;
    WorkgroupStep step;
};

// A NUL inside a value would close its pair early and let the rest of the value pose
// as pairs of its own, a second "Driver=" among them.
bool AnyHoldsNul(std::initializer_list<const std::string*> texts) {
    for (const std::string* text : texts)
        if (detail::HoldsNul(*text)) return true;
    return false;
}

// Runs a request's steps; a registry error ends them where it is raised and is kept in the
// outcome, with every handle released by then.
template <class Steps>
DsnOutcome Run(Steps steps) {
    DsnOutcome outcome;
    try {
        steps(outcome);
    } catch (const platform::ERegistryException& error) {
        outcome.registryError = std::current_exception();
        outcome.registryFault = error.what();
    }
    return outcome;
}

void SendAddOrConfigure(const DsnServices& services, DsnOutcome& outcome, int32_t Request,
                        int32_t DBType, const std::string& DSNName, const std::string& Description,
                        const std::string& DatabaseFile, const std::string& DefaultDir,
                        const std::string& WorkGroupFile, const std::string& UserID,
                        const std::string& Password, const std::string& ExtraAttributes,
                        std::initializer_list<WorkgroupRule> workgroupRules) {
    std::string fileType;
    outcome.request = Request;
    outcome.driver = GetDSNTypeString(DBType, fileType);
    if (!IsValidDSNName(DSNName)) {
        outcome.withheld = Withheld::Name;
        return;
    }
    if (AnyHoldsNul(
            {&Description, &DatabaseFile, &DefaultDir, &WorkGroupFile, &UserID, &Password})) {
        outcome.withheld = Withheld::Nul;
        return;
    }

    const detail::DriverRegistration registration =
        detail::ReadDriverRegistration(services.registry, outcome.driver);
    outcome.registration =
        RegistrationRead{registration.keyMissed, registration.keyFailure, registration.Driver};
    TODBCDriverInfo info;
    // A driver path cut at the field's end names another file, usually a folder above the
    // driver's: such a DSN could never open, so the request is not sent at all.
    if (registration.Driver.size() > info.Driver.capacity) {
        outcome.withheld = Withheld::DriverPath;
        return;
    }
    info.Driver = registration.Driver;

    const std::string attributes = detail::AttributeList()
                                       .Pair("DSN=", DSNName)
                                       .Pair("Driver=", info.Driver.Str())
                                       .Pair("DBQ=", DatabaseFile)
                                       .Pair("DefaultDir=", DefaultDir)
                                       .Pair("Description=", Description)
                                       .Pair("FIL=", fileType)
                                       .Pair("UID=", UserID)
                                       .Pair("PWD=", Password)
                                       .Append(ExtraAttributes)
                                       .Finish();

    outcome.answer = services.installer.SQLConfigDataSource(Request, outcome.driver, attributes);
    // Read at once, before anything else can post or clear them.
    if (!*outcome.answer) {
        outcome.installerErrors = services.installer.InstallerErrors();
        return;
    }
    if (WorkGroupFile.empty()) return;
    for (const WorkgroupRule& rule : workgroupRules)
        if (rule.request == Request)
            outcome.workgroup = rule.step(services, DSNName, WorkGroupFile);
}

}  // namespace

DsnOutcome CreateDSNWith(const DsnServices& services, int32_t Request, int32_t DBType,
                         const std::string& DSNName, const std::string& Description,
                         const std::string& DatabaseFile, const std::string& DefaultDir,
                         const std::string& WorkGroupFile, const std::string& UserID,
                         const std::string& Password, const std::string& ExtraAttributes) {
    return Run([&](DsnOutcome& outcome) {
        SendAddOrConfigure(
            services, outcome, Request, DBType, DSNName, Description, DatabaseFile, DefaultDir,
            WorkGroupFile, UserID, Password, ExtraAttributes,
            {{ODBC_ADD_SYS_DSN, &RegisterSystemMDWWith}, {ODBC_ADD_DSN, &RegisterMDWWith}});
    });
}

DsnOutcome ConfigureDSNWith(const DsnServices& services, int32_t Request, int32_t DBType,
                            const std::string& DSNName, const std::string& Description,
                            const std::string& DatabaseFile, const std::string& DefaultDir,
                            const std::string& WorkGroupFile, const std::string& UserID,
                            const std::string& Password, const std::string& ExtraAttributes) {
    return Run([&](DsnOutcome& outcome) {
        SendAddOrConfigure(
            services, outcome, Request, DBType, DSNName, Description, DatabaseFile, DefaultDir,
            WorkGroupFile, UserID, Password, ExtraAttributes,
            {{ODBC_CONFIG_SYS_DSN, &RegisterSystemMDWWith}, {ODBC_CONFIG_DSN, &RegisterMDWWith}});
    });
}

DsnOutcome RemoveDSNWith(const DsnServices& services, int32_t Request, int32_t DBType,
                         const std::string& DSNName) {
    return Run([&](DsnOutcome& outcome) {
        std::string fileType;
        outcome.driver = GetDSNTypeString(DBType, fileType);
        outcome.request = Request == ODBC_REMOVE_SYS_DSN || Request == ODBC_REMOVE_DEFAULT_DSN
                              ? Request
                              : ODBC_REMOVE_DSN;
        if (!IsValidDSNName(DSNName)) {
            outcome.withheld = Withheld::Name;
            return;
        }
        const std::string attributes = detail::AttributeList().Pair("DSN=", DSNName).Finish();
        outcome.answer =
            services.installer.SQLConfigDataSource(outcome.request, outcome.driver, attributes);
        if (!*outcome.answer) outcome.installerErrors = services.installer.InstallerErrors();
    });
}

bool CreateDSN(int32_t Request, int32_t DBType, std::string DSNName, std::string Description,
               std::string DatabaseFile, std::string DefaultDir, std::string WorkGroupFile,
               std::string UserID, std::string Password, std::string ExtraAttributes) {
    return SucceededOrThrow(CreateDSNWith(BoundServices(), Request, DBType, DSNName, Description,
                                          DatabaseFile, DefaultDir, WorkGroupFile, UserID, Password,
                                          ExtraAttributes));
}

bool ConfigureDSN(int32_t Request, int32_t DBType, std::string DSNName, std::string Description,
                  std::string DatabaseFile, std::string DefaultDir, std::string WorkGroupFile,
                  std::string UserID, std::string Password, std::string ExtraAttributes) {
    return SucceededOrThrow(ConfigureDSNWith(BoundServices(), Request, DBType, DSNName, Description,
                                             DatabaseFile, DefaultDir, WorkGroupFile, UserID,
                                             Password, ExtraAttributes));
}

bool RemoveDSN(int32_t Request, int32_t DBType, std::string DSNName) {
    return SucceededOrThrow(RemoveDSNWith(BoundServices(), Request, DBType, DSNName));
}

}  // namespace AccessDSNCodeUnit
