#include <dsn/AccessDSNCodeUnit.h>

#include <platform/OdbcKeyPaths.h>

namespace AccessDSNCodeUnit {

namespace {

WorkgroupOutcome RegisterWorkgroupFile(const DsnServices& services, platform::RootKey root,
                                       const std::string& DSNName, const std::string& MDWFile) {
    WorkgroupOutcome outcome;
    outcome.root = root;
    // The name goes into a registry path: one that could step into another key, or an empty
    // one that would leave the path at ODBC.INI itself, is refused before the registry is
    // touched.
    if (MDWFile.empty() || DSNName.empty() || !IsValidDSNName(DSNName)) {
        outcome.result = WorkgroupOutcome::Refused;
        return outcome;
    }

    std::unique_ptr<platform::TRegistry> registry = services.registry.Create();
    registry->SetLazyWrite(false);
    registry->SetRootKey(root);
    if (!registry->OpenKey(platform::DataSourceKeyPath(DSNName), false)) {
        outcome.failure = registry->OpenFailure();
        outcome.result = outcome.failure.empty() ? WorkgroupOutcome::KeyNotFound
                                                 : WorkgroupOutcome::KeyNotOpened;
        return outcome;
    }
    registry->WriteString("SystemDB", MDWFile);
    registry->CloseKey();
    outcome.result = WorkgroupOutcome::Recorded;
    // The host's window handlers may run here, after the value is committed.
    services.application.ProcessMessages();
    return outcome;
}

}  // namespace

WorkgroupOutcome RegisterSystemMDWWith(const DsnServices& services, const std::string& DSNName,
                                       const std::string& MDWFile) {
    return RegisterWorkgroupFile(services, platform::RootKey::LocalMachine, DSNName, MDWFile);
}

WorkgroupOutcome RegisterMDWWith(const DsnServices& services, const std::string& DSNName,
                                 const std::string& MDWFile) {
    return RegisterWorkgroupFile(services, platform::RootKey::CurrentUser, DSNName, MDWFile);
}

bool RegisterSystemMDW(std::string DSNName, std::string MDWFile) {
    return RegisterSystemMDWWith(BoundServices(), DSNName, MDWFile).result ==
           WorkgroupOutcome::Recorded;
}

bool RegisterMDW(std::string DSNName, std::string MDWFile) {
    return RegisterMDWWith(BoundServices(), DSNName, MDWFile).result == WorkgroupOutcome::Recorded;
}

}  // namespace AccessDSNCodeUnit
