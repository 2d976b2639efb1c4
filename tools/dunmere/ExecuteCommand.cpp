#include "Commands.h"

#include "CliErrors.h"
#include "Execution.h"
#include "Output.h"
#include "Preconditions.h"

#include <platform/console/ConsoleStreams.h>

#include <istream>

namespace dunmere::cli {

namespace {

// One line without its line end, LF or CR LF, and nothing else taken off: blanks belong to
// the password. A line that never comes is an error, not an empty password.
std::string ReadPassword(std::istream& in) {
    std::string line;
    const std::ios::iostate previous = in.exceptions();
    try {
        // A console's text is converted as it is read; a character the code page cannot hold
        // ends the read with an error instead of a password that is not the one typed.
        in.exceptions(std::ios::badbit);
        std::getline(in, line);
        in.exceptions(previous);
    } catch (const platform::console::EUnrepresentableInput& error) {
        in.clear();
        in.exceptions(previous);
        throw CliError(std::string("--password-stdin: ") + error.what() + "; nothing was done");
    }
    if (in.fail()) throw CliError("--password-stdin: there is no line to read on standard input");
    const bool ended = !in.eof();
    if (ended && !line.empty() && line.back() == '\r') line.pop_back();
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
