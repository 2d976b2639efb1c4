#pragma once
// What the running process's access token allows.

#include <platform/ProcessRights.h>

namespace platform::win32 {

// Whether the process runs elevated (with its administrator rights in force), so that it may
// change the machine's keys. False when the token cannot be asked.
bool IsElevated();

// The process rights service over the token: elevated.
class TokenProcessRights final : public IProcessRights {
public:
    bool MayChangeTheMachine() const override { return IsElevated(); }
};

}  // namespace platform::win32
