#include <platform/Binding.h>

#include "MessageBoxes.h"
#include "MessageLoop.h"
#include "Win32OdbcInstaller.h"
#include "Win32Registry.h"

namespace platform {

const Services& Native() {
    static win32::Win32OdbcInstaller installer;
    static win32::Win32RegistryFactory registry;
    static win32::MessageLoop application;
    static win32::MessageBoxes messages;
    static const Services services{&installer, &registry, &application, &messages};
    return services;
}

}  // namespace platform
