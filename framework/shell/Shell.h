#pragma once
// The desktop shell: ShellExecuteA asks it to perform a verb on a document or address.

#include <platform/Binding.h>
#include <platform/WindowHandle.h>

#include <cstdint>

namespace platform::shell {

// The show command SW_SHOWNORMAL.
inline constexpr std::int32_t swShowNormal = 1;

class IShell {
public:
    virtual ~IShell() = default;
    // As the Windows shell's function: each text may be null (not given) or a text, which may
    // be empty. The result is greater than 32 on success.
    virtual std::intptr_t ShellExecuteA(TWindowHandle owner, const char* verb, const char* file,
                                        const char* parameters, const char* directory,
                                        std::int32_t showCommand) = 0;
};

}  // namespace platform::shell

namespace platform {
template <>
shell::IShell*& Binding<shell::IShell>::Slot();
}  // namespace platform

namespace platform::shell {

// The shell in force: the native one, or what a ScopedShell put in place. Throws
// std::runtime_error on a platform without one.
IShell& CurrentShell();
IShell* NativeShell();

using ScopedShell = Binding<IShell>::Scoped;

// Calls the shell in force.
std::intptr_t ShellExecuteA(TWindowHandle owner, const char* verb, const char* file,
                            const char* parameters, const char* directory,
                            std::int32_t showCommand);

}  // namespace platform::shell
