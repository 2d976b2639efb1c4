#pragma once
// Services under which Execute runs through to the end and changes nothing: the installer
// records each request and answers as the real one would, as far as that can be told
// without asking it (DryRunPrediction.h); the registry reads the real one but keeps its
// writes, and takes the data source's own key as there (the recorded request would make it);
// messages are kept, not shown.

#include "output/CapturingMessages.h"
#include "dryrun/DryRunReport.h"

#include <dsn/DsnServices.h>
#include <platform/InstallerStore.h>

#include <memory>

namespace dunmere::cli {

class RunDsnNames;
class StorePlan;

class DryRunInstaller final : public platform::IOdbcInstaller {
public:
    // store: what the answers read of the installer's files.
    explicit DryRunInstaller(const platform::IInstallerStore& store) : store_(store) {}

    bool SQLConfigDataSource(int32_t request, const std::string& driver,
                             const std::string& attributes) override;
    std::vector<platform::InstallerError> InstallerErrors() override { return {}; }

    std::vector<InstallerRequest> requests;
    std::string failure;           // why the last request would be refused; empty when it would not
    std::string inPlace;           // the DSN file the last request would rewrite in place, and why
    RunDsnNames* names = nullptr;  // a form's run: what its earlier components did
    StorePlan* plan = nullptr;     // what the store would hold: each request that would pass

private:
    const platform::IInstallerStore& store_;
};

class DryRunRegistry final : public platform::IRegistryFactory {
public:
    // Reads go to inner; dataSourceName names the key that counts as existing.
    DryRunRegistry(platform::IRegistryFactory& inner, std::string dataSourceName)
        : inner_(inner), dataSourceName_(std::move(dataSourceName)) {}

    StorePlan* plan = nullptr;  // takes each write to the data source's own key

    std::unique_ptr<platform::TRegistry> Create() override;

    std::vector<RegistryWrite> writes;

private:
    platform::IRegistryFactory& inner_;
    std::string dataSourceName_;
};

// The dry run's services for one Execute of a component with that data source name; the
// registry's reads go to the registry in force when it is made.
class DryRunServices {
public:
    // store: the installer's, which the answers read; names: in a dry run of a form, what its
    // earlier components would have done. plan, when given, takes what the requests and writes
    // would store.
    DryRunServices(const std::string& dataSourceName, const platform::IInstallerStore& store,
                   RunDsnNames* names = nullptr, StorePlan* plan = nullptr);
    DryRunServices(const DryRunServices&) = delete;
    DryRunServices& operator=(const DryRunServices&) = delete;

    // The services to pass; installer, when given, stands in front of the recording one.
    AccessDSNCodeUnit::DsnServices Services(platform::IOdbcInstaller* installer = nullptr);

    // What was recorded so far, with the given result.
    DryRunReport Report(bool result) const;

    DryRunInstaller installer;

private:
    class NoMessagePump final : public platform::IApplication {
    public:
        void ProcessMessages() override {}
    };

    DryRunRegistry registry_;
    NoMessagePump application_;
    CapturingMessages messages_;
};

}  // namespace dunmere::cli
