#include <framework/forms/WindowSystem.h>

#include <stdexcept>

namespace platform {
template <>
forms::IWindowSystem*& Binding<forms::IWindowSystem>::Slot() {
    static forms::IWindowSystem* bound = forms::NativeWindowSystem();
    return bound;
}
}  // namespace platform

namespace platform::forms {

IWindowSystem& CurrentWindowSystem() {
    IWindowSystem* windows = Binding<IWindowSystem>::Get();
    if (windows == nullptr) {
        throw std::runtime_error("forms: this platform has no window system to show forms on");
    }
    return *windows;
}

}  // namespace platform::forms
