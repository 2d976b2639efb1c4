#pragma once
// The operating system's services the command works on, handed to it with its streams (Io.h):
// the console, the process's rights and the installer's store.
// Only the composition root (main.cpp, NativeCommandServices.cpp) names their backends.

#include <platform/Console.h>
#include <platform/InstallerStore.h>
#include <platform/ProcessRights.h>

namespace dunmere::cli {

struct CommandServices {
    const platform::IConsole& console;
    const platform::IProcessRights& rights;
    const platform::IInstallerStore& store;
};

// The backends of the system this was built for, made once.
const CommandServices& NativeCommandServices();

}  // namespace dunmere::cli
