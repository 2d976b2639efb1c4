#pragma once
// The process's rights on a POSIX system: root changes the machine's own files.

#include <platform/ProcessRights.h>

namespace platform::unixodbc {

class PosixProcessRights final : public IProcessRights {
public:
    bool MayChangeTheMachine() const override;
};

}  // namespace platform::unixodbc
