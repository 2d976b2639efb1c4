#include "Execution.h"

#include "DryRunPlatform.h"
#include "DryRunPrediction.h"
#include "DsnTarget.h"
#include "OdbcKeys.h"
#include "ReportingInstaller.h"
#include "ReportingRegistry.h"
#include "Reports.h"
#include "SelectedKeysInstaller.h"
#include "StreamMessages.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/Binding.h>
#ifdef _WIN32
#include <platform/win32/ProcessToken.h>
#endif

#include <exception>
#include <optional>

namespace dunmere::cli {

using namespace AccessDSNCreateUnit;

namespace {

// "add user DSN" and so on, for the lines that say what happened.
std::string Request(TDSNExecuteAction action) {
    switch (action) {
        case ADD_DSN: return "add user DSN";
        case CONFIG_DSN: return "configure user DSN";
        case REMOVE_DSN: return "remove user DSN";
        case ADD_SYS_DSN: return "add system DSN";
        case CONFIG_SYS_DSN: return "configure system DSN";
        case REMOVE_SYS_DSN: return "remove system DSN";
        case REMOVE_DEFAULT_DSN: return "remove the default data source";
    }
    return "execute the action of DSN";
}

std::string Done(TDSNExecuteAction action) {
    switch (action) {
        case ADD_DSN: return "added user DSN";
        case CONFIG_DSN: return "configured user DSN";
        case REMOVE_DSN: return "removed user DSN";
        case ADD_SYS_DSN: return "added system DSN";
        case CONFIG_SYS_DSN: return "configured system DSN";
        case REMOVE_SYS_DSN: return "removed system DSN";
        case REMOVE_DEFAULT_DSN: return "removed the default data source";
    }
    return "executed DSN";
}

#ifdef _WIN32
constexpr const char* kDriverKind = "32-bit ";
#else
constexpr const char* kDriverKind = "";
#endif

// The component always addresses the Access driver (its database type is fixed).
std::string DriverOf(const TAccessDSNCreator& /*creator*/) {
    std::string fileType;
    return AccessDSNCodeUnit::GetDSNTypeString(GetDSNDatabaseFromEnumType(DB_ACCESS), fileType);
}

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

// The DSN services send nothing for a name they refuse (checked before this) and for a driver
// path that its field would cut: find out which.
std::string WhyNoRequest(const TAccessDSNCreator& creator) {
    const std::string driver = DriverOf(creator);
    const std::string path =
        ReadRegistryValue(platform::RootKey::LocalMachine, DriverKey(driver), "Driver").value_or(std::string());
    constexpr std::size_t kCapacity =
        decltype(AccessDSNCodeUnit::TODBCDriverInfo::Driver)::capacity;
    if (path.size() > kCapacity)
        return "the registered Driver path of the " + std::string(kDriverKind) + "driver '" +
               driver + "' in " + StorePlace(platform::RootKey::LocalMachine, DriverKey(driver)) +
               " is " + std::to_string(path.size()) + " characters long, more than the " +
               std::to_string(kCapacity) + " a DSN's Driver can hold; no request was sent";
    return "no request was sent";
}

// A system DSN lives under the machine's root (on Windows) or in root's file (with unixODBC),
// which only an elevated program may change: the likeliest reason when such a request fails.
void SayWhatSystemDsnsNeed(TDSNExecuteAction action, const std::string& head, Io& io) {
#ifdef _WIN32
    if (action == ADD_SYS_DSN || action == CONFIG_SYS_DSN || action == REMOVE_SYS_DSN) {
        if (!platform::win32::IsElevated())
            io.err
                << head
                << "system DSNs are changed only from an elevated prompt (Run as administrator)\n";
    }
#else
    // unixODBC's system file is root's: the likeliest reason is that this user may not write it.
    const int32_t request = action == ADD_SYS_DSN      ? 4
                            : action == CONFIG_SYS_DSN ? 5
                            : action == REMOVE_SYS_DSN ? 6
                                                       : 0;
    if (request == 0) return;
    if (const std::string fault = DsnFileWriteFault(request); !fault.empty())
        io.err << head << fault << '\n';
#endif
}

#ifdef _WIN32
// The request code an add, configure or remove action sends; 0 for the default data source.
int32_t ChangeRequest(TDSNExecuteAction action) {
    switch (action) {
        case ADD_DSN:
            return 1;
        case ADD_SYS_DSN:
            return 4;
        case CONFIG_DSN: return 2;
        case REMOVE_DSN: return 3;
        case CONFIG_SYS_DSN: return 5;
        case REMOVE_SYS_DSN: return 6;
        default: return 0;
    }
}
#endif

}  // namespace

bool ExecuteForReal(TAccessDSNCreator& creator, const std::string& where, Io& io, bool replaces,
                    const std::vector<std::string>* selectedKeys) {
    const std::string head = "dunmere: " + (where.empty() ? std::string() : where + ": ");
    // The default data source is the driver's own: the name the component holds is not it.
    const std::string named = creator.GetAction() == REMOVE_DEFAULT_DSN
                                  ? std::string()
                                  : " '" + OneLine(creator.GetDSNNameOrAlias()) + "'";
    const std::string subject = Request(creator.GetAction()) + named;

#ifdef _WIN32
    // A Windows setup may answer a request for a DSN that is not there, or is another
    // driver's, in its own way: nothing is sent for one, nor an add over another driver's.
    if (const int32_t request = ChangeRequest(creator.GetAction()); request != 0) {
        const std::string fault = TargetDsnFault(request, DriverOf(creator), creator.GetDSNNameOrAlias());
        if (!fault.empty()) {
            io.err << head << "could not " << subject << ": " << fault << '\n';
            return false;
        }
    }
#endif
    std::optional<SelectedKeysInstaller> selected;
    if (selectedKeys) selected.emplace(*platform::Current().installer, *selectedKeys);
    ReportingInstaller installer(selected ? *selected : *platform::Current().installer);
    ReportingRegistry registry(*platform::Current().registry);
    bool succeeded = false;
    try {
        platform::ScopedOverride report(platform::Services{&installer, &registry});
        succeeded = creator.Execute();
    } catch (const platform::ERegistryException& error) {
        // Before the installer was called nothing was sent; after it, the DSN is there and only
        // its workgroup file is missing.
        if (!installer.LastAnswer())
            io.err << head << "could not " << subject
                   << ": no request was sent to the ODBC installer: " << OneLine(error.what())
                   << '\n';
        else
            io.err << head << "the ODBC installer did " << subject
                   << ", but its workgroup file was not recorded: " << OneLine(error.what())
                   << '\n';
        SayWhatSystemDsnsNeed(creator.GetAction(), head, io);
        return false;
    }
    if (succeeded) {
        std::string done = Done(creator.GetAction());
        if (replaces && done.starts_with("added ")) done.replace(0, 5, "replaced");
        io.out << head << done << named << "\n";
        return true;
    }
    if (installer.LastAnswer() == std::optional<bool>(true)) {
        // The installer did its part; only the workgroup step can have failed.
        const bool system =
            creator.GetAction() == ADD_SYS_DSN || creator.GetAction() == CONFIG_SYS_DSN;
        const platform::RootKey root =
            system ? platform::RootKey::LocalMachine : platform::RootKey::CurrentUser;
        const std::string key = DataSourceKey(creator.GetDSNNameOrAlias());
        const MissedKey* missed = registry.Missed(key);
        io.err << head << "the ODBC installer did " << subject << ", but the DSN's key "
               << PlaceName(root, key)
               << (missed && !missed->failure.empty()
                       ? " could not be opened (" + OneLine(missed->failure) + ")"
                       : std::string(" was not found"))
               << " to record its workgroup file SystemDB=" << OneLine(creator.GetWorkGroupFile())
               << '\n';
        if (missed && !missed->failure.empty())
            SayWhatSystemDsnsNeed(creator.GetAction(), head, io);
        return false;
    }
    if (installer.LastAnswer()) {
        for (const platform::InstallerError& error : installer.InstallerErrors())
            io.err << head << "installer error " << error.code << ": " << OneLine(error.message)
                   << '\n';
        // The installer knows a driver only by its registration: say where it was looked for.
        const std::string driver = DriverOf(creator);
        const MissedKey* missed = registry.Missed(DriverKey(driver));
        if (!missed && RegisteredDriverPath(driver).empty())
            io.err << head << "the " << kDriverKind << "driver '" << driver
                   << "' is not registered (its key holds no Driver): " << kHowToRegister << '\n';
        if (missed)
            io.err << head << "the " << kDriverKind << "driver '" << driver << "' "
                   << (missed->failure.empty()
                           ? "is not registered (there is no " +
                                 StoreEntry(missed->root, missed->path) + "): " + kHowToRegister
                           : "could not be read: its " + StoreEntry(missed->root, missed->path) +
                                 " could not be opened (" + OneLine(missed->failure) + ")")
                   << '\n';
        io.err << head << "the ODBC installer refused to " << subject << '\n';
        SayWhatSystemDsnsNeed(creator.GetAction(), head, io);
        return false;
    }
    io.err << head << "could not " << subject << ": " << WhyNoRequest(creator) << '\n';
    return false;
}

DryRunReport ExecuteDryRun(TAccessDSNCreator& creator, RunDsnNames* names,
                           const std::vector<std::string>* selectedKeys) {
    DryRunScope scope(creator.GetDSNNameOrAlias(), names);
    std::optional<SelectedKeysInstaller> selected;
    std::optional<platform::ScopedOverride> select;
    if (selectedKeys) {
        selected.emplace(*platform::Current().installer, *selectedKeys);
        select.emplace(platform::Services{&*selected});
    }
    const bool result = creator.Execute();
    DryRunReport report = scope.Report(result);
    report.component = creator.GetName();
    // The reason the real run would give, so that a dry run does not fail without one.
    if (!result && report.requests.empty()) report.failure = WhyNoRequest(creator);
    return report;
}

}  // namespace dunmere::cli
