#pragma once
// Executing one component, for real or as a dry run, and telling how it went.

#include "dryrun/DryRunReport.h"
#include "output/Io.h"

#include <component/AccessDSNCreateUnit.h>

#include <functional>
#include <string>
#include <vector>

namespace dunmere::cli {

// Runs Execute on the services in force, its notices on the error stream; on success one
// line on the output stream, on refusal the installer's own messages and one line saying what
// was refused on the error stream, as the outcome tells it. where, when not empty, heads every
// line. replaces: an add whose name a DSN holds already, told as "replaced". selectedKeys, when
// given: a configure request carries only these keys (SelectedKeysInstaller.h). changed, when
// given, is asked after a request that succeeded whether it changed the DSN as stored: where
// it did not, the line says "unchanged user DSN 'X'".
bool ExecuteForReal(AccessDSNCreateUnit::TAccessDSNCreator& creator, const std::string& where,
                    Io& io, bool replaces = false,
                    const std::vector<std::string>* selectedKeys = nullptr,
                    const std::function<bool()>& changed = {});

class RunDsnNames;
class StorePlan;

// Runs Execute on the dry run's services (dryrun/DryRunServices.h) and returns what it would have
// done; names, in a dry run of a form, tells what its earlier components would have done; plan,
// when given, takes what the store would hold. The installer's store names the places and
// answers for the writes it would make.
DryRunReport ExecuteDryRun(AccessDSNCreateUnit::TAccessDSNCreator& creator,
                           const platform::IInstallerStore& store, RunDsnNames* names = nullptr,
                           const std::vector<std::string>* selectedKeys = nullptr,
                           StorePlan* plan = nullptr);

}  // namespace dunmere::cli
