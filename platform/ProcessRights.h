#pragma once
// What the running process's rights allow it to change.

namespace platform {

class IProcessRights {
public:
    virtual ~IProcessRights() = default;
    // Whether the process runs with the rights that change the machine's own data sources:
    // elevated (its administrator rights in force) on Windows, as root elsewhere. False when
    // the system cannot be asked.
    virtual bool MayChangeTheMachine() const = 0;
};

}  // namespace platform
