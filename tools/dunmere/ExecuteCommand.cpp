#include "Commands.h"

#include "CliErrors.h"
#include "Execution.h"
#include "Output.h"
#include "Preconditions.h"

#include <istream>

namespace dunmere::cli {

namespace {

// One line, without its line end; a line that never comes is an error, not an empty password.
std::string ReadPassword(std::istream& in) {
    std::string line;
    if (!std::getline(in, line))
        throw CliError("--password-stdin: there is no line to read on standard input");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

int ExecuteCommand(const CreatorOptions& options, const ExecuteSettings& settings, Io& io) {
    AccessDSNCreateUnit::TAccessDSNCreator creator(nullptr);
    creator.SetAction(settings.action);
    options.ApplyTo(creator);
    if (settings.passwordStdin) creator.Password = ReadPassword(io.in);
    CheckBeforeExecute(creator, "");

    if (settings.dryRun) {
        std::vector<DryRunReport> reports{ExecuteDryRun(creator)};
        if (settings.json) WriteDryRunJson(io.out, reports, false);
        else WriteDryRunText(io.out, reports, false);
        return reports.front().result ? kSuccess : kRefused;
    }
    return ExecuteForReal(creator, "", io) ? kSuccess : kRefused;
}

}  // namespace dunmere::cli
