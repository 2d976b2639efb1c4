#include <platform/console/Terminal.h>

#include <unistd.h>

namespace platform::console {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace platform::console
