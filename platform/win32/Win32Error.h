#pragma once
// The system's text for a Win32 error code, for the messages of raised errors.

#include <cstdint>
#include <string>

namespace platform::win32 {

std::string ErrorText(uint32_t code);

}  // namespace platform::win32
