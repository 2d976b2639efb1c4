#pragma once
// What a writing command did (or, in a dry run, would do) to each DSN or to the driver's
// registration: the report that --json, --diff and --detailed-exitcode are made from.

#include "dryrun/DryRunReport.h"

#include <platform/DsnAttributes.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace dunmere::cli {

struct OperationReport {
    std::string command;             // add, config, remove, run, driver install, driver remove
    std::string action;              // run: what the component does (add, config, remove)
    std::string component;           // run: the component, by its path through its frames
    std::optional<std::string> dsn;  // nothing for the driver's operations
    std::string driver;
    std::string scope = "user";  // user or system
    bool changed = false;
    std::string outcome;  // added, replaced, configured, removed, unchanged, registered, ...
    // What the text output says of the operation, errors included, one line each.
    std::vector<std::string> messages;
    // The DSN's stored attributes before and after; nothing where it is not there.
    std::optional<std::vector<platform::DsnAttribute>> before, after;
    bool result = true;
    std::string error;  // the failure's message where result is false
    // A dry run's own record: the request, the registry writes, why it would fail.
    std::optional<DryRunReport> dryRun;
};

// A writing command's whole report.
struct CommandReport {
    bool dryRun = false;
    bool diff = false;  // each operation carries its diff
    std::vector<OperationReport> operations;
    std::vector<std::string> messages;  // not tied to one operation
    std::string error;                  // a failure before any operation ran

    bool Result() const;
    bool Changed() const;
    // The first failure's message.
    std::string FirstError() const;
};

// The pairs as a report shows them: a password's value masked as show masks it.
std::vector<platform::DsnAttribute> Shown(const std::vector<platform::DsnAttribute>& attributes);

// --diff as text: "--- user DSN 'X' (before)", "+++ user DSN 'X' (after)", then the stored
// pairs in the store's order, " key=value" where they stay, "-key=old" and "+key=new" where
// they go or come.
void WriteDiffText(std::ostream& out, const OperationReport& operation);

// The report as the one JSON document on standard output. A dry run's document keeps the
// keys it had before beside the operations: a single request's at its top level, a form's
// under "components" (named: each headed by its component).
void WriteOperationsJson(std::ostream& out, const CommandReport& report, bool named);

// The exit status --detailed-exitcode gives: 0 nothing changed, 3 changed; a failure keeps
// its own.
int DetailedStatus(int status, const CommandReport& report);

// The lines of a text, without their line ends.
std::vector<std::string> TextLines(const std::string& text);

}  // namespace dunmere::cli
