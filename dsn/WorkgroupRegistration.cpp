#include <dsn/AccessDSNCodeUnit.h>

#include <platform/Binding.h>
#include <platform/OdbcKeyPaths.h>

namespace AccessDSNCodeUnit {

namespace {

bool RegisterWorkgroupFile(platform::RootKey root, const std::string& DSNName,
                           const std::string& MDWFile) {
    // The name goes into a registry path: one that could step into another key, or an empty
    // one that would leave the path at ODBC.INI itself, is refused before the registry is
    // touched.
    if (MDWFile.empty() || DSNName.empty() || !IsValidDSNName(DSNName)) return false;

    std::unique_ptr<platform::TRegistry> registry = platform::Current().registry->Create();
    registry->SetLazyWrite(false);
    registry->SetRootKey(root);
    if (!registry->OpenKey(platform::DataSourceKeyPath(DSNName), false)) return false;
    registry->WriteString("SystemDB", MDWFile);
    registry->CloseKey();
    // The host's window handlers may run here, after the value is committed.
    platform::Current().application->ProcessMessages();
    return true;
}

}  // namespace

bool RegisterSystemMDW(std::string DSNName, std::string MDWFile) {
    return RegisterWorkgroupFile(platform::RootKey::LocalMachine, DSNName, MDWFile);
}

bool RegisterMDW(std::string DSNName, std::string MDWFile) {
    return RegisterWorkgroupFile(platform::RootKey::CurrentUser, DSNName, MDWFile);
}

}  // namespace AccessDSNCodeUnit
