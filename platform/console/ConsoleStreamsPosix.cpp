#include "ConsoleStreams.h"

namespace platform::console {

// A terminal here takes the same bytes as a pipe.
struct ConsoleStreams::Buffers {};

ConsoleStreams::ConsoleStreams() = default;
ConsoleStreams::~ConsoleStreams() = default;

}  // namespace platform::console
