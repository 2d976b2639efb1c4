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

// The native backends of the platform this was built for.
const Services& Native();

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
