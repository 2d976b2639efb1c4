#include <component/AccessDSNCreateUnit.h>

namespace AccessDSNCreateUnit {

TAccessDSNCreator::TAccessDSNCreator(platform::vcl::TComponent* owner)
    : platform::vcl::TComponent(owner) {
    AutoInitialize();
}

TAccessDSNCreator::~TAccessDSNCreator() { AutoDestroy(); }

void TAccessDSNCreator::Loaded() { platform::vcl::TComponent::Loaded(); }

// Fields are written directly: no setter and so no value rule or message runs while
// the component is being built. DatabaseFile, WorkingDir, Password and
// optImplitCommitSync keep their empty start, and About stays null.
void TAccessDSNCreator::AutoInitialize() {
    action_ = ADD_DSN;
    dsnNameOrAlias_ = "NewDSN";
    dsnUserDescription_ = "New DSN Description";
    FDatabaseType = DB_ACCESS;
    userID_ = "Admin";
    optExtendedAnsiSQL = 0;
    workGroupFile_.clear();
    maxBufferSize_ = 2048;
    optSafeTransactions = 0;
    optMaxScanRows = 8;
    optPageTimeout = 5;
    optDSNReadOnly = false;
    optExclusive = false;
    optThreads = 3;
    // Also its declared default, so that a stored True and a new component agree; the
    // Access driver's own default is Yes.
    optUserCommitSync = true;
}

// Nothing to release by hand: the strings go with the object.
void TAccessDSNCreator::AutoDestroy() {}

TDSNExecuteAction TAccessDSNCreator::GetAction() const { return action_; }
void TAccessDSNCreator::SetAction(TDSNExecuteAction value) { action_ = value; }

std::string TAccessDSNCreator::GetDSNNameOrAlias() const { return dsnNameOrAlias_; }
void TAccessDSNCreator::SetDSNNameOrAlias(const std::string& value) { dsnNameOrAlias_ = value; }

std::string TAccessDSNCreator::GetDSNUserDescription() const { return dsnUserDescription_; }
void TAccessDSNCreator::SetDSNUserDescription(const std::string& value) {
    dsnUserDescription_ = value;
}

std::string TAccessDSNCreator::GetDatabaseFile() const { return databaseFile_; }
void TAccessDSNCreator::SetDatabaseFile(const std::string& value) { databaseFile_ = value; }

std::string TAccessDSNCreator::GetUserID() const { return userID_; }
void TAccessDSNCreator::SetUserID(const std::string& value) { userID_ = value; }

std::string TAccessDSNCreator::GetWorkGroupFile() const { return workGroupFile_; }
void TAccessDSNCreator::SetWorkGroupFile(const std::string& value) { workGroupFile_ = value; }

std::string TAccessDSNCreator::GetWorkingDir() const { return workingDir_; }
void TAccessDSNCreator::SetWorkingDir(const std::string& value) { workingDir_ = value; }

int32_t TAccessDSNCreator::GetMaxBufferSize() const { return maxBufferSize_; }

}  // namespace AccessDSNCreateUnit
