#pragma once
// One component's operation with its report: the DSN read from its store before and after,
// so that what it changed is the store's word, not the request's; and the same told by a dry
// run from the store's plan (dryrun/StorePlan.h).

#include "output/Io.h"
#include "output/OperationReport.h"

#include <component/AccessDSNCreateUnit.h>

#include <string>
#include <vector>

namespace dunmere::cli {

class RunDsnNames;
class StorePlan;

struct OperationSettings {
    std::string command;    // add, config, remove or run
    std::string where;      // heads every line when not empty (a form's component)
    bool replaces = false;  // an add over a DSN of that name
    bool capture = false;   // --json: the lines are the report's messages, not output
    bool diff = false;      // --diff as text: the plan follows the request's lines
    const std::vector<std::string>* selectedKeys = nullptr;  // SelectedKeysInstaller.h
};

// The real run (Execution.h's ExecuteForReal), its lines on io as they are without --json.
OperationReport ExecuteOperation(AccessDSNCreateUnit::TAccessDSNCreator& creator,
                                 const OperationSettings& settings, Io& io);

// The dry run (Execution.h's ExecuteDryRun) on the plan; its report's dryRun holds the
// request. names: a form's earlier components.
OperationReport DryRunOperation(AccessDSNCreateUnit::TAccessDSNCreator& creator,
                                const OperationSettings& settings,
                                const platform::IInstallerStore& store, StorePlan& plan,
                                RunDsnNames* names = nullptr);

// "user" or "system" for the component's action.
std::string ScopeOfAction(AccessDSNCreateUnit::TDSNExecuteAction action);

}  // namespace dunmere::cli
