/*
 * Turns a Win32 error code into one line of text that ends with the number, for use inside longer
 * messages.
 */
#include "Win32Error.h"

#include <windows.h>

#include <memory>

namespace platform::win32 {

std::string ErrorText(uint32_t code) {
    char* buffer = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    // FormatMessageA allocates the buffer itself and it must go back through LocalFree, even if
    // building the string throws.
    std::unique_ptr<char, decltype(&LocalFree)> owned(buffer, &LocalFree);
    std::string text = length ? std::string(buffer, length) : std::string();
    // System texts end in a full stop and a line break: code 5 becomes "Access is denied (5)" on
    // an English system.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '.'))
        text.pop_back();
    if (text.empty()) text = "error";
    return text + " (" + std::to_string(code) + ")";
}

}  // namespace platform::win32
