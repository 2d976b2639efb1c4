#pragma once
// The standard streams and the system's services a command works on, so that it can run
// in-process under a test.

#include "CommandServices.h"

#include <istream>
#include <ostream>

namespace dunmere::cli {

struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // A caller that names none runs on the system's own.
    const CommandServices& services = NativeCommandServices();
};

}  // namespace dunmere::cli
