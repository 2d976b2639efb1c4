#include "PosixProcessRights.h"

#include <unistd.h>

namespace platform::unixodbc {

bool PosixProcessRights::MayChangeTheMachine() const { return ::geteuid() == 0; }

}  // namespace platform::unixodbc
