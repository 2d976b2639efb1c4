#include "commands/Commands.h"

#include "cli/CliErrors.h"
#include "dryrun/StorePlan.h"
#include "execution/Execution.h"
#include "execution/Operation.h"
#include "output/Output.h"
#include "execution/Preconditions.h"
#include "commands/RunDsnNames.h"
#include "output/CapturedStreams.h"
#include "output/OperationReport.h"
#include "output/RunProgress.h"
#include "output/StreamMessages.h"

#include <platform/TextEncoding.h>
#include <framework/vcl/FormFiles.h>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dunmere::cli {

using AccessDSNCreateUnit::TAccessDSNCreator;
using platform::vcl::TComponent;

namespace {

// Depth first, each component before what it owns: the order of the file.
void Collect(TComponent& component, std::vector<TAccessDSNCreator*>& creators) {
    if (auto* creator = dynamic_cast<TAccessDSNCreator*>(&component)) creators.push_back(creator);
    for (int i = 0; i < component.ComponentCount(); ++i)
        Collect(*component.Components(i), creators);
}

// A component by its path through the frames that hold it, as the designer names a frame's
// component (Frame2.AccessDSNCreator1): each frame owns its names, so the name alone may not
// tell two apart.
std::string Named(const TComponent& component) {
    std::string path = component.GetName().empty() ? std::string("(unnamed)") : component.GetName();
    for (const TComponent* owner = component.Owner(); owner != nullptr; owner = owner->Owner()) {
        if (dynamic_cast<const platform::vcl::TFrameStandIn*>(owner) != nullptr &&
            !owner->GetName().empty())
            path = owner->GetName() + "." + path;
    }
    return path;
}

std::string Where(const std::string& file, const TAccessDSNCreator& creator) {
    return file + ": " + Named(creator);
}

using Places = std::vector<std::pair<const TComponent*, platform::vcl::FormPlace>>;

// The line of a text form where each component's object begins; none in a binary form.
std::unordered_map<const TComponent*, std::size_t> LinesOf(const Places& places) {
    std::unordered_map<const TComponent*, std::size_t> lines;
    for (const auto& [loaded, place] : places) {
        if (place.Unit == platform::vcl::FormPlace::TUnit::Line) lines.emplace(loaded, place.Value);
    }
    return lines;
}

// Which components were done, which failed (with their lines) and which were not run; a
// dry run tells what would be done and what would fail.
void WriteSummary(const std::string& file, const std::vector<TAccessDSNCreator*>& creators,
                  const std::vector<bool>& outcomes, const Places& places, bool dryRun, Io& io) {
    const std::unordered_map<const TComponent*, std::size_t> lines = LinesOf(places);
    std::string done, failed, notRun;
    auto add = [](std::string& list, const std::string& item) {
        list += (list.empty() ? "" : ", ") + item;
    };
    for (std::size_t i = 0; i < creators.size(); ++i) {
        if (i >= outcomes.size()) {
            add(notRun, Named(*creators[i]));
        } else if (outcomes[i]) {
            add(done, Named(*creators[i]));
        } else {
            const auto line = lines.find(creators[i]);
            add(failed,
                Named(*creators[i]) +
                    (line != lines.end() ? " (line " + std::to_string(line->second) + ")" : ""));
        }
    }
    io.err << "dunmere: " << file << (dryRun ? ": would be done: " : ": done: ")
           << (done.empty() ? "none" : done) << (dryRun ? "; would fail: " : "; failed: ") << failed
           << "; not run: " << (notRun.empty() ? "none" : notRun) << '\n';
}

int RunForm(const std::string& file, const RunSettings& settings, Io& given,
            CommandReport& report) {
    AccessDSNCreateUnit::RegisterClasses();
    // A form as the designer writes it holds controls of classes not known here: they are
    // passed over, the components inside them still load.
    std::vector<std::unique_ptr<TComponent>> roots;
    Places places;
    try {
        roots = platform::vcl::LoadFormFile(file, {.Lenient = true, .Places = &places});
    } catch (const platform::vcl::EFilerError& error) {
        throw CliError(error.what());
    }

    std::vector<TAccessDSNCreator*> creators;
    for (const std::unique_ptr<TComponent>& root : roots) Collect(*root, creators);
    if (creators.empty()) throw CliError(file + ": the file holds no TAccessDSNCreator");
    // Every component is checked before the first one runs, so that a bad one further down
    // leaves nothing half done.
    for (const TAccessDSNCreator* creator : creators)
        CheckBeforeExecute(*creator, given.services.store, Where(file, *creator));

    RunProgress shown(given, creators.size(), settings.progress);
    Io& io = shown.Streams();
    // The component's notices go to these streams too (ExecuteForReal), and so clear the
    // progress line.
    std::vector<bool> outcomes;
    bool anyFailed = false;
    RunDsnNames known;
    // A dry run plans the store through the whole form: a component sees what the earlier
    // ones would have written.
    std::unique_ptr<StorePlan> plan = settings.dryRun ? StorePlan::ForCurrentStore(io.services.store) : nullptr;
    for (TAccessDSNCreator* creator : creators) {
        shown.Next(outcomes.size(), Named(*creator));
        OperationSettings operation{
            .command = "run",
            .where = settings.dryRun ? Named(*creator) : Where(file, *creator),
            .replaces = known.Replaces(*creator),
            .capture = settings.json,
            .diff = settings.diff};
        if (settings.dryRun) {
            report.operations.push_back(
                DryRunOperation(*creator, operation, io.services.store, *plan, &known));
            report.operations.back().dryRun->component = Named(*creator);
        } else {
            report.operations.push_back(ExecuteOperation(*creator, operation, io));
        }
        report.operations.back().component = Named(*creator);
        outcomes.push_back(report.operations.back().result);
        if (outcomes.back()) known.Done(*creator);
        anyFailed = anyFailed || !outcomes.back();
        if (!outcomes.back() && !settings.keepGoing) break;
    }
    if (settings.dryRun && !settings.json) {
        std::vector<DryRunReport> reports;
        for (const OperationReport& operation : report.operations)
            reports.push_back(*operation.dryRun);
        WriteDryRunText(io.out, reports, true, io.services.store);
    }
    if (!anyFailed) return kSuccess;
    // With --json the summary is the report's message too.
    std::optional<CapturedStreams> captured;
    if (settings.json) captured.emplace(io);
    WriteSummary(file, creators, outcomes, places, settings.dryRun,
                 captured ? captured->Streams() : io);
    if (captured) report.messages = captured->Lines();
    return kRefused;
}

}  // namespace

int RunFormCommand(const std::string& file, const RunSettings& settings, Io& given) {
    CommandReport report;
    report.dryRun = settings.dryRun;
    report.diff = settings.diff;
    int status = kSuccess;
    if (!settings.json) {
        status = RunForm(file, settings, given, report);
    } else {
        // One document on standard output also when the form cannot be read.
        try {
            status = RunForm(file, settings, given, report);
        } catch (const CliError& error) {
            given.err << "dunmere run: " << OneLine(error.what()) << '\n';
            report.error = error.what();
            status = error.Status();
        } catch (const std::exception& error) {
            given.err << "dunmere run: " << OneLine(error.what()) << '\n';
            report.error = error.what();
            status = kRefused;
        }
        WriteOperationsJson(given.out, report, true);
    }
    return settings.detailedExitCode ? DetailedStatus(status, report) : status;
}

}  // namespace dunmere::cli
