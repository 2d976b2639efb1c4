#pragma once
// The process-wide bindings through which the system reaches the platform. Each service has
// one slot per process holding the service in force: its default (the native backend, where
// the platform has one) until a Binding<Service>::Scoped puts another in its place for its
// lifetime, as the tests put their doubles in place. The core services below (Services), a
// DSN's stored attributes (DsnAttributes.h), the driver manager's probe (DsnProbe.h), the
// designer (designer/Designer.h), the window system (forms/WindowSystem.h) and the shell
// (shell/Shell.h) are each bound so. A caller that runs a DSN request its own way passes the
// services in instead (dsn/DsnServices.h).

#include <platform/Application.h>
#include <platform/DataSources.h>
#include <platform/Messages.h>
#include <platform/OdbcInstaller.h>
#include <platform/Registry.h>

namespace platform {

template <class Service>
class Binding {
public:
    // The service in force; null where the platform has none and nothing replaced it.
    static Service* Get() { return Slot(); }

    // Puts a replacement in force for its lifetime and then what it found back.
    class Scoped {
    public:
        explicit Scoped(Service& replacement) : previous_(Slot()) { Slot() = &replacement; }
        ~Scoped() { Slot() = previous_; }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        Service* previous_;
    };

private:
    // Specialised once for each service, beside its default and declared in its header, so
    // that the process has one slot however many translation units ask for it.
    static Service*& Slot();
};

struct Services {
    IOdbcInstaller* installer = nullptr;
    IRegistryFactory* registry = nullptr;
    IApplication* application = nullptr;
    IMessages* messages = nullptr;
    IDataSourceList* dataSources = nullptr;
};

template <>
const Services*& Binding<const Services>::Slot();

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
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    Services bound_;  // what was in force, with the replacements
    Binding<const Services>::Scoped scope_;
};

}  // namespace platform
