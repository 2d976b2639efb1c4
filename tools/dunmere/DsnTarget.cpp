#include "DsnTarget.h"

#include "OdbcKeys.h"
#include "RunDsnNames.h"
#include "StreamMessages.h"

#include <algorithm>

namespace dunmere::cli {

namespace {

bool SameLibrary(const std::string& a, const std::string& b) {
#ifdef _WIN32
    return SameOdbcName(a, b);  // paths, which Windows compares without regard to case
#else
    return a == b;
#endif
}

}  // namespace

std::string DsnOfAttributes(const std::string& attributes) {
    for (std::size_t start = 0; start < attributes.size();) {
        std::size_t end = std::min(attributes.find('\0', start), attributes.size());
        const std::string pair = attributes.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (equals != std::string::npos && SameOdbcName(pair.substr(0, equals), "DSN"))
            return pair.substr(equals + 1);
        start = end + 1;
    }
    return {};
}

std::string TargetDsnFault(int32_t request, const std::string& driver, const std::string& dsn,
                           RunDsnNames* names) {
    const bool configure = request == 2 || request == 5;
    const bool remove = request == 3 || request == 6 || request == 7;
    if (!configure && !remove) return {};
    // unixODBC hands 4 to 6 on as 1 to 3 in system mode; the default data source is a user one.
    const bool system = request == 5 || request == 6;
    const platform::RootKey root =
        system ? platform::RootKey::LocalMachine : platform::RootKey::CurrentUser;
    const std::string missing = "there is no " + std::string(system ? "system" : "user") + " DSN '" +
                                OneLine(dsn) + "' to " + (configure ? "configure" : "remove");
    // An earlier component of the form made it, or removed it.
    if (names != nullptr && names->AddedByThisRun(system, dsn)) return {};
    if (names != nullptr && !names->Has(system, dsn)) return missing;
    // The DSN's Driver names its driver: by description (unixODBC) or by its library.
    std::optional<std::string> owner = ReadRegistryValue(root, DataSourceKey(dsn), "Driver");
    if (!owner) return missing;
    // A DSN without a Driver is taken to be the driver's, as the setup takes it.
    if (owner->empty() || SameOdbcName(*owner, driver)) return {};
    std::optional<std::string> library =
        ReadRegistryValue(platform::RootKey::LocalMachine, DriverKey(driver), "Driver");
    if (library && !library->empty() && SameLibrary(*library, *owner)) return {};
    return "the DSN '" + OneLine(dsn) + "' belongs to the driver \"" + ShownLine(*owner) +
           "\", not to \"" + driver + "\": it is left as it is";
}

}  // namespace dunmere::cli
