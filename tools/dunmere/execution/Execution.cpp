#include "execution/Execution.h"

#include "dryrun/DryRunServices.h"
#include "dryrun/DryRunPrediction.h"
#include "commands/DsnTarget.h"
#include "execution/OdbcKeys.h"
#include "output/Reports.h"
#include "execution/SelectedKeysInstaller.h"
#include "output/StreamMessages.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/Binding.h>

#include <exception>
#include <optional>

namespace dunmere::cli {

using namespace AccessDSNCreateUnit;
namespace dsn = AccessDSNCodeUnit;

namespace {

// "add user DSN" and so on, for the lines that say what happened.
std::string Request(TDSNExecuteAction action) {
    switch (action) {
        case ADD_DSN:
            return "add user DSN";
        case CONFIG_DSN:
            return "configure user DSN";
        case REMOVE_DSN:
            return "remove user DSN";
        case ADD_SYS_DSN:
            return "add system DSN";
        case CONFIG_SYS_DSN:
            return "configure system DSN";
        case REMOVE_SYS_DSN:
            return "remove system DSN";
        case REMOVE_DEFAULT_DSN:
            return "remove the default data source";
    }
    return "execute the action of DSN";
}

std::string Done(TDSNExecuteAction action) {
    switch (action) {
        case ADD_DSN:
            return "added user DSN";
        case CONFIG_DSN:
            return "configured user DSN";
        case REMOVE_DSN:
            return "removed user DSN";
        case ADD_SYS_DSN:
            return "added system DSN";
        case CONFIG_SYS_DSN:
            return "configured system DSN";
        case REMOVE_SYS_DSN:
            return "removed system DSN";
        case REMOVE_DEFAULT_DSN:
            return "removed the default data source";
    }
    return "executed DSN";
}

#ifdef _WIN32
constexpr const char* kDriverKind = "32-bit ";
#else
constexpr const char* kDriverKind = "";
#endif

#ifdef _WIN32
// The component always addresses the Access driver (its database type is fixed).
std::string DriverOf(const TAccessDSNCreator& /*creator*/) {
    std::string fileType;
    return dsn::GetDSNTypeString(GetDSNDatabaseFromEnumType(DB_ACCESS), fileType);
}
#endif

// The driver library the registration names; empty where there is none. Only for advice: a
// registry that cannot be read now leaves the installer's own words alone.
std::string RegisteredDriverPath(const std::string& driver) {
    try {
        return ReadRegistryValue(platform::RootKey::LocalMachine, DriverKey(driver), "Driver")
            .value_or(std::string());
    } catch (const std::exception&) {
        return "?";
    }
}

// Why the DSN services sent nothing: a name they refuse (checked before this) or a driver
// path that its field would cut.
std::string WhyNoRequest(const dsn::DsnOutcome& outcome, const platform::IInstallerStore& store) {
    if (outcome.withheld != dsn::Withheld::DriverPath || !outcome.registration)
        return "no request was sent";
    const std::string& driver = outcome.driver;
    constexpr std::size_t kCapacity = decltype(dsn::TODBCDriverInfo::Driver)::capacity;
    return "the registered Driver path of the " + std::string(kDriverKind) + "driver '" + driver +
           "' in " + StorePlace(store, platform::RootKey::LocalMachine, DriverKey(driver)) +
           " is " + std::to_string(outcome.registration->driverPath.size()) +
           " characters long, more than the " + std::to_string(kCapacity) +
           " a DSN's Driver can hold; no request was sent";
}

// A system DSN lives under the machine's root (on Windows) or in root's file (with unixODBC),
// which only an elevated program may change: the likeliest reason when such a request fails.
void SayWhatSystemDsnsNeed(TDSNExecuteAction action, const std::string& head, Io& io) {
    const int32_t request = GetDSNActionFromEnumType(action);
    if (!dsn::IsSystemRequest(request)) return;
#ifdef _WIN32
    if (!io.services.rights.MayChangeTheMachine())
        io.err << head
               << "system DSNs are changed only from an elevated prompt (Run as administrator)\n";
#else
    // unixODBC's system file is root's: the likeliest reason is that this user may not write it.
    if (const std::string fault = DsnFileWriteFault(io.services.store, request); !fault.empty())
        io.err << head << fault << '\n';
#endif
}

// The installer refused: its own messages, then where the driver's registration was looked
// for, since the installer knows a driver only by it.
void SayWhyTheInstallerRefused(const dsn::DsnOutcome& outcome, const std::string& head, Io& io) {
    for (const platform::InstallerError& error : outcome.installerErrors)
        io.err << head << "installer error " << error.code << ": " << OneLine(error.message)
               << '\n';
    const std::string& driver = outcome.driver;
    // A remove reads no registration: the path is looked up for the advice alone.
    const bool missed = outcome.registration && outcome.registration->keyMissed;
    const std::string path =
        outcome.registration ? outcome.registration->driverPath : RegisteredDriverPath(driver);
    if (!missed && path.empty())
        io.err << head << "the " << kDriverKind << "driver '" << driver
               << "' is not registered (its key holds no Driver): " << kHowToRegister << '\n';
    if (missed) {
        const std::string& failure = outcome.registration->keyFailure;
        const std::string entry =
            StoreEntry(io.services.store, platform::RootKey::LocalMachine, DriverKey(driver));
        io.err << head << "the " << kDriverKind << "driver '" << driver << "' "
               << (failure.empty()
                       ? "is not registered (there is no " + entry + "): " + kHowToRegister
                       : "could not be read: its " + entry + " could not be opened (" +
                             OneLine(failure) + ")")
               << '\n';
    }
}

}  // namespace

bool ExecuteForReal(TAccessDSNCreator& creator, const std::string& where, Io& io, bool replaces,
                    const std::vector<std::string>* selectedKeys,
                    const std::function<bool()>& changed) {
    const std::string head = "dunmere: " + (where.empty() ? std::string() : where + ": ");
    // The default data source is the driver's own: the name the component holds is not it.
    const std::string named = creator.GetAction() == REMOVE_DEFAULT_DSN
                                  ? std::string()
                                  : " '" + OneLine(creator.GetDSNNameOrAlias()) + "'";
    const std::string subject = Request(creator.GetAction()) + named;

#ifdef _WIN32
    // A Windows setup may answer a request for a DSN that is not there, or is another
    // driver's, in its own way: nothing is sent for one, nor an add over another driver's.
    if (const int32_t request = GetDSNActionFromEnumType(creator.GetAction());
        request != 0 && request != dsn::ODBC_REMOVE_DEFAULT_DSN) {
        const std::string fault =
            TargetDsnFault(request, DriverOf(creator), creator.GetDSNNameOrAlias());
        if (!fault.empty()) {
            io.err << head << "could not " << subject << ": " << fault << '\n';
            return false;
        }
    }
#endif
    // The component's notices go to the error stream, one line each, as the command's own.
    StreamMessages messages(io.err);
    const platform::Services& bound = platform::Current();
    std::optional<SelectedKeysInstaller> selected;
    if (selectedKeys) selected.emplace(*bound.installer, *selectedKeys);
    const dsn::DsnOutcome outcome = creator.ExecuteWith(
        {selected ? *selected : *bound.installer, *bound.registry, *bound.application, messages});

    if (outcome.registryError) {
        // Before the installer was called nothing was sent; after it, the DSN is there and only
        // its workgroup file is missing.
        if (!outcome.Sent())
            io.err << head << "could not " << subject
                   << ": no request was sent to the ODBC installer: "
                   << OneLine(outcome.registryFault) << '\n';
        else
            io.err << head << "the ODBC installer did " << subject
                   << ", but its workgroup file was not recorded: "
                   << OneLine(outcome.registryFault) << '\n';
        SayWhatSystemDsnsNeed(creator.GetAction(), head, io);
        return false;
    }
    if (outcome.Succeeded()) {
        std::string done = Done(creator.GetAction());
        if (replaces && done.starts_with("added ")) done.replace(0, 5, "replaced");
        // The store holds the very bytes it held: nothing was added, replaced or removed.
        if (changed && !changed()) done = "unchanged " + done.substr(done.find(' ') + 1);
        io.out << head << done << named << "\n";
        return true;
    }
    if (outcome.answer == std::optional<bool>(true)) {
        // The installer did its part; only the workgroup step can have failed.
        const dsn::WorkgroupOutcome& step = outcome.workgroup;
        const bool denied = step.result == dsn::WorkgroupOutcome::KeyNotOpened;
        io.err << head << "the ODBC installer did " << subject << ", but the DSN's key "
               << PlaceName(step.root, DataSourceKey(creator.GetDSNNameOrAlias()))
               << (denied ? " could not be opened (" + OneLine(step.failure) + ")"
                          : std::string(" was not found"))
               << " to record its workgroup file SystemDB=" << OneLine(creator.GetWorkGroupFile())
               << '\n';
        if (denied) SayWhatSystemDsnsNeed(creator.GetAction(), head, io);
        return false;
    }
    if (outcome.Sent()) {
        SayWhyTheInstallerRefused(outcome, head, io);
        io.err << head << "the ODBC installer refused to " << subject << '\n';
        SayWhatSystemDsnsNeed(creator.GetAction(), head, io);
        return false;
    }
    io.err << head << "could not " << subject << ": " << WhyNoRequest(outcome, io.services.store)
           << '\n';
    return false;
}

DryRunReport ExecuteDryRun(TAccessDSNCreator& creator, const platform::IInstallerStore& store,
                           RunDsnNames* names, const std::vector<std::string>* selectedKeys,
                           StorePlan* plan) {
    DryRunServices dryRun(creator.GetDSNNameOrAlias(), store, names, plan);
    std::optional<SelectedKeysInstaller> selected;
    if (selectedKeys) selected.emplace(dryRun.installer, *selectedKeys);
    const dsn::DsnOutcome outcome =
        creator.ExecuteWith(dryRun.Services(selected ? &*selected : nullptr));
    // The registry's error reaches the command as the real run's would.
    if (outcome.registryError) std::rethrow_exception(outcome.registryError);
    DryRunReport report = dryRun.Report(outcome.Succeeded());
    report.component = creator.GetName();
    // The reason the real run would give, so that a dry run does not fail without one.
    if (!report.result && !outcome.Sent()) report.failure = WhyNoRequest(outcome, store);
    return report;
}

}  // namespace dunmere::cli
