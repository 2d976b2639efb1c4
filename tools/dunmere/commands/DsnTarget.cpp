#include "commands/DsnTarget.h"

#include "execution/OdbcKeys.h"
#include "commands/RunDsnNames.h"
#include "output/StreamMessages.h"

#include <dsn/RequestCodes.h>
#include <platform/DsnOwnership.h>

#include <algorithm>

namespace dunmere::cli {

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
    namespace codes = AccessDSNCodeUnit;
    const bool add = codes::IsAddRequest(request);
    const bool configure = codes::IsConfigureRequest(request);
    if (!add && !configure && !codes::IsRemoveRequest(request)) return {};
    // unixODBC hands the system requests on as the user ones in system mode; the default data
    // source is a user one.
    const bool system = codes::IsSystemRequest(request);
    const platform::RootKey root =
        system ? platform::RootKey::LocalMachine : platform::RootKey::CurrentUser;
    const std::string missing = "there is no " + std::string(system ? "system" : "user") +
                                " DSN '" + OneLine(dsn) + "' to " +
                                (configure ? "configure" : "remove");
    // An add makes a DSN that is not there; over one that is, it replaces it only where it is
    // the driver's, as a configure or a remove changes it only then.
    const std::string absent = add ? std::string() : missing;
    // An earlier component of the form made it, or removed it.
    if (names != nullptr && names->AddedByThisRun(system, dsn)) return {};
    if (names != nullptr && !names->Has(system, dsn)) return absent;
    std::optional<std::string> owner = ReadRegistryValue(root, DataSourceKey(dsn), "Driver");
    if (!owner) return absent;
    const std::optional<std::string> other = platform::OtherDriverOf(owner, driver, [&] {
        return ReadRegistryValue(platform::RootKey::LocalMachine, DriverKey(driver), "Driver")
            .value_or(std::string());
    });
    if (!other) return {};
    return platform::ForeignDsnFault(OneLine(dsn), ShownLine(*other), driver);
}

}  // namespace dunmere::cli
