#include <framework/shell/Shell.h>

#include <windows.h>
#include <shellapi.h>

namespace platform::shell {

namespace {

class Win32Shell final : public IShell {
public:
    std::intptr_t ShellExecuteA(TWindowHandle owner, const char* verb, const char* file,
                                const char* parameters, const char* directory,
                                std::int32_t showCommand) override {
        HINSTANCE result = ::ShellExecuteA(reinterpret_cast<HWND>(owner), verb, file, parameters,
                                           directory, showCommand);
        return reinterpret_cast<std::intptr_t>(result);
    }
};

}  // namespace

IShell* NativeShell() {
    static Win32Shell shell;
    return &shell;
}

}  // namespace platform::shell
