#include "execution/Operation.h"

#include "dryrun/StorePlan.h"
#include "execution/Execution.h"
#include "execution/StoredDsn.h"
#include "output/CapturedStreams.h"
#include "output/StreamMessages.h"

#include <dsn/AccessDSNCodeUnit.h>

#include <optional>
#include <sstream>

namespace dunmere::cli {

using namespace AccessDSNCreateUnit;
namespace dsn = AccessDSNCodeUnit;

namespace {

bool IsSystem(TDSNExecuteAction action) {
    return action == ADD_SYS_DSN || action == CONFIG_SYS_DSN || action == REMOVE_SYS_DSN;
}

std::string ActionWord(TDSNExecuteAction action) {
    switch (action) {
        case ADD_DSN:
        case ADD_SYS_DSN:
            return "add";
        case CONFIG_DSN:
        case CONFIG_SYS_DSN:
            return "config";
        default:
            return "remove";
    }
}

std::string DoneWord(TDSNExecuteAction action, bool replaces) {
    const std::string word = ActionWord(action);
    if (word == "add") return replaces ? "replaced" : "added";
    return word == "config" ? "configured" : "removed";
}

// The component's DSN in the store: the default data source is the driver's own, named so.
std::string DsnOf(const TAccessDSNCreator& creator) {
    return creator.GetAction() == REMOVE_DEFAULT_DSN ? std::string("Default")
                                                     : creator.GetDSNNameOrAlias();
}

platform::DsnScope ScopeOf(const TAccessDSNCreator& creator) {
    return IsSystem(creator.GetAction()) ? platform::DsnScope::System : platform::DsnScope::User;
}

std::string DriverOf() {
    std::string fileType;
    return dsn::GetDSNTypeString(GetDSNDatabaseFromEnumType(DB_ACCESS), fileType);
}

OperationReport Begin(const TAccessDSNCreator& creator, const OperationSettings& settings) {
    OperationReport report;
    report.command = settings.command;
    if (settings.command == "run") {
        report.action = ActionWord(creator.GetAction());
        report.component = settings.where;
    }
    report.dsn = DsnOf(creator);
    report.driver = DriverOf();
    report.scope = ScopeOfAction(creator.GetAction());
    return report;
}

// The failure's message: the lines on the error stream that are no warning or note.
std::string ErrorOf(const std::vector<std::string>& lines) {
    std::string error;
    for (const std::string& line : lines) {
        if (line.find(": warning: ") != std::string::npos ||
            line.find(": note: ") != std::string::npos)
            continue;
        error += (error.empty() ? "" : "; ") + line;
    }
    return error;
}

std::string DiffOf(const OperationReport& report) {
    std::ostringstream text;
    WriteDiffText(text, report);
    return text.str();
}

}  // namespace

std::string ScopeOfAction(TDSNExecuteAction action) { return IsSystem(action) ? "system" : "user"; }

OperationReport ExecuteOperation(TAccessDSNCreator& creator, const OperationSettings& settings,
                                 Io& io) {
    OperationReport report = Begin(creator, settings);
    const StoredDsn before = ReadStoredDsn(ScopeOf(creator), *report.dsn);
    std::optional<StoredDsn> after;
    auto changed = [&] {
        after = ReadStoredDsn(ScopeOf(creator), *report.dsn);
        return !SameStoredDsn(before, *after);
    };
    std::optional<CapturedStreams> captured;
    if (settings.capture) captured.emplace(io);
    Io& streams = captured ? captured->Streams() : io;
    report.result = ExecuteForReal(creator, settings.where, streams, settings.replaces,
                                   settings.selectedKeys, changed);
    // A request that failed may have written part of its change (a workgroup step that
    // failed after the installer's): the store tells.
    if (!after) after = ReadStoredDsn(ScopeOf(creator), *report.dsn);
    report.before = before.attributes;
    report.after = after->attributes;
    report.changed = !SameStoredDsn(before, *after);
    report.outcome = !report.result   ? "failed"
                     : report.changed ? DoneWord(creator.GetAction(), settings.replaces)
                                      : "unchanged";
    if (captured) {
        report.messages = captured->Lines();
        if (!report.result) report.error = ErrorOf(captured->ErrorLines());
    }
    if (settings.diff && !settings.capture) io.out << DiffOf(report);
    return report;
}

OperationReport DryRunOperation(TAccessDSNCreator& creator, const OperationSettings& settings,
                                const platform::IInstallerStore& store, StorePlan& plan,
                                RunDsnNames* names) {
    OperationReport report = Begin(creator, settings);
    const StoredDsn before = plan.Current(ScopeOf(creator), *report.dsn);
    DryRunReport dry = ExecuteDryRun(creator, store, names, settings.selectedKeys, &plan);
    dry.replaces = settings.replaces;
    const StoredDsn after = dry.result ? plan.Current(ScopeOf(creator), *report.dsn) : before;
    report.before = before.attributes;
    report.after = after.attributes;
    report.result = dry.result;
    report.changed = dry.result && !SameStoredDsn(before, after);
    report.outcome = !report.result   ? "failed"
                     : report.changed ? DoneWord(creator.GetAction(), settings.replaces)
                                      : "unchanged";
    if (dry.result && !report.changed)
        dry.unchanged = report.scope + " DSN '" + OneLine(*report.dsn) + "'";
    if (settings.diff) dry.diff = DiffOf(report);
    report.messages = dry.messages;
    if (!dry.failure.empty()) report.messages.push_back("would fail: " + dry.failure);
    if (!report.result)
        report.error =
            dry.failure.empty() ? std::string("the component's request would fail") : dry.failure;
    report.dryRun = std::move(dry);
    return report;
}

}  // namespace dunmere::cli
