#include <platform/console/RawOutput.h>

namespace platform::console {

// POSIX streams have no text mode: bytes go out as they are.
RawStandardOutput::RawStandardOutput() = default;
RawStandardOutput::~RawStandardOutput() = default;

}  // namespace platform::console
