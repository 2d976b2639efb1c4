// On a virtual display there is no window manager to draw window frames, so the screenshots
// would show the About box without its caption. Wine draws the frames itself for this program
// when its prefix says so; Wine reads that when a program starts, so the first run of the
// program (the test listing, before any test) writes it for the runs after it.

#include <windows.h>

namespace design_window_tests {
namespace {

struct WineDrawsFrames {
    WineDrawsFrames() {
        HKEY key = nullptr;
        const char* path = "Software\\Wine\\AppDefaults\\design_window_tests.exe\\X11 Driver";
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr) != ERROR_SUCCESS) {
            return;  // not Wine's registry, or not writable: the frames are the system's
        }
        ::RegSetValueExA(key, "Decorated", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
        ::RegCloseKey(key);
    }
};

const WineDrawsFrames kWineDrawsFrames;

}  // namespace
}  // namespace design_window_tests
