#include <framework/forms/WindowSystem.h>

namespace platform::forms {

// No window system backend here: forms run on the recording double only.
IWindowSystem* NativeWindowSystem() { return nullptr; }

}  // namespace platform::forms
