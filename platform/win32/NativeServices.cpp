#include <platform/Binding.h>

#include "MessageBoxes.h"
#include "MessageLoop.h"
#include "Win32DataSources.h"
#include <platform/odbcinst/OdbcInstallerApi.h>
#include "Win32Registry.h"

namespace platform {

const Services& Native() {
    static win32::Win32RegistryFactory registry;
    static win32::MessageLoop application;
    static win32::MessageBoxes messages;
    static win32::Win32DataSources dataSources;
    static const Services services{odbcinst::NativeInstaller(), &registry, &application, &messages,
                                   &dataSources};
    return services;
}

}  // namespace platform
