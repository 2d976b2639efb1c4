#pragma once
// The one process-wide binding through which the system reaches the platform.
// Its default is the native backends; tests swap in doubles with ScopedOverride.

#include <platform/Application.h>
#include <platform/DataSources.h>
#include <platform/Messages.h>
#include <platform/OdbcInstaller.h>
#include <platform/Registry.h>

namespace platform {

struct Services {
    IOdbcInstaller* installer = nullptr;
    IRegistryFactory* registry = nullptr;
    IApplication* application = nullptr;
    IMessages* messages = nullptr;
    IDataSourceList* dataSources = nullptr;
};

// The services in force now.
const Services& Current();

// The native backends of the platform this was built for. A host runtime's carry no installer
// (installer is null): each package module links the installer's backend itself, so that the
// module imports ODBCCP32.DLL for SQLConfigDataSource.
const Services& Native();

// The installer the DSN services call: the bound one, or where the binding holds none (a host
// runtime's) the backend linked in with the caller, the package module. Defined with that
// backend (platform/odbcinst/OdbcInstallerApi.cpp).
IOdbcInstaller& Installer();

// Replaces the given (non-null) services for its lifetime and puts back what it found.
class ScopedOverride {
public:
    explicit ScopedOverride(const Services& replacement);
    ~ScopedOverride();
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    Services previous_;
};

}  // namespace platform
