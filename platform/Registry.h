#pragma once
// The registry accessor the DSN services use, shaped after the host's TRegistry:
// one accessor holds at most one open key below a selected root.

#include <platform/OsError.h>

#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

enum class RootKey { CurrentUser, LocalMachine };

// Raised by a registry backend when the store refuses an operation. The DSN services release
// every handle and stop there: their outcome keeps it (dsn/DsnOutcome.h), and their bool
// functions throw it on to their caller. code() is the system's error where a call failed
// (the errno of unixODBC's file, the Win32 error of the registry), empty where the backend
// itself refused.
class ERegistryException : public OsError {
public:
    explicit ERegistryException(const std::string& message, std::error_code code = {})
        : OsError(message, code) {}
};

class TRegistry {
public:
    virtual ~TRegistry() = default;  // release: closes any key still open

    virtual void SetLazyWrite(bool lazy) = 0;
    virtual void SetRootKey(RootKey root) = 0;
    // Paths beginning with "\" are taken from the root key.
    virtual bool OpenKeyReadOnly(const std::string& path) = 0;
    virtual bool OpenKey(const std::string& path, bool canCreate) = 0;
    // A missing value, or a read while no key is open, gives empty text.
    virtual std::string ReadString(const std::string& name) = 0;
    virtual void WriteString(const std::string& name, const std::string& value) = 0;
    virtual void CloseKey() = 0;
    // The names of the open key's values, in the store's order (none while no key is open),
    // as the host's GetValueNames lists them. A backend that cannot list them gives none.
    virtual std::vector<std::string> GetValueNames() { return {}; }

    // Why the last OpenKey or OpenKeyReadOnly that gave false did not open its key, in the
    // store's own words ("Access is denied (5)"); empty when the key is simply not there, and
    // after an open that succeeded. For messages only: the result of the open stays the rule.
    virtual std::string OpenFailure() const { return {}; }
};

class IRegistryFactory {
public:
    virtual ~IRegistryFactory() = default;
    // A fresh accessor with no key open.
    virtual std::unique_ptr<TRegistry> Create() = 0;
};

}  // namespace platform
