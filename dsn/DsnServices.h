#pragma once
// The services a DSN request uses, handed in by its caller: the installer it sends the request
// to, the registry it reads the driver's registration from and writes the workgroup file to,
// the host's message pump and message boxes. The bool functions of AccessDSNCodeUnit.h pass
// the process-wide ones (BoundServices); a caller that runs a request its own way (a dry run,
// a configure that sends only some keys) passes its own.

#include <platform/Application.h>
#include <platform/Messages.h>
#include <platform/OdbcInstaller.h>
#include <platform/Registry.h>

namespace AccessDSNCodeUnit {

struct DsnServices {
    platform::IOdbcInstaller& installer;
    platform::IRegistryFactory& registry;
    platform::IApplication& application;
    platform::IMessages& messages;
};

// The services bound for the process now (platform/Binding.h), with the installer the bound
// one or, in a host runtime, the backend linked in with the caller.
DsnServices BoundServices();

}  // namespace AccessDSNCodeUnit
