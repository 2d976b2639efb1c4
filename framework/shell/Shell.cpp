#include <framework/shell/Shell.h>

#include <stdexcept>

namespace platform {
template <>
shell::IShell*& Binding<shell::IShell>::Slot() {
    static shell::IShell* bound = shell::NativeShell();
    return bound;
}
}  // namespace platform

namespace platform::shell {

IShell& CurrentShell() {
    IShell* shell = Binding<IShell>::Get();
    if (shell == nullptr) throw std::runtime_error("shell: this platform has no desktop shell");
    return *shell;
}

std::intptr_t ShellExecuteA(TWindowHandle owner, const char* verb, const char* file,
                            const char* parameters, const char* directory,
                            std::int32_t showCommand) {
    return CurrentShell().ShellExecuteA(owner, verb, file, parameters, directory, showCommand);
}

}  // namespace platform::shell
