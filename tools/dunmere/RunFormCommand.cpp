#include "Commands.h"

#include "CliErrors.h"
#include "Execution.h"
#include "Output.h"
#include "Preconditions.h"

#include <platform/vcl/FormFiles.h>

#include <memory>
#include <vector>

namespace dunmere::cli {

using AccessDSNCreateUnit::TAccessDSNCreator;
using platform::vcl::TComponent;

namespace {

// Depth first, each component before what it owns: the order of the file.
void Collect(TComponent& component, std::vector<TAccessDSNCreator*>& creators) {
    if (auto* creator = dynamic_cast<TAccessDSNCreator*>(&component)) creators.push_back(creator);
    for (int i = 0; i < component.ComponentCount(); ++i) Collect(*component.Components(i), creators);
}

std::string Where(const std::string& file, const TAccessDSNCreator& creator) {
    return file + ": " + (creator.GetName().empty() ? std::string("(unnamed)") : creator.GetName());
}

}  // namespace

int RunFormCommand(const std::string& file, bool dryRun, bool json, Io& io) {
    AccessDSNCreateUnit::RegisterClasses();
    // A form as the designer writes it holds controls of classes not known here: they are
    // passed over, the components inside them still load.
    std::vector<std::unique_ptr<TComponent>> roots;
    try {
        roots = platform::vcl::LoadFormFile(file, {.Lenient = true});
    } catch (const platform::vcl::EFilerError& error) {
        throw CliError(error.what());
    }

    std::vector<TAccessDSNCreator*> creators;
    for (const std::unique_ptr<TComponent>& root : roots) Collect(*root, creators);
    if (creators.empty()) throw CliError(file + ": the file holds no TAccessDSNCreator");
    // Every component is checked before the first one runs, so that a bad one further down
    // leaves nothing half done.
    for (const TAccessDSNCreator* creator : creators) CheckBeforeExecute(*creator, Where(file, *creator));

    if (dryRun) {
        std::vector<DryRunReport> reports;
        for (TAccessDSNCreator* creator : creators) {
            reports.push_back(ExecuteDryRun(*creator));
            if (!reports.back().result) break;
        }
        if (json) WriteDryRunJson(io.out, reports, true);
        else WriteDryRunText(io.out, reports, true);
        return reports.back().result ? kSuccess : kRefused;
    }
    for (TAccessDSNCreator* creator : creators)
        if (!ExecuteForReal(*creator, Where(file, *creator), io)) return kRefused;
    return kSuccess;
}

}  // namespace dunmere::cli
