#include "Commands.h"

#include "CliErrors.h"
#include "DsnCommandLine.h"
#include "DsnCommands.h"
#include "Execution.h"
#include "Output.h"
#include "Preconditions.h"
#include "StoredAttributes.h"
#include "StreamMessages.h"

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
    if (std::filesystem::exists(creator.GetDatabaseFile(), error)) return;
    io.err << "dunmere: warning: the database file '" << ShownLine(creator.GetDatabaseFile())
           << "' does not exist: the DSN will not open until it does\n";
}

// The folder part of a path, with its separator, as the component derives a working
// directory from its database file.
std::string FolderOf(const std::string& path) {
    const std::size_t at = path.find_last_of(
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
    for (const std::string& warning : warnings) io.err << "dunmere config: warning: " << warning << '\n';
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

}  // namespace

int ExecuteCommand(const CreatorOptions& options, const ExecuteSettings& settings, Io& io) {
    if (options.PasswordGiven())
        throw CliError("--password is not taken: a command line is seen by every user of the "
                       "machine: use --password-stdin, which reads it from standard input");
    if (settings.action != REMOVE_DEFAULT_DSN && !options.NameGiven())
        throw CliError("--name is required: the data source to act on");
    TAccessDSNCreator creator(nullptr);
    creator.SetAction(settings.action);
    const bool fromStore = IsConfigureAction(settings.action) && !settings.reset;
    std::optional<std::vector<std::string>> selectedKeys;
    if (fromStore) {
        try {
            selectedKeys = options.NamedKeys();
            if (StartFromStoredDsn(creator, options, settings.action, io))
                selectedKeys->push_back("DefaultDir");
            if (settings.passwordStdin) selectedKeys->push_back("PWD");
        } catch (const CliError& error) {
            // The real run stops here with this reason: so does the dry run, in its own words.
            if (!settings.dryRun || error.Status() != kRefused) throw;
            io.out << "would fail: " << OneLine(error.what()) << '\n';
            return kRefused;
        }
    }
    options.ApplyTo(creator);
    // The default data source is the driver's own: the request names it as the setup does.
    if (settings.action == REMOVE_DEFAULT_DSN) creator.SetDSNNameOrAlias("Default");
    if (settings.passwordStdin) creator.Password = ReadPasswordLine(io.in);
    CheckBeforeExecute(creator, "", fromStore);
    // A config that leaves the database alone sends none: there is nothing to warn of.
    if (!fromStore || options.DatabaseGiven()) WarnOfMissingDatabase(creator, io);
#ifndef _WIN32
    if (settings.passwordStdin && !creator.Password.empty() && settings.action != REMOVE_DSN &&
        settings.action != REMOVE_SYS_DSN)
        io.err << "dunmere: note: unixODBC's DSN files never store the password: the password "
                  "must be given when connecting\n";
#endif
    // An add over a DSN of that name replaces it, and says so.
    const bool replaces = IsAddAction(settings.action) &&
                          platform::CurrentDsnAttributes()
                              .Attributes(ScopeOf(settings.action), creator.GetDSNNameOrAlias())
                              .has_value();

    if (settings.dryRun) {
        std::vector<DryRunReport> reports{
            ExecuteDryRun(creator, nullptr, selectedKeys ? &*selectedKeys : nullptr)};
        reports.front().replaces = replaces;
        if (settings.json)
            WriteDryRunJson(io.out, reports, false);
        else
            WriteDryRunText(io.out, reports, false);
        return reports.front().result ? kSuccess : kRefused;
    }
    if (!ExecuteForReal(creator, "", io, replaces, selectedKeys ? &*selectedKeys : nullptr))
        return kRefused;
    if (!settings.check) return kSuccess;
    std::optional<std::string> password;
    if (settings.passwordStdin) password = creator.Password;
    return CheckCommand(creator.GetDSNNameOrAlias(), ScopeOf(settings.action), false, password, io);
}

}  // namespace dunmere::cli
