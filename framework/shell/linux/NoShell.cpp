#include <framework/shell/Shell.h>

namespace platform::shell {

// The About box, the one user of the shell, is shown on Windows only.
IShell* NativeShell() { return nullptr; }

}  // namespace platform::shell
