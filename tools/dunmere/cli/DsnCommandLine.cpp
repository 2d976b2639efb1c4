#include "cli/DsnCommandLine.h"

#include "cli/CliErrors.h"
#include "commands/DsnCommands.h"

#include <platform/console/ConsoleStreams.h>
#include <platform/console/PasswordPrompt.h>

#include <iostream>
#include <istream>
#include <optional>

namespace dunmere::cli {

namespace {

void AddName(CLI::App& command, DsnCommandLine& line) {
    command.add_option("NAME", line.name, "the data source name")->required();
}

void AddSystem(CLI::App& command, DsnCommandLine& line) {
    command.add_flag("--system", line.system, "a system DSN (default: a user DSN)");
}

}  // namespace

// One line without its line end, LF or CR LF, and nothing else taken off: blanks belong to
// the password. A line that never comes is an error, not an empty password.
std::string ReadPasswordLine(std::istream& in) {
    // A person at a terminal is asked, and does not see what they type.
    std::optional<platform::console::PasswordPrompt> prompt;
    if (&in == &std::cin && platform::console::StandardInputIsTerminal()) prompt.emplace(std::cerr);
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

void DsnCommandLine::AddTo(CLI::App& app) {
    show = app.add_subcommand(
        "show", "show every attribute of one DSN as the installer stored it (a password masked)");
    AddName(*show, *this);
    AddSystem(*show, *this);
    show->add_flag("--json", json, "as JSON");
    show->footer("\nExample:\n  dunmere show Northwind --json");

    exportCommand = app.add_subcommand(
        "export",
        "write a form file whose TAccessDSNCreator adds an existing Access DSN again "
        "(never its password)");
    AddName(*exportCommand, *this);
    exportCommand->add_option("FILE", file, "the form file to write; - for standard output")
        ->required();
    AddSystem(*exportCommand, *this);
    exportCommand->add_flag("--binary", binary,
                            "write the binary form (default: text); to standard output only "
                            "when it is no terminal");
    exportCommand->add_flag("--force", force,
                            "replace FILE when it exists (without it an existing file is "
                            "refused and left as it is)");
    exportCommand->footer(
        "\nExample:\n  dunmere export Northwind northwind.dfm\n"
        "  dunmere run northwind.dfm\n  dunmere export Northwind - --system");

    check = app.add_subcommand(
        "check", "open a DSN through the ODBC driver manager and report its driver and tables");
    AddName(*check, *this);
    AddSystem(*check, *this);
    check->add_flag("--password-stdin", passwordStdin,
                    "read the password (PWD) as one line from standard input");
    check->add_flag("--json", json, "as JSON");
    check->footer("\nExample:\n  dunmere check Northwind");
}

bool DsnCommandLine::Dispatch(Io& io, int& status) const {
    const platform::DsnScope scope = system ? platform::DsnScope::System : platform::DsnScope::User;
    if (show && show->parsed())
        status = ShowCommand(name, scope, json, io);
    else if (exportCommand && exportCommand->parsed())
        status = ExportCommand(name, file, scope, binary, force, io);
    else if (check && check->parsed()) {
        std::optional<std::string> password;
        if (passwordStdin) password = ReadPasswordLine(io.in);
        status = CheckCommand(name, scope, json, password, io);
    } else
        return false;
    return true;
}

}  // namespace dunmere::cli
