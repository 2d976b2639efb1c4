#pragma once
// The command handlers. Each returns the exit status, or throws CliError for bad input.

#include "cli/CreatorOptions.h"
#include "output/Io.h"

#include <component/AccessDSNCreateUnit.h>

#include <string>

namespace dunmere::cli {

struct ExecuteSettings {
    AccessDSNCreateUnit::TDSNExecuteAction action = AccessDSNCreateUnit::ADD_DSN;
    bool dryRun = false;
    bool json = false;
    bool passwordStdin = false;
    bool check = false;             // after a request that succeeded, open the DSN as check does
    bool reset = false;             // config: every option not given at its default, not as stored
    bool ifExists = false;          // remove: a DSN that is not there is success, left unchanged
    bool diff = false;              // each DSN's stored keys before and after
    bool detailedExitCode = false;  // 0 nothing changed, 3 changed
};

// run's own flags.
struct RunSettings {
    bool dryRun = false;
    bool json = false;
    bool keepGoing = false;
    bool progress = false;  // a line on io.err that tells how far the run is (for a terminal)
    bool diff = false;
    bool detailedExitCode = false;
};

// add, config, remove: one component from the options, one Execute.
int ExecuteCommand(const CreatorOptions& options, const ExecuteSettings& settings, Io& io);

// run: every TAccessDSNCreator of a form file, in file order, up to the first failure (or
// with keepGoing all of them); after a failure a summary of what was done, failed and not run.
int RunFormCommand(const std::string& file, const RunSettings& settings, Io& io);

// save: a form file holding one component, named component, set from the options; an existing
// file is replaced only with force; "-" is standard output (commands/FormDestination.h).
int SaveFormCommand(const std::string& file, const std::string& component,
                    const CreatorOptions& options, AccessDSNCreateUnit::TDSNExecuteAction action,
                    bool binary, bool force, Io& io);

// drivers: the driver catalogue with each driver's registration.
int DriversCommand(bool json, Io& io);

// list: the user and the system data sources.
int ListCommand(bool json, Io& io);

}  // namespace dunmere::cli
