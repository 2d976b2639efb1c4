#pragma once
// What one DSN request did, step by step, so that a caller can tell why it failed without
// asking the installer or the registry again: whether the request was sent and, if not, why
// not; what the driver's registration held; the installer's answer and errors; the workgroup
// step; whether anything was changed.

#include <platform/OdbcInstaller.h>
#include <platform/Registry.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace AccessDSNCodeUnit {

// Why a request was not sent to the installer.
enum class Withheld : uint8_t {
    None,        // it was sent, or a registry error stopped it (DsnOutcome::registryError)
    Name,        // IsValidDSNName refused the DSN name (the component also refuses an empty one)
    Nul,         // a text other than the extra attributes holds a NUL
    DriverPath,  // the registered Driver path is longer than TODBCDriverInfo::Driver holds
    Action,      // the component's action is outside its enumeration
};

// The driver's registration as an add or configure request read it.
struct RegistrationRead {
    bool keyMissed = false;  // its key was asked for and did not open
    std::string keyFailure;  // the store's reason then; empty when the key is not there
    std::string driverPath;  // its Driver value, whole
};

struct WorkgroupOutcome {
    enum Result : uint8_t {
        NotTaken,      // no workgroup file, a request code without the step, or a failure before it
        Refused,       // an empty file or DSN name, or a name that is none: nothing was touched
        Recorded,      // SystemDB was written
        KeyNotFound,   // the DSN's key is not there
        KeyNotOpened,  // the DSN's key is there but would not open (failure says why)
    };
    Result result = NotTaken;
    platform::RootKey root = platform::RootKey::CurrentUser;
    std::string failure;  // KeyNotOpened: the store's reason
};

struct DsnOutcome {
    int32_t request = 0;  // the code sent, or that would have been; 0 for an action outside 1 to 7
    std::string driver;   // the driver description the request names
    Withheld withheld = Withheld::None;
    std::optional<RegistrationRead> registration;  // add and configure, once they read it
    std::optional<bool> answer;                    // the installer's; empty while none was sent
    std::vector<platform::InstallerError> installerErrors;  // read at once after a refusal
    WorkgroupOutcome workgroup;
    // A registry error stopped the request where it was raised (before the installer was
    // called when answer is empty, in the workgroup step after it otherwise). The bool
    // functions throw it on; registryFault is its text.
    std::exception_ptr registryError;
    std::string registryFault;

    bool Sent() const { return answer.has_value(); }
    // The installer accepted the request and the workgroup step, where it was taken, did its part.
    bool Succeeded() const {
        return !registryError && answer == std::optional<bool>(true) &&
               (workgroup.result == WorkgroupOutcome::NotTaken ||
                workgroup.result == WorkgroupOutcome::Recorded);
    }
    // Something in the store was changed: the installer accepted the request, or SystemDB was
    // written.
    bool Changed() const {
        return answer == std::optional<bool>(true) ||
               workgroup.result == WorkgroupOutcome::Recorded;
    }
};

// The bool functions' answer: Succeeded, where a registry error goes on to their caller as it
// was raised.
inline bool SucceededOrThrow(const DsnOutcome& outcome) {
    if (outcome.registryError) std::rethrow_exception(outcome.registryError);
    return outcome.Succeeded();
}

}  // namespace AccessDSNCodeUnit
