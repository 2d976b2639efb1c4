#pragma once
// TAccessDSNCreator: a non-visual component that adds, configures and removes an ODBC
// data source for a Microsoft Access database through the DSN services.

#include <cstdint>
#include <string>

#include <dsn/DsnOutcome.h>
#include <dsn/DsnServices.h>
#include <framework/vcl/Classes.h>

namespace AccessDSNCreateUnit {

// What Execute asks of the ODBC installer; ordinals 0 to 6, stored in one byte.
enum TDSNExecuteAction : uint8_t {
    ADD_DSN,
    CONFIG_DSN,
    REMOVE_DSN,
    ADD_SYS_DSN,
    CONFIG_SYS_DSN,
    REMOVE_SYS_DSN,
    REMOVE_DEFAULT_DSN,
};

// The desktop driver a data source uses; ordinals 0 to 5, stored in one byte.
enum TDatabaseType : uint8_t {
    DB_ACCESS,
    DB_EXCEL,
    DB_TEXT,
    DB_PARADOX,
    DB_DBASE,
    DB_FOXPRO,
};

// The designer's About entry; defined by the design-time part, never instantiated here.
class TAboutProperty;

// The installer request code of an action (1 to 7); 0 for a value outside the enumeration.
int32_t GetDSNActionFromEnumType(TDSNExecuteAction action);
// The driver number of a database type (1 to 6); 0 for a value outside the enumeration.
int32_t GetDSNDatabaseFromEnumType(TDatabaseType databaseType);
// "Yes" or "No".
std::string GetYNStringFromBoolean(bool value);
// 1 or 0.
int32_t GetIntegerFromBoolean(bool value);

class TAccessDSNCreator : public platform::vcl::TComponent {
public:
    explicit TAccessDSNCreator(platform::vcl::TComponent* owner);
    ~TAccessDSNCreator() override;
    TAccessDSNCreator(const TAccessDSNCreator&) = delete;
    TAccessDSNCreator& operator=(const TAccessDSNCreator&) = delete;

    void Loaded() override;

    // Sends the one installer request that the properties describe; its result.
    bool Execute();
    // The same on the services given, with what happened. A registry error is kept in the
    // outcome, where Execute throws it on.
    AccessDSNCodeUnit::DsnOutcome ExecuteWith(const AccessDSNCodeUnit::DsnServices& services);
    // The driver-option pairs, each closed by NUL, that follow the standard pairs.
    std::string CreateAdvancedOptions() const;
    // False, after an error box, when DSNNameOrAlias is empty.
    bool VerifyParameters();

    TDSNExecuteAction GetAction() const;
    void SetAction(TDSNExecuteAction value);
    std::string GetDSNNameOrAlias() const;
    void SetDSNNameOrAlias(const std::string& value);
    std::string GetDSNUserDescription() const;
    void SetDSNUserDescription(const std::string& value);
    std::string GetDatabaseFile() const;
    void SetDatabaseFile(const std::string& value);
    std::string GetUserID() const;
    void SetUserID(const std::string& value);
    std::string GetWorkGroupFile() const;
    void SetWorkGroupFile(const std::string& value);
    std::string GetWorkingDir() const;
    void SetWorkingDir(const std::string& value);
    int32_t GetMaxBufferSize() const;
    // Keeps a whole multiple of 512; anything else becomes 2048, with a notice outside
    // the designer.
    void SetMaxBufferSize(int32_t value);

    // The fields in their fixed order; those whose property has no accessor are public.
    TAboutProperty* About = nullptr;

private:
    TDSNExecuteAction action_{};
    std::string dsnNameOrAlias_;
    std::string dsnUserDescription_;
    std::string databaseFile_;
    TDatabaseType FDatabaseType{};
    std::string userID_;
    std::string workGroupFile_;
    std::string workingDir_;

public:
    std::string Password;
    int32_t optExtendedAnsiSQL = 0;
    std::string optImplitCommitSync;

private:
    int32_t maxBufferSize_ = 0;

public:
    int32_t optMaxScanRows = 0;
    int32_t optPageTimeout = 0;
    bool optDSNReadOnly = false;
    bool optExclusive = false;
    int32_t optSafeTransactions = 0;
    int32_t optThreads = 0;
    bool optUserCommitSync = false;

private:
    void AutoInitialize();
    void AutoDestroy();
    AccessDSNCodeUnit::DsnOutcome pCreateTheDSN(const AccessDSNCodeUnit::DsnServices& services);
    bool VerifyParameters(platform::IMessages& messages);
};

// Enters TAccessDSNCreator and its published properties in the class registry, so that
// form files can name it. Safe to call more than once.
void RegisterClasses();

}  // namespace AccessDSNCreateUnit
