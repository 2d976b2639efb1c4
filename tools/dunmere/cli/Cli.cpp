#include "cli/Cli.h"

#include "cli/CliErrors.h"
#include "cli/CommandLine.h"
#include "output/StreamMessages.h"

#include <platform/Binding.h>
#include <platform/TextEncoding.h>

#include <algorithm>
#include <iostream>

namespace dunmere::cli {

using namespace AccessDSNCreateUnit;

namespace {

TDSNExecuteAction RemoveAction(bool system, bool makeDefault) {
    return makeDefault ? REMOVE_DEFAULT_DSN : system ? REMOVE_SYS_DSN : REMOVE_DSN;
}

// save's --action with --system and --default.
TDSNExecuteAction SaveAction(const std::string& action, bool system, bool makeDefault) {
    if (makeDefault && action != "remove") throw CliError("--default needs --action remove");
    if (action == "remove") return RemoveAction(system, makeDefault);
    if (action == "config") return system ? CONFIG_SYS_DSN : CONFIG_DSN;
    return system ? ADD_SYS_DSN : ADD_DSN;
}

bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

#ifdef _WIN32
// "/?" asks for the help, as it does of Windows' own tools: as the first word, or after the
// command's words ("dunmere add /?"), where it cannot be the value of an option.
std::vector<std::string> WithWindowsHelp(std::vector<std::string> arguments) {
    static const char* const kCommands[] = {"add",     "config", "remove", "run",    "save",
                                            "drivers", "list",   "driver", "install"};
    for (std::string& argument : arguments) {
        if (argument == "/?") {
            argument = "--help";
            break;
        }
        if (std::find(std::begin(kCommands), std::end(kCommands), argument) == std::end(kCommands))
            break;
    }
    return arguments;
}
#endif

// The command the parse reached, for its own options and subcommands.
const CLI::App* Reached(const CLI::App& app) {
    const CLI::App* at = &app;
    while (true) {
        std::vector<const CLI::App*> parsed =
            at->get_subcommands([](const CLI::App*) { return true; });
        auto reached = std::find_if(parsed.begin(), parsed.end(),
                                    [](const CLI::App* sub) { return sub->parsed(); });
        if (reached == parsed.end()) return at;
        at = *reached;
    }
}

std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The command's option nearest to a mistyped one, within two edits; empty when none is.
std::string NearestOption(const CLI::App& command, const std::string& given) {
    const std::string word = given.substr(0, given.find('='));
    std::string best;
    std::size_t bestDistance = 3;
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames()) {
            if (option->get_group().empty()) continue;  // hidden options are not offered
            const std::string candidate = "--" + name;
            const std::size_t distance = EditDistance(word, candidate);
            if (distance < bestDistance) bestDistance = distance, best = candidate;
        }
    }
    return best;
}

// The command's subcommand nearest to a mistyped word, within two edits; empty when none is.
std::string NearestCommand(const CLI::App& command, const std::string& given) {
    std::string best;
    std::size_t bestDistance = 3;
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; })) {
        const std::size_t distance = EditDistance(given, sub->get_name());
        if (distance < bestDistance) bestDistance = distance, best = sub->get_name();
    }
    return best;
}

// The commands ("dunmere remove") that take an option which the command given does not, as
// "--if-exists" on add: a word that is right, given to the wrong command. Empty when none does.
void CollectCommandsTaking(const CLI::App& command, const std::string& path,
                           const std::string& word, std::string& owners) {
    for (const CLI::Option* option : command.get_options())
        for (const std::string& name : option->get_lnames())
            if (!option->get_group().empty() && "--" + name == word)
                owners += (owners.empty() ? "" : ", ") + path;
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; }))
        CollectCommandsTaking(*sub, path + " " + sub->get_name(), word, owners);
}

std::string CommandsTaking(const CLI::App& app, const std::string& given) {
    std::string owners;
    CollectCommandsTaking(app, "dunmere", given.substr(0, given.find('=')), owners);
    return owners;
}

}  // namespace

std::string ArgumentName(const std::vector<std::optional<std::string>>& arguments,
                         std::size_t index) {
    auto option = [&](std::size_t at) -> std::optional<std::string> {
        if (at >= arguments.size() || !arguments[at]) return std::nullopt;
        const std::string& text = *arguments[at];
        if (text == "--" || !IsOption(text)) return std::nullopt;
        return text.substr(0, text.find('='));
    };
    if (auto own = option(index)) return *own;
    if (index > 0)
        if (auto previous = option(index - 1)) return *previous;
    return "argument " + std::to_string(index + 1);
}

int RunCli(const std::vector<std::optional<std::string>>& arguments, Io io) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!arguments[i]) {
            io.err << "dunmere: " << ArgumentName(arguments, i)
                   << ": the text holds a character that the system's "
                   << platform::AnsiCodePageName() << " cannot hold; nothing was done\n";
            return kBadInput;
        }
        texts.push_back(*arguments[i]);
    }
    return RunCli(texts, io);
}

int RunCli(const std::vector<std::string>& arguments, Io io) {
    // The component's notices go to the error stream, one line each, on every platform: those
    // of a property rule (a form file's value while it loads) through the services in force, a
    // request's own through those the command passes it (Execution.cpp).
    StreamMessages messages(io.err);
    platform::ScopedOverride console(platform::Services{nullptr, nullptr, nullptr, &messages});

    CommandLine line;
    CLI::App& app = line.app;
    try {
#ifdef _WIN32
        const std::vector<std::string> given = WithWindowsHelp(arguments);
#else
        const std::vector<std::string>& given = arguments;
#endif
        std::vector<std::string> reversed(given.rbegin(), given.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, io.out, io.err);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e, io.out, io.err);
    } catch (const CLI::ParseError& e) {
        const std::string path = CommandPath(app);
        const CLI::App& reached = *Reached(app);
        // CLI11 reports a word it knows no command of as a missing command: name the word.
        std::vector<std::string> rest = reached.remaining();
        if (!reached.get_subcommands([](const CLI::App*) { return true; }).empty() &&
            !rest.empty() && !rest.front().starts_with("-")) {
            const std::string nearest = NearestCommand(reached, rest.front());
            io.err << path << ": unknown command '" << OneLine(rest.front()) << "'"
                   << (nearest.empty() ? "" : "; did you mean " + nearest + "?") << " (see " << path
                   << " --help)\n";
            return kBadInput;
        }
        std::string hint;
        for (const std::string& word : rest)
            if (word.starts_with("--")) {
                if (std::string nearest = NearestOption(reached, word); !nearest.empty()) {
                    hint = "; did you mean " + nearest + "?";
                    break;
                }
                if (std::string owners = CommandsTaking(app, word); !owners.empty()) {
                    hint = "; " + OneLine(word.substr(0, word.find('='))) + " is an option of " +
                           owners + " only";
                    break;
                }
            }
        std::string message = OneLine(e.what());
        // The words after a mistyped option may be its value, a password among them: the
        // message names the options only.
        if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
            std::string options;
            std::size_t others = 0;
            for (const std::string& word : rest) {
                if (word.starts_with("-"))
                    options += (options.empty() ? "" : " ") + OneLine(word);
                else
                    ++others;
            }
            message = "unexpected arguments:";
            if (!options.empty()) message += " " + options;
            if (others > 0)
                message += (options.empty() ? " " : " and ") + std::to_string(others) +
                           (others == 1 ? " other word" : " other words") + " (not shown)";
        }
        io.err << path << ": " << message << hint << " (see " << path << " --help)\n";
        return kBadInput;
    }

    try {
        if (line.add->parsed()) {
            line.addFlags.settings.action = line.addFlags.system ? ADD_SYS_DSN : ADD_DSN;
            return ExecuteCommand(line.addOptions, line.addFlags.settings, io);
        }
        if (line.config->parsed()) {
            line.configFlags.settings.action =
                line.configFlags.system ? CONFIG_SYS_DSN : CONFIG_DSN;
            return ExecuteCommand(line.configOptions, line.configFlags.settings, io);
        }
        if (line.remove->parsed()) {
            line.removeFlags.settings.action =
                RemoveAction(line.removeFlags.system, line.removeFlags.makeDefault);
            return ExecuteCommand(line.removeOptions, line.removeFlags.settings, io);
        }
        if (line.run->parsed()) {
            // Progress is for a person at a terminal, not for a test's streams or a pipe.
            const bool progress = !line.runQuiet && &io.err == &std::cerr &&
                                  io.services.console.StandardErrorIsTerminal();
            return RunFormCommand(line.runFile,
                                  {.dryRun = line.runDryRun,
                                   .json = line.runJson,
                                   .keepGoing = line.runKeepGoing,
                                   .progress = progress,
                                   .diff = line.runDiff,
                                   .detailedExitCode = line.runDetailedExitCode},
                                  io);
        }
        if (line.save->parsed())
            return SaveFormCommand(line.saveFile, line.saveComponent, line.saveOptions,
                                   SaveAction(line.saveAction, line.saveSystem, line.saveDefault),
                                   line.saveBinary, line.saveForce, io);
        if (line.drivers->parsed()) return DriversCommand(line.driversJson, io);
        if (line.list->parsed()) return ListCommand(line.listJson, io);
        if (int status = 0; line.dsnCommands.Dispatch(io, status)) return status;
#ifdef DUNMERE_DRIVER_COMMAND
        if (line.driverInstall->parsed())
            return DriverInstallCommand(
                line.driverPaths, {line.driverDryRun, line.driverJson, line.driverDetailedExitCode},
                io);
        if (line.driverRemove->parsed())
            return DriverRemoveCommand(
                {line.driverDryRun, line.driverJson, line.driverDetailedExitCode}, io);
#endif
    } catch (const CliError& e) {
        io.err << CommandPath(app) << ": " << OneLine(e.what()) << '\n';
        return e.Status();
    } catch (const std::exception& e) {
        // The registry layer's errors reach here: what was written before them stays.
        io.err << CommandPath(app) << ": " << OneLine(e.what()) << '\n';
        return kRefused;
    }
    io.err << "dunmere: no command given (see dunmere --help)\n";
    return kBadInput;
}

}  // namespace dunmere::cli
