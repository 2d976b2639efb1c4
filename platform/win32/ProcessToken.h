#pragma once
// What the running process's access token allows.

namespace platform::win32 {

// Whether the process runs elevated (with its administrator rights in force), so that it may
// change the machine's keys. False when the token cannot be asked.
bool IsElevated();

}  // namespace platform::win32
