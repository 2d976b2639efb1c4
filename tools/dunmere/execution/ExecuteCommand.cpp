#include "commands/Commands.h"

#include "cli/CliErrors.h"
#include "cli/DsnCommandLine.h"
#include "commands/DsnCommands.h"
#include "dryrun/StorePlan.h"
#include "execution/Execution.h"
#include "execution/Operation.h"
#include "output/Output.h"
#include "execution/Preconditions.h"
#include "commands/StoredAttributes.h"
#include "output/StreamMessages.h"

#include <platform/Registry.h>
#include <platform/TextEncoding.h>

#include <filesystem>
#include <istream>
#include <optional>

namespace dunmere::cli {

namespace {

using namespace AccessDSNCreateUnit;

bool IsSystemAction(TDSNExecuteAction action) {
    return action == ADD_SYS_DSN || action == CONFIG_SYS_DSN || action == REMOVE_SYS_DSN;
}

platform::DsnScope ScopeOf(TDSNExecuteAction action) {
    return IsSystemAction(action) ? platform::DsnScope::System : platform::DsnScope::User;
}

// A DSN may well be made before its database: the request goes ahead, but the user learns
// now why the DSN will not open yet.
void WarnOfMissingDatabase(const TAccessDSNCreator& creator, Io& io) {
    if (!IsAddAction(creator.GetAction()) && !IsConfigureAction(creator.GetAction())) return;
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::status(platform::AnsiToPath(creator.GetDatabaseFile()), error);
    if (std::filesystem::is_directory(status))
        io.err << "dunmere: warning: the database file '" << ShownLine(creator.GetDatabaseFile())
               << "' is a folder: the DSN will not open until it names a database file\n";
    else if (!std::filesystem::exists(status))
        io.err << "dunmere: warning: the database file '" << ShownLine(creator.GetDatabaseFile())
               << "' does not exist: the DSN will not open until it does\n";
}

// The folder part of a path, with its separator, as the component derives a working
// directory from its database file.
std::string FolderOf(const std::string& path) {
    // Character by character: under code page 932 a trail byte may be "\\".
    const std::size_t at = platform::FindLastCharacterOf(path,
#ifdef _WIN32
                                                         "\\:"
#else
                                                         "/"
#endif
    );
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// config without --reset: the component starts from the DSN as it is stored, so that only
// the options given change, and the request names only their keys. A DSN that does not
// exist is an error (exit 1) here already.
// Returns whether the working directory follows a new database, and so is sent too.
bool StartFromStoredDsn(TAccessDSNCreator& creator, const CreatorOptions& options,
                        TDSNExecuteAction action, Io& io) {
    const std::vector<platform::DsnAttribute> attributes =
        ReadDsn(options.NameOf(), ScopeOf(action));
    // The constructor's own description and user name are no part of a DSN that has none.
    creator.SetDSNUserDescription("");
    creator.SetUserID("");
    std::vector<std::string> warnings;
    ApplyStoredAttributes(creator, attributes, warnings);
    for (const platform::DsnAttribute& attribute : attributes)
        // A stored password goes back unchanged; it is never shown.
        if (IsPasswordKey(attribute.key)) creator.Password = attribute.value;
    if (std::string disagreement = DatabaseDisagreement(attributes); !disagreement.empty())
        warnings.push_back(disagreement +
                           (options.DatabaseGiven()
                                ? ": --database sets both"
                                : ": neither is changed unless --database is given"));
    for (const std::string& warning : warnings)
        io.err << "dunmere config: warning: " << warning << '\n';
    // The workgroup step writes SystemDB only where --workgroup names one: the stored one is
    // left where it is, and a change another command makes meanwhile stays.
    if (!options.WorkgroupGiven()) creator.SetWorkGroupFile("");
    // A working directory that followed the old database follows a new one.
    if (options.DatabaseGiven() && !options.DirGiven() &&
        creator.GetWorkingDir() == FolderOf(creator.GetDatabaseFile())) {
        creator.SetWorkingDir("");
        return true;
    }
    return false;
}

const char* CommandWord(TDSNExecuteAction action) {
    return IsAddAction(action) ? "add" : IsConfigureAction(action) ? "config" : "remove";
}

// remove --if-exists of a DSN that is not there: nothing to do, and that is success. A dry run
// says it in its own words; its JSON holds no request. The report's operation is unchanged.
int LeaveAbsentDsn(const TAccessDSNCreator& creator, const std::string& absence,
                   const ExecuteSettings& settings, Io& io, CommandReport& report) {
    const std::string subject = settings.action == REMOVE_DEFAULT_DSN
                                    ? std::string("default data source")
                                    : ScopeName(ScopeOf(settings.action)) + " DSN '" +
                                          OneLine(creator.GetDSNNameOrAlias()) + "'";
    const std::string the = settings.action == REMOVE_DEFAULT_DSN ? "the " : "";
    const std::string line =
        settings.dryRun ? "dunmere: would leave " + the + subject + " unchanged (" + absence + ")"
                        : "dunmere: unchanged " + subject + " (" + absence + ")";
    if (settings.json) {
        OperationReport operation;
        operation.command = CommandWord(settings.action);
        operation.dsn = creator.GetDSNNameOrAlias();
        operation.scope = ScopeOfAction(settings.action);
        operation.outcome = "unchanged";
        operation.messages.push_back(line);
        if (settings.dryRun) {
            operation.dryRun.emplace();
            operation.dryRun->result = true;
            operation.dryRun->messages.push_back(line);
        }
        report.operations.push_back(std::move(operation));
    } else {
        io.out << line << '\n';
    }
    return kSuccess;
}

int Execute(const CreatorOptions& options, const ExecuteSettings& settings, Io& io,
            CommandReport& report) {
    if (options.PasswordGiven())
        throw CliError(
            "--password is not taken: a command line is seen by every user of the "
            "machine: use --password-stdin, which reads it from standard input");
    if (settings.action != REMOVE_DEFAULT_DSN && !options.NameGiven())
        throw CliError("--name is required: the data source to act on");
    // No DSN has an empty name: it is bad input for every action, not a DSN that is missing.
    if (settings.action != REMOVE_DEFAULT_DSN && options.NameOf().empty())
        throw CliError("the DSN name must not be empty (--name)");
    TAccessDSNCreator creator(nullptr);
    creator.SetAction(settings.action);
    const bool fromStore = IsConfigureAction(settings.action) && !settings.reset;
    std::optional<std::vector<std::string>> selectedKeys;
    try {
        if (fromStore) {
            selectedKeys = options.NamedKeys();
            if (StartFromStoredDsn(creator, options, settings.action, io))
                selectedKeys->push_back("DefaultDir");
            if (settings.passwordStdin) selectedKeys->push_back("PWD");
        } else if (settings.action != REMOVE_DEFAULT_DSN && !IsAddAction(settings.action) &&
                   !settings.ifExists) {
            RefuseIfOnlyInOtherScope(options.NameOf(), ScopeOf(settings.action));
        }
    } catch (const CliError& error) {
        // The real run stops here with this reason: so does the dry run, in its own words
        // and in the form asked for.
        if (!settings.dryRun || error.Status() != kRefused) throw;
        if (settings.json) {
            OperationReport operation;
            operation.command = CommandWord(settings.action);
            operation.dsn = options.NameOf();
            operation.scope = ScopeOfAction(settings.action);
            operation.outcome = "failed";
            operation.result = false;
            operation.error = error.what();
            operation.messages.push_back("would fail: " + OneLine(error.what()));
            operation.dryRun.emplace();
            operation.dryRun->failure = error.what();
            report.operations.push_back(std::move(operation));
        } else
            io.out << "would fail: " << OneLine(error.what()) << '\n';
        return kRefused;
    }
    options.ApplyTo(creator);
    // The default data source is the driver's own: the request names it as the setup does.
    if (settings.action == REMOVE_DEFAULT_DSN) creator.SetDSNNameOrAlias("Default");
    if (settings.passwordStdin) creator.Password = ReadPasswordLine(io.in, io.services.console);
    CheckBeforeExecute(creator, io.services.store, "", fromStore);
    if (settings.ifExists)
        if (std::optional<std::string> absence =
                AbsenceOf(creator.GetDSNNameOrAlias(), ScopeOf(settings.action)))
            return LeaveAbsentDsn(creator, *absence, settings, io, report);
    // A config that leaves the database alone sends none: there is nothing to warn of.
    if (!fromStore || options.DatabaseGiven()) WarnOfMissingDatabase(creator, io);
#ifndef _WIN32
    if (settings.passwordStdin && !creator.Password.empty() && settings.action != REMOVE_DSN &&
        settings.action != REMOVE_SYS_DSN)
        io.err << "dunmere: note: unixODBC's DSN files never store the password: the password "
                  "must be given when connecting\n";
#endif
    // An add over a DSN of that name replaces it, and says so. One whose values cannot be read
    // as text of the code page is there all the same, and the add replaces it whole.
    bool replaces = false;
    if (IsAddAction(settings.action)) {
        try {
            replaces = platform::CurrentDsnAttributes()
                           .Attributes(ScopeOf(settings.action), creator.GetDSNNameOrAlias())
                           .has_value();
        } catch (const platform::ERegistryException&) {
            replaces = true;
        }
    }

    const OperationSettings operation{.command = CommandWord(settings.action),
                                      .where = "",
                                      .replaces = replaces,
                                      .capture = settings.json,
                                      .diff = settings.diff,
                                      .selectedKeys = selectedKeys ? &*selectedKeys : nullptr};
    if (settings.dryRun) {
        std::unique_ptr<StorePlan> plan = StorePlan::ForCurrentStore(io.services.store);
        report.operations.push_back(DryRunOperation(creator, operation, io.services.store, *plan));
        if (!settings.json)
            WriteDryRunText(io.out, {*report.operations.back().dryRun}, false, io.services.store);
        return report.operations.back().result ? kSuccess : kRefused;
    }
    report.operations.push_back(ExecuteOperation(creator, operation, io));
    if (!report.operations.back().result) return kRefused;
    if (!settings.check) return kSuccess;
    std::optional<std::string> password;
    if (settings.passwordStdin) password = creator.Password;
    // The DSN is written by now: a check that fails does not undo that, and must not be read
    // as a refusal (1) or as bad input (2), after which nothing is written.
    int checked = kNotOpened;
    // With --json the JSON document is all that goes to standard output.
    Io checkIo{io.in, settings.json ? io.err : io.out, io.err};
    try {
        checked = CheckCommand(creator.GetDSNNameOrAlias(), ScopeOf(settings.action), false,
                               password, checkIo);
    } catch (const CliError& error) {
        io.err << "dunmere check: " << OneLine(error.what()) << '\n';
    }
    if (checked == kSuccess) return kSuccess;
    io.err << "dunmere: the " << ScopeName(ScopeOf(settings.action)) << " DSN '"
           << OneLine(creator.GetDSNNameOrAlias()) << "' was "
           << (IsAddAction(settings.action) ? "added" : "configured")
           << " and stays as it is, but it does not open\n";
    return kNotOpened;
}

}  // namespace

int ExecuteCommand(const CreatorOptions& options, const ExecuteSettings& settings, Io& io) {
    CommandReport report;
    report.dryRun = settings.dryRun;
    report.diff = settings.diff;
    int status = kSuccess;
    if (!settings.json) {
        status = Execute(options, settings, io, report);
    } else {
        // One document on standard output also when the command stops: its reason is the
        // report's error, and is shown on standard error as without --json.
        try {
            status = Execute(options, settings, io, report);
        } catch (const CliError& error) {
            io.err << "dunmere " << CommandWord(settings.action) << ": " << OneLine(error.what())
                   << '\n';
            report.error = error.what();
            status = error.Status();
        } catch (const std::exception& error) {
            io.err << "dunmere " << CommandWord(settings.action) << ": " << OneLine(error.what())
                   << '\n';
            report.error = error.what();
            status = kRefused;
        }
        WriteOperationsJson(io.out, report, false);
    }
    return settings.detailedExitCode ? DetailedStatus(status, report) : status;
}

}  // namespace dunmere::cli
