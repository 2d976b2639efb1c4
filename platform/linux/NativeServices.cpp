#include <platform/Binding.h>

#include "ConsoleMessages.h"
#include "IniRegistry.h"
#include <platform/odbcinst/OdbcInstallerApi.h>
#include "UnixOdbcDataSources.h"

namespace platform {

namespace {

// Linux has no window message loop of its own: there is nothing pending to handle.
class NoMessageLoop final : public IApplication {
public:
    void ProcessMessages() override {}
};

}  // namespace

const Services& Native() {
    static unixodbc::IniRegistryFactory registry;
    static NoMessageLoop application;
    static ConsoleMessages messages;
    static unixodbc::UnixOdbcDataSources dataSources;
    static const Services services{odbcinst::NativeInstaller(), &registry, &application, &messages,
                                   &dataSources};
    return services;
}

}  // namespace platform
