/*
 * Copies a window's rectangle from the screen into a memory bitmap, reorders the pixels and hands
 * them to the PNG writer. Because the source is the screen and not the window, whatever covers the
 * window is in the picture as well. Failures throw, and the capture object's destructor then frees
 * what had been acquired.
 */
#include "ScreenCapture.h"

#include "PngFile.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace design_window_tests {

namespace {

// The GDI objects of one capture, released in reverse order on every path.
struct Capture {
    HDC screen = nullptr;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    ~Capture() {
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        if (previous != nullptr) ::SelectObject(memory, previous);
        if (bitmap != nullptr) ::DeleteObject(bitmap);
        if (memory != nullptr) ::DeleteDC(memory);
        if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    }
};

}  // namespace

void SaveWindowPng(HWND window, const std::string& path) {
    RECT rect;
    if (!::GetWindowRect(window, &rect)) throw std::runtime_error("capture: no window");
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    Capture c;
    c.screen = ::GetDC(nullptr);
    c.memory = ::CreateCompatibleDC(c.screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    c.bitmap = ::CreateDIBSection(c.screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // One check serves the three calls above; the destructor skips the handles that are null.
    if (c.screen == nullptr || c.memory == nullptr || c.bitmap == nullptr) {
        throw std::runtime_error("capture: no device context or bitmap");
    }
    c.previous = ::SelectObject(c.memory, c.bitmap);
    if (!::BitBlt(c.memory, 0, 0, width, height, c.screen, rect.left, rect.top, SRCCOPY)) {
        throw std::runtime_error("capture: cannot copy from the screen");
    }
    ::GdiFlush();
    // This memory belongs to the bitmap and is valid only while c lives. Rows of 32-bit pixels
    // need no padding, so one index runs through the whole image.
    const auto* bgra = static_cast<const std::uint8_t*>(bits);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        // GDI stores blue, green, red and an unused byte, so red comes from offset 2.
        rgb[i * 3] = bgra[i * 4 + 2];
        rgb[i * 3 + 1] = bgra[i * 4 + 1];
        rgb[i * 3 + 2] = bgra[i * 4];
    }
    WritePng(path, width, height, rgb);
}

}  // namespace design_window_tests
