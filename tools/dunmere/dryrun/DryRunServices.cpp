#include "dryrun/DryRunServices.h"

#include "dryrun/DryRunPrediction.h"
#include "dryrun/StorePlan.h"
#include "execution/OdbcKeys.h"

#include <platform/Binding.h>
#include <platform/TextEncoding.h>

#include <optional>

namespace dunmere::cli {

namespace {

// Whether path names the data source's key under ODBC.INI, as the workgroup step opens it.
bool IsDataSourceKey(std::string_view path, const std::string& dataSourceName) {
    const std::string prefix = "\\" + std::string(platform::kDataSourcesKey) + "\\";
    if (path.size() < prefix.size() || !SameOdbcName(path.substr(0, prefix.size()), prefix))
        return false;
    path.remove_prefix(prefix.size());
    if (platform::EndsWithCharacter(path, '\\')) path.remove_suffix(1);
    return !dataSourceName.empty() && SameOdbcName(path, dataSourceName);
}

class DryRunAccessor final : public platform::TRegistry {
public:
    DryRunAccessor(std::unique_ptr<platform::TRegistry> inner, const std::string& dataSourceName,
                   std::vector<RegistryWrite>& writes, StorePlan* plan)
        : inner_(std::move(inner)), dataSourceName_(dataSourceName), writes_(writes), plan_(plan) {}

    void SetLazyWrite(bool lazy) override { inner_->SetLazyWrite(lazy); }
    void SetRootKey(platform::RootKey root) override {
        inner_->SetRootKey(root);
        root_ = root;
        open_.reset();
        assumed_ = false;
    }
    bool OpenKeyReadOnly(const std::string& path) override {
        return Open(path, inner_->OpenKeyReadOnly(path));
    }
    // The data source's own key is taken as there without asking the store: the recorded
    // request would have made it, and asking could leave a trace (unixODBC makes a missing
    // user DSN file on reading it). Any other key is opened read-only, never created.
    bool OpenKey(const std::string& path, bool /*canCreate*/) override {
        if (IsDataSourceKey(path, dataSourceName_)) {
            inner_->CloseKey();
            open_ = path;
            assumed_ = true;
            return true;
        }
        return Open(path, inner_->OpenKeyReadOnly(path));
    }
    std::string ReadString(const std::string& name) override {
        return assumed_ ? std::string() : inner_->ReadString(name);
    }
    void WriteString(const std::string& name, const std::string& value) override {
        if (!open_)
            throw platform::ERegistryException("Failed to set data for '" + name +
                                               "': no key is open");
        writes_.push_back({root_, *open_, name, value});
        if (plan_ && IsDataSourceKey(*open_, dataSourceName_))
            plan_->PlanValue(root_ == platform::RootKey::LocalMachine ? platform::DsnScope::System
                                                                      : platform::DsnScope::User,
                             dataSourceName_, name, value);
    }
    std::vector<std::string> GetValueNames() override {
        return assumed_ ? std::vector<std::string>() : inner_->GetValueNames();
    }
    void CloseKey() override {
        inner_->CloseKey();
        open_.reset();
        assumed_ = false;
    }
    // Why a key did not open: the dry run's report tells a denied key from a missing one.
    std::string OpenFailure() const override {
        return assumed_ ? std::string() : inner_->OpenFailure();
    }

private:
    bool Open(const std::string& path, bool opened) {
        assumed_ = false;
        if (opened)
            open_ = path;
        else
            open_.reset();
        return opened;
    }

    std::unique_ptr<platform::TRegistry> inner_;
    const std::string& dataSourceName_;
    std::vector<RegistryWrite>& writes_;
    StorePlan* plan_;
    platform::RootKey root_ = platform::RootKey::CurrentUser;
    std::optional<std::string> open_;
    bool assumed_ = false;  // the open key is the data source's, assumed to exist
};

}  // namespace

bool DryRunInstaller::SQLConfigDataSource(int32_t request, const std::string& driver,
                                          const std::string& attributes) {
    requests.push_back({request, driver, attributes});
    failure = PredictRefusal(store_, request, driver, attributes, names);
    if (failure.empty() && plan) failure = plan->PlanRequest(request, driver, attributes);
#ifndef _WIN32
    inPlace = failure.empty() ? DsnFileInPlaceNote(store_, request) : std::string();
#endif
    return failure.empty();
}

std::unique_ptr<platform::TRegistry> DryRunRegistry::Create() {
    return std::make_unique<DryRunAccessor>(inner_.Create(), dataSourceName_, writes, plan);
}

DryRunServices::DryRunServices(const std::string& dataSourceName,
                               const platform::IInstallerStore& store, RunDsnNames* names,
                               StorePlan* plan)
    : installer(store), registry_(*platform::Current().registry, dataSourceName) {
    installer.names = names;
    installer.plan = plan;
    registry_.plan = plan;
}

AccessDSNCodeUnit::DsnServices DryRunServices::Services(platform::IOdbcInstaller* front) {
    return {front ? *front : installer, registry_, application_, messages_};
}

DryRunReport DryRunServices::Report(bool result) const {
    DryRunReport report;
    report.requests = installer.requests;
    report.registryWrites = registry_.writes;
    report.messages = messages_.Texts();
    report.result = result;
    report.failure = installer.failure;
    report.inPlace = installer.inPlace;
    return report;
}

}  // namespace dunmere::cli
