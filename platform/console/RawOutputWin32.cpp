#include <platform/console/RawOutput.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>

namespace platform::console {

RawStandardOutput::RawStandardOutput() {
    std::cout.flush();
    std::fflush(stdout);
    previous_ = _setmode(_fileno(stdout), _O_BINARY);
}

RawStandardOutput::~RawStandardOutput() {
    std::cout.flush();
    std::fflush(stdout);
    if (previous_ != -1) _setmode(_fileno(stdout), previous_);
}

}  // namespace platform::console
