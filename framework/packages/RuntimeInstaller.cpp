// A host runtime carries no installer: the package modules link the installer's backend
// themselves (platform::Installer), each importing ODBCCP32.DLL as its DSN services call
// SQLConfigDataSource. The runtime's native services therefore bind none.

#include <platform/odbcinst/OdbcInstallerApi.h>

namespace platform::odbcinst {

IOdbcInstaller* NativeInstaller() { return nullptr; }

}  // namespace platform::odbcinst
