/*
 * Holds the window system in use: the native one at first, another while a ScopedWindowSystem
 * lives.
 */
#include <platform/forms/WindowSystem.h>

#include <stdexcept>

namespace platform::forms {

namespace {

IWindowSystem*& Bound() {
    static IWindowSystem* windows = NativeWindowSystem();
    return windows;
}

}  // namespace

IWindowSystem& CurrentWindowSystem() {
    IWindowSystem* windows = Bound();
    if (windows == nullptr) {
        throw std::runtime_error("forms: this platform has no window system to show forms on");
    }
    return *windows;
}

ScopedWindowSystem::ScopedWindowSystem(IWindowSystem& windows) : previous_(Bound()) {
    Bound() = &windows;
}

// Scopes must end in reverse order, since each puts back the pointer it found.
ScopedWindowSystem::~ScopedWindowSystem() { Bound() = previous_; }

}  // namespace platform::forms
