/*
 * Asks the process's own access token whether it is elevated.
 */
#include "ProcessToken.h"

#include <windows.h>

namespace platform::win32 {

bool IsElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const BOOL asked =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size);
    // Closed before the result is examined, so the handle is released on failure too.
    CloseHandle(token);
    return asked && elevation.TokenIsElevated != 0;
}

}  // namespace platform::win32
