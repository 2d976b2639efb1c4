#include "commands/DriverCommand.h"

#include "cli/CliErrors.h"
#include "dryrun/DriverDryRun.h"
#include "output/CapturedStreams.h"
#include "output/OperationReport.h"
#include "output/StreamMessages.h"

#include <AccessDriverRegistration.h>

#include <platform/Binding.h>
#include <platform/DataSources.h>
#include <platform/OdbcNames.h>
#include <platform/InstallerStore.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

namespace dunmere::cli {

namespace {

// A bad path is the caller's error (exit 2), told apart from a registration that fails.
void CheckLibrary(const std::string& path, const char* what) {
    std::error_code ignored;
    if (path.empty())
        throw CliError(std::string("no ") + what + " library is known: give its path (--" + what +
                       ")");
    if (!std::filesystem::path(path).is_absolute() ||
        !std::filesystem::is_regular_file(path, ignored))
        throw CliError(std::string("the ") + what + " library '" + path +
                       "' is not an absolute path to an existing file (--" + what + ")");
}

// The installer reports a driver file it may not write as a general error: say which file
// it is, the system's reason, and how to go on.
std::string WhyNotWritable(const platform::IInstallerStore& store, const char* command) {
    const std::string file = store.DriverFile();
    std::string probe = file;
    if (access(probe.c_str(), F_OK) != 0)
        probe = std::filesystem::path(file).parent_path().string();
    if (access(probe.c_str(), W_OK) == 0) return "";
    const std::string reason = std::strerror(errno);
    return "; " + file + ": " + reason +
           ": the driver file is the system's, run 'sudo dunmere driver " + command + "'";
}

// The DSNs that name the driver: they outlive its registration. A list that cannot be read
// leaves the count out rather than failing a removal that was done.
void SayWhichDsnsStay(Io& io) {
    std::size_t user = 0, system = 0;
    try {
        platform::IDataSourceList& list = *platform::Current().dataSources;
        for (const platform::DataSourceEntry& entry : list.UserDataSources())
            user += platform::SameOdbcName(entry.driver, drivers::access::kAccessDriverName);
        for (const platform::DataSourceEntry& entry : list.SystemDataSources())
            system += platform::SameOdbcName(entry.driver, drivers::access::kAccessDriverName);
    } catch (const std::exception&) {
        return;
    }
    if (user + system == 0) return;
    io.out << "dunmere: " << user + system << (user + system == 1 ? " DSN names" : " DSNs name")
           << " the driver (" << user << " user, " << system
           << " system): they stay, and open again once the driver is registered again\n";
}

// The real runs' own work: the outcome for the report.
std::string InstallDriver(const drivers::access::AccessDriverPaths& chosen, Io& io) {
    std::string error;
    if (!drivers::access::InstallAccessDriver(chosen, error))
        throw CliError(error + WhyNotWritable(io.services.store, "install"), kRefused);
    io.out << "dunmere: registered \"" << drivers::access::kAccessDriverName
           << "\": Driver=" << chosen.driver << ", Setup=" << chosen.setup << '\n';
    return "registered";
}

std::string RemoveDriver(Io& io) {
    using drivers::access::RemoveOutcome;
    std::string error;
    const RemoveOutcome outcome = drivers::access::RemoveAccessDriver(error);
    const std::string head =
        std::string("dunmere: \"") + drivers::access::kAccessDriverName + "\" ";
    switch (outcome) {
        case RemoveOutcome::Failed:
            throw CliError(error + WhyNotWritable(io.services.store, "remove"), kRefused);
        case RemoveOutcome::NotRegistered:
            io.out << head << "was not registered\n";
            return "unchanged";
        case RemoveOutcome::NotOurs:
            io.out << head << "is registered with another setup library than dunmere's: "
                   << "its registration is left as it is\n";
            return "unchanged";
        case RemoveOutcome::CountedDown:
            io.out << head << "is no longer registered by dunmere: its registration stays for the "
                   << "installers that counted it up too, as it was before dunmere's\n";
            return "countedDown";
        case RemoveOutcome::Removed:
            io.out << head << "is no longer registered\n";
            SayWhichDsnsStay(io);
            return "unregistered";
    }
    return "unregistered";
}

// A dry run's status with --detailed-exitcode: 3 where the plan changes the registration.
int DryRunStatus(int status, const drivers::access::RegistrationPlan& plan, bool planned,
                 const DriverReporting& reporting) {
    return reporting.detailedExitCode && status == kSuccess && planned && plan.changes ? 3 : status;
}

// The driver file's bytes, to tell from the file itself whether a command changed it; nothing
// where there is none or it cannot be read.
std::optional<std::string> DriverFileText(const platform::IInstallerStore& store) {
    try {
        return store.FileText(store.DriverFile());
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Runs one driver command with its report: the driver file read before and after, the lines
// kept as the report's messages with --json (standard error's still shown).
int Reported(const std::string& command, const DriverReporting& reporting, Io& io,
             const std::function<std::string(Io&)>& body) {
    const std::optional<std::string> before = DriverFileText(io.services.store);
    std::optional<CapturedStreams> captured;
    if (reporting.json) captured.emplace(io);
    Io& streams = captured ? captured->Streams() : io;
    OperationReport operation;
    operation.command = command;
    operation.driver = drivers::access::kAccessDriverName;
    int status = kSuccess;
    try {
        operation.outcome = body(streams);
    } catch (const CliError& error) {
        if (!captured) throw;
        streams.err << "dunmere " << command << ": " << OneLine(error.what()) << '\n';
        operation.result = false;
        operation.outcome = "failed";
        operation.error = error.what();
        status = error.Status();
    }
    operation.changed = DriverFileText(io.services.store) != before;
    if (operation.result && !operation.changed) operation.outcome = "unchanged";
    CommandReport report;
    if (captured) {
        operation.messages = captured->Lines();
        report.operations.push_back(std::move(operation));
        WriteOperationsJson(io.out, report, false);
    } else {
        report.operations.push_back(std::move(operation));
    }
    return reporting.detailedExitCode ? DetailedStatus(status, report) : status;
}

}  // namespace

int DriverInstallCommand(const DriverPaths& paths, const DriverReporting& reporting, Io& io) {
    drivers::access::AccessDriverPaths chosen = drivers::access::DefaultAccessDriverPaths();
    if (!paths.driver.empty()) chosen.driver = paths.driver;
    if (!paths.setup.empty()) chosen.setup = paths.setup;
    CheckLibrary(chosen.driver, "driver");
    CheckLibrary(chosen.setup, "setup");
    if (reporting.dryRun) {
        std::string error;
        drivers::access::RegistrationPlan plan;
        const bool planned = drivers::access::PlanAccessDriverInstall(chosen, plan, error);
        const int status = WriteDriverDryRun(
            "driver install", plan, planned,
            planned ? error : error + WhyNotWritable(io.services.store, "install"), reporting.json,
            io);
        return DryRunStatus(status, plan, planned, reporting);
    }
    return Reported("driver install", reporting, io,
                    [&](Io& streams) { return InstallDriver(chosen, streams); });
}

int DriverRemoveCommand(const DriverReporting& reporting, Io& io) {
    if (reporting.dryRun) {
        std::string error;
        drivers::access::RegistrationPlan plan;
        const bool planned = drivers::access::PlanAccessDriverRemove(plan, error);
        const int status =
            WriteDriverDryRun("driver remove", plan, planned,
                              planned ? error : error + WhyNotWritable(io.services.store, "remove"),
                              reporting.json, io);
        return DryRunStatus(status, plan, planned, reporting);
    }
    return Reported("driver remove", reporting, io,
                    [](Io& streams) { return RemoveDriver(streams); });
}

}  // namespace dunmere::cli
