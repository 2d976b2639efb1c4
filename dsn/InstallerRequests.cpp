#include <dsn/AccessDSNCodeUnit.h>

#include "AttributeList.h"
#include "DriverRegistration.h"
#include "TextRules.h"

#include <platform/Binding.h>

#include <initializer_list>

namespace AccessDSNCodeUnit {

namespace {

using WorkgroupStep = bool (*)(std::string, std::string);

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

bool SendAddOrConfigure(int32_t Request, int32_t DBType, const std::string& DSNName,
                        const std::string& Description, const std::string& DatabaseFile,
                        const std::string& DefaultDir, const std::string& WorkGroupFile,
                        const std::string& UserID, const std::string& Password,
                        const std::string& ExtraAttributes,
                        std::initializer_list<WorkgroupRule> workgroupRules) {
    if (!IsValidDSNName(DSNName) ||
        AnyHoldsNul({&Description, &DatabaseFile, &DefaultDir, &WorkGroupFile, &UserID, &Password}))
        return false;

    std::string fileType;
    const std::string driver = GetDSNTypeString(DBType, fileType);
    const detail::DriverRegistration registration = detail::ReadDriverRegistration(driver);
    TODBCDriverInfo info;
    // A driver path cut at the field's end names another file, usually a folder above the
    // driver's: such a DSN could never open, so the request is not sent at all.
    if (registration.Driver.size() > info.Driver.capacity) return false;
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

    bool result = platform::Installer().SQLConfigDataSource(Request, driver, attributes);
    if (!WorkGroupFile.empty()) {
        for (const WorkgroupRule& rule : workgroupRules)
            if (rule.request == Request) result = result && rule.step(DSNName, WorkGroupFile);
    }
    return result;
}

}  // namespace

bool CreateDSN(int32_t Request, int32_t DBType, std::string DSNName, std::string Description,
               std::string DatabaseFile, std::string DefaultDir, std::string WorkGroupFile,
               std::string UserID, std::string Password, std::string ExtraAttributes) {
    return SendAddOrConfigure(Request, DBType, DSNName, Description, DatabaseFile, DefaultDir,
                              WorkGroupFile, UserID, Password, ExtraAttributes,
                              {{ODBC_ADD_SYS_DSN, &RegisterSystemMDW}, {ODBC_ADD_DSN, &RegisterMDW}});
}

bool ConfigureDSN(int32_t Request, int32_t DBType, std::string DSNName, std::string Description,
                  std::string DatabaseFile, std::string DefaultDir, std::string WorkGroupFile,
                  std::string UserID, std::string Password, std::string ExtraAttributes) {
    return SendAddOrConfigure(
        Request, DBType, DSNName, Description, DatabaseFile, DefaultDir, WorkGroupFile, UserID,
        Password, ExtraAttributes,
        {{ODBC_CONFIG_SYS_DSN, &RegisterSystemMDW}, {ODBC_CONFIG_DSN, &RegisterMDW}});
}

bool RemoveDSN(int32_t Request, int32_t DBType, std::string DSNName) {
    if (!IsValidDSNName(DSNName)) return false;

    std::string fileType;
    const std::string driver = GetDSNTypeString(DBType, fileType);
    int32_t code = ODBC_REMOVE_DSN;
    if (Request == ODBC_REMOVE_SYS_DSN || Request == ODBC_REMOVE_DEFAULT_DSN) code = Request;

    const std::string attributes = detail::AttributeList().Pair("DSN=", DSNName).Finish();
    return platform::Installer().SQLConfigDataSource(code, driver, attributes);
}

}  // namespace AccessDSNCodeUnit
