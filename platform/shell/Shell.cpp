/*
 * Routes shell calls through one process-wide pointer, which starts as the native shell and which
 * a ScopedShell swaps for its lifetime.
 */
#include <platform/shell/Shell.h>

#include <stdexcept>

namespace platform::shell {

namespace {

IShell*& Bound() {
    static IShell* shell = NativeShell();
    return shell;
}

}  // namespace

IShell& CurrentShell() {
    IShell* shell = Bound();
    if (shell == nullptr) throw std::runtime_error("shell: this platform has no desktop shell");
    return *shell;
}

// Scopes must end in reverse order of creation, since each puts back the pointer it found. The
// bound shell is not owned and must outlive its scope.
ScopedShell::ScopedShell(IShell& shell) : previous_(Bound()) { Bound() = &shell; }
ScopedShell::~ScopedShell() { Bound() = previous_; }

std::intptr_t ShellExecuteA(TWindowHandle owner, const char* verb, const char* file,
                            const char* parameters, const char* directory,
                            std::int32_t showCommand) {
    return CurrentShell().ShellExecuteA(owner, verb, file, parameters, directory, showCommand);
}

}  // namespace platform::shell
