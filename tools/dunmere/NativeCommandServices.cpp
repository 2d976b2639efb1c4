// The command's composition root beside main.cpp: the one place that builds the real services.

#include "CommandServices.h"

#include <platform/console/SystemConsole.h>

namespace dunmere::cli {

const CommandServices& NativeCommandServices() {
    static const platform::console::SystemConsole console;
    static const CommandServices services{console};
    return services;
}

}  // namespace dunmere::cli
