#pragma once
// The system's text for a Win32 error code, for the messages of raised errors, and the code
// as a raised error keeps it.

#include <cstdint>
#include <string>
#include <system_error>

namespace platform::win32 {

std::string ErrorText(uint32_t code);

inline std::error_code ErrorCode(long code) {
    return std::error_code(static_cast<int>(code), std::system_category());
}

}  // namespace platform::win32
