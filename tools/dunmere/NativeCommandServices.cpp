// The command's composition root beside main.cpp: the one place that builds the real services.

#include "CommandServices.h"

#include <platform/console/SystemConsole.h>

#ifdef _WIN32
#include <platform/win32/ProcessToken.h>
#include <platform/win32/Win32InstallerStore.h>
#else
#include <platform/linux/PosixProcessRights.h>
#include <platform/linux/UnixOdbcStore.h>
#endif

namespace dunmere::cli {

const CommandServices& NativeCommandServices() {
    static const platform::console::SystemConsole console;
#ifdef _WIN32
    static const platform::win32::TokenProcessRights rights;
    static const platform::win32::Win32InstallerStore store;
#else
    static const platform::unixodbc::PosixProcessRights rights;
    static const platform::unixodbc::UnixOdbcStore store;
#endif
    static const CommandServices services{console, rights, store};
    return services;
}

}  // namespace dunmere::cli
