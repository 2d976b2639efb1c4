#include "Commands.h"

#include "CliErrors.h"
#include "DsnCommandLine.h"
#include "DsnCommands.h"
#include "Execution.h"
#include "Output.h"
#include "Preconditions.h"
#include "StreamMessages.h"

#include <filesystem>
#include <istream>

namespace dunmere::cli {

namespace {

using namespace AccessDSNCreateUnit;

bool IsSystemAction(TDSNExecuteAction action) {
    return action == ADD_SYS_DSN || action == CONFIG_SYS_DSN || action == REMOVE_SYS_DSN;
}

// A DSN may well be made before its database: the request goes ahead, but the user learns
// now why the DSN will not open yet.
void WarnOfMissingDatabase(const TAccessDSNCreator& creator, Io& io) {
    if (!IsAddAction(creator.GetAction()) && !IsConfigureAction(creator.GetAction())) return;
    std::error_code error;
    if (std::filesystem::exists(creator.GetDatabaseFile(), error)) return;
    io.err << "dunmere: warning: the database file '" << OneLine(creator.GetDatabaseFile())
           << "' does not exist: the DSN will not open until it does\n";
}

}  // namespace

int ExecuteCommand(const CreatorOptions& options, const ExecuteSettings& settings, Io& io) {
    TAccessDSNCreator creator(nullptr);
    creator.SetAction(settings.action);
    options.ApplyTo(creator);
    if (settings.passwordStdin) creator.Password = ReadPasswordLine(io.in);
    CheckBeforeExecute(creator, "");
    WarnOfMissingDatabase(creator, io);

    if (settings.dryRun) {
        std::vector<DryRunReport> reports{ExecuteDryRun(creator)};
        if (settings.json)
            WriteDryRunJson(io.out, reports, false);
        else
            WriteDryRunText(io.out, reports, false);
        return reports.front().result ? kSuccess : kRefused;
    }
    if (!ExecuteForReal(creator, "", io)) return kRefused;
    if (!settings.check) return kSuccess;
    std::optional<std::string> password;
    if (settings.passwordStdin) password = creator.Password;
    return CheckCommand(
        creator.GetDSNNameOrAlias(),
        IsSystemAction(settings.action) ? platform::DsnScope::System : platform::DsnScope::User,
        false, password, io);
}

}  // namespace dunmere::cli
