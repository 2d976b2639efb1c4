#include "dryrun/DryRunPrediction.h"

#include "commands/DsnTarget.h"
#include "execution/OdbcKeys.h"
#include "output/Reports.h"
#include "output/StreamMessages.h"

#include <dsn/RequestCodes.h>
#include <platform/Binding.h>

#ifndef _WIN32
#include <DsnRequest.h>

#include <unistd.h>
#endif

#include <cerrno>
#include <memory>
#include <optional>

namespace dunmere::cli {

namespace {

// The installer finds a driver's setup through its registration; unixODBC needs its Setup.
// A key that is there but may not be read is told apart from one that is not there, as the
// real run tells them apart.
std::string RegistrationFault(const std::string& driver) {
    std::unique_ptr<platform::TRegistry> registry = platform::Current().registry->Create();
    registry->SetRootKey(platform::RootKey::LocalMachine);
    std::string library;
    if (registry->OpenKeyReadOnly(DriverKey(driver))) {
        library = registry->ReadString("Driver");
        registry->CloseKey();
    } else if (const std::string failure = registry->OpenFailure(); !failure.empty()) {
        return "the driver '" + OneLine(driver) + "' could not be read: its key " +
               PlaceName(platform::RootKey::LocalMachine, DriverKey(driver)) +
               " could not be opened (" + OneLine(failure) + ")";
    }
    if (library.empty())
        return "the driver '" + OneLine(driver) + "' is not registered: " + kHowToRegister;
#ifndef _WIN32
    std::optional<std::string> setup =
        ReadRegistryValue(platform::RootKey::LocalMachine, DriverKey(driver), "Setup");
    if (!setup || setup->empty())
        return "the driver '" + OneLine(driver) +
               "' has no Setup library in its registration, so unixODBC cannot add or change "
               "its DSNs: " +
               kHowToRegister;
#endif
    return {};
}

#ifndef _WIN32
// The setup library's own answer to a request it would be given: its request rules, then
// whether the DSN it changes or removes is there and is the driver's.
std::string SetupLibraryFault(const platform::IInstallerStore& store, int32_t request,
                              const std::string& driver, const std::string& attributes,
                              RunDsnNames* names) {
    namespace access = drivers::access;
    // unixODBC hands 4 to 6 on as 1 to 3 in system mode; the rules are the same.
    access::DsnRequest parsed;
    access::RequestError error;
    if (!access::ReadDsnRequest(static_cast<unsigned>(request), driver.c_str(), attributes.c_str(),
                                parsed, error))
        return "installer error " + std::to_string(error.code) +
               ": Access driver setup: " + error.message;
    if (std::string fault = TargetDsnFault(request, driver, parsed.dsn, names); !fault.empty())
        return fault;
    return DsnFileWriteFault(store, request);
}
#endif

}  // namespace

#ifndef _WIN32
namespace {

// The command's installer names each request's scope for the setup library, and a request
// that ODBCSEARCH would move elsewhere is refused before this: the request's own file.
std::string DsnFileOf(const platform::IInstallerStore& store, int32_t request) {
    return store.DsnFile(AccessDSNCodeUnit::IsSystemRequest(request));
}

}  // namespace

std::string DsnFileInPlaceNote(const platform::IInstallerStore& store, int32_t request) {
    const std::string file = DsnFileOf(store, request);
    const platform::StoreWritePlan plan = store.PlanWrite(file);
    if (plan.route != platform::StoreWritePlan::InPlace) return {};
    return file + " in place: " + plan.why;
}

std::string DsnFileWriteFault(const platform::IInstallerStore& store, int32_t request) {
    const bool system = AccessDSNCodeUnit::IsSystemRequest(request);
    const platform::StoreWritePlan plan = store.PlanWrite(DsnFileOf(store, request));
    if (plan.route != platform::StoreWritePlan::Refused) return {};
    std::string fault = plan.why;
    if (system && ::geteuid() != 0 && (plan.error == EACCES || plan.error == EPERM))
        fault += std::string("; system DSNs are changed as root: run 'sudo dunmere ") +
                 (AccessDSNCodeUnit::IsAddRequest(request)         ? "add"
                  : AccessDSNCodeUnit::IsConfigureRequest(request) ? "config"
                                                                   : "remove") +
                 " --system ...'";
    return fault;
}
#endif

std::string PredictRefusal([[maybe_unused]] const platform::IInstallerStore& store, int32_t request,
                           const std::string& driver, const std::string& attributes,
                           RunDsnNames* names) {
    if (std::string fault = RegistrationFault(driver); !fault.empty()) return fault;
#ifndef _WIN32
    return SetupLibraryFault(store, request, driver, attributes, names);
#else
    // The real run asks the same before it sends a configure or remove request. The default
    // data source is the installer's own business, not the driver's.
    if (request == AccessDSNCodeUnit::ODBC_REMOVE_DEFAULT_DSN) return {};
    return TargetDsnFault(request, driver, DsnOfAttributes(attributes), names);
#endif
}

}  // namespace dunmere::cli
