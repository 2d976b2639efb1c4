#include "Cli.h"

#include "CliErrors.h"
#include "Commands.h"
#include "StreamMessages.h"
#ifdef DUNMERE_DRIVER_COMMAND
#include "DriverCommand.h"
#endif

#include <platform/Binding.h>

#include <CLI/CLI.hpp>

#include <algorithm>

namespace dunmere::cli {

using namespace AccessDSNCreateUnit;

namespace {

#ifdef _WIN32
constexpr const char* kDatabase = "C:\\Data\\nwind.mdb";
constexpr const char* kForm = "C:\\Setup\\northwind.dfm";
#else
constexpr const char* kDatabase = "/srv/data/nwind.mdb";
constexpr const char* kForm = "/srv/setup/northwind.dfm";
#endif

std::string Example(const std::string& lines) { return "\nExample:\n" + lines; }

// The flags every executing command has.
struct ExecuteFlags {
    bool system = false;
    bool makeDefault = false;
    ExecuteSettings settings;
};

void AddDryRunFlags(CLI::App& command, bool& dryRun, bool& json) {
    CLI::Option* dry = command.add_flag(
        "--dry-run", dryRun,
        "show the installer request, its driver and its attributes, and change nothing");
    command.add_flag("--json", json, "with --dry-run: the report as JSON")->needs(dry);
}

void AddExecuteFlags(CLI::App& command, ExecuteFlags& flags, bool withPassword) {
    command.add_flag("--system", flags.system, "a system DSN (default: a user DSN)");
    if (withPassword)
        command.add_flag("--password-stdin", flags.settings.passwordStdin,
                         "read the password (PWD) as one line from standard input; without it "
                         "the password is empty");
    AddDryRunFlags(command, flags.settings.dryRun, flags.settings.json);
}

// "dunmere add" and so on: the subcommands the parse reached.
std::string CommandPath(const CLI::App& app) {
    std::string path = "dunmere";
    const CLI::App* at = &app;
    while (true) {
        std::vector<const CLI::App*> parsed = at->get_subcommands([](const CLI::App*) { return true; });
        auto reached = std::find_if(parsed.begin(), parsed.end(),
                                    [](const CLI::App* sub) { return sub->parsed(); });
        if (reached == parsed.end()) return path;
        at = *reached;
        path += " " + at->get_name();
    }
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments, Io io) {
    // The component's notices go to the error stream, one line each, on every platform.
    StreamMessages messages(io.err);
    platform::ScopedOverride console(platform::Services{nullptr, nullptr, nullptr, &messages});

    CLI::App app("Adds, configures and removes ODBC data sources (DSNs) for Microsoft Access "
                 "databases.",
                 "dunmere");
    // Paths may begin with "/" on Windows too: only "--" and "-" start an option.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", std::string("dunmere ") + DUNMERE_VERSION);
    app.require_subcommand(1);
    app.footer(Example(std::string("  dunmere add --name Northwind --database ") + kDatabase +
                       "\n  dunmere <command> --help"));

    CreatorOptions addOptions;
    ExecuteFlags addFlags;
    CLI::App* add = app.add_subcommand("add", "add a DSN");
    addOptions.AddPropertyOptions(*add);
    AddExecuteFlags(*add, addFlags, true);
    add->footer(Example(std::string("  dunmere add --name Northwind --database ") + kDatabase +
                        " --description \"Sample database\"\n"
                        "  echo secret | dunmere add --name Sales --database " +
                        kDatabase + " --password-stdin --dry-run"));

    CreatorOptions configOptions;
    ExecuteFlags configFlags;
    CLI::App* config = app.add_subcommand(
        "config", "configure a DSN: every attribute is sent, options not given at their defaults");
    configOptions.AddPropertyOptions(*config);
    AddExecuteFlags(*config, configFlags, true);
    config->footer(Example(std::string("  dunmere config --name Northwind --database ") +
                           kDatabase + " --read-only"));

    CreatorOptions removeOptions;
    ExecuteFlags removeFlags;
    CLI::App* remove = app.add_subcommand("remove", "remove a DSN");
    removeOptions.AddNameOption(*remove);
    AddExecuteFlags(*remove, removeFlags, false);
    remove->add_flag("--default", removeFlags.makeDefault, "remove the default DSN")
        ->excludes("--system");
    remove->footer(Example("  dunmere remove --name Northwind"));

    std::string runFile;
    bool runDryRun = false, runJson = false;
    CLI::App* run = app.add_subcommand(
        "run", "execute every TAccessDSNCreator of a form file (text or binary), in file order, "
               "stopping at the first failure");
    run->add_option("FILE", runFile, "the form file")->required();
    AddDryRunFlags(*run, runDryRun, runJson);
    run->footer(Example(std::string("  dunmere run ") + kForm + " --dry-run"));

    CreatorOptions saveOptions;
    std::string saveFile, saveAction = "add";
    bool saveSystem = false, saveDefault = false, saveBinary = false;
    CLI::App* save = app.add_subcommand(
        "save", "write a form file holding one TAccessDSNCreator set from the options (the "
                "password is never stored)");
    save->add_option("FILE", saveFile, "the form file to write")->required();
    save->add_option("--action", saveAction, "what the component does: add, config or remove")
        ->check(CLI::IsMember({"add", "config", "remove"}))
        ->capture_default_str();
    saveOptions.AddPropertyOptions(*save);
    save->add_flag("--system", saveSystem, "a system DSN (default: a user DSN)");
    save->add_flag("--default", saveDefault, "with --action remove: the default DSN")
        ->excludes("--system");
    save->add_flag("--binary", saveBinary, "write the binary form (default: text)");
    save->footer(Example(std::string("  dunmere save ") + kForm +
                         " --name Northwind --database " + kDatabase + "\n  dunmere run " + kForm));

    bool driversJson = false;
    CLI::App* driversCommand = app.add_subcommand(
        "drivers", "list the six catalogue drivers, each with its registration");
    driversCommand->add_flag("--json", driversJson, "as JSON");
    driversCommand->footer(Example("  dunmere drivers --json"));

    bool listJson = false;
    CLI::App* list = app.add_subcommand("list", "list the user and the system DSNs with their drivers");
    list->add_flag("--json", listJson, "as JSON");
    list->footer(Example("  dunmere list"));

#ifdef DUNMERE_DRIVER_COMMAND
    DriverPaths driverPaths;
    CLI::App* driver = app.add_subcommand(
        "driver", "register or remove the Access driver (MDB Tools with dunmere's setup library)");
    driver->require_subcommand(1);
    CLI::App* driverInstall = driver->add_subcommand("install", "register the driver (idempotent)");
    driverInstall->add_option("--driver", driverPaths.driver, "the ODBC driver library");
    driverInstall->add_option("--setup", driverPaths.setup, "the setup library");
    driverInstall->footer(Example("  dunmere driver install"));
    CLI::App* driverRemove = driver->add_subcommand("remove", "remove the driver's registration");
    driverRemove->footer(Example("  dunmere driver remove"));
    driver->footer(Example("  dunmere driver install"));
#endif

    try {
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, io.out, io.err);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e, io.out, io.err);
    } catch (const CLI::ParseError& e) {
        const std::string path = CommandPath(app);
        // CLI11 reports a word it knows no command of as a missing command: name the word.
        std::vector<std::string> rest = app.remaining();
        if (path == "dunmere" && !rest.empty() && !rest.front().starts_with("-"))
            io.err << "dunmere: unknown command '" << OneLine(rest.front()) << "' (see dunmere --help)\n";
        else
            io.err << path << ": " << OneLine(e.what()) << " (see " << path << " --help)\n";
        return kBadInput;
    }

    try {
        if (add->parsed()) {
            addFlags.settings.action = addFlags.system ? ADD_SYS_DSN : ADD_DSN;
            return ExecuteCommand(addOptions, addFlags.settings, io);
        }
        if (config->parsed()) {
            configFlags.settings.action = configFlags.system ? CONFIG_SYS_DSN : CONFIG_DSN;
            return ExecuteCommand(configOptions, configFlags.settings, io);
        }
        if (remove->parsed()) {
            removeFlags.settings.action = removeFlags.makeDefault ? REMOVE_DEFAULT_DSN
                                          : removeFlags.system    ? REMOVE_SYS_DSN
                                                                  : REMOVE_DSN;
            return ExecuteCommand(removeOptions, removeFlags.settings, io);
        }
        if (run->parsed()) return RunFormCommand(runFile, runDryRun, runJson, io);
        if (save->parsed()) {
            if (saveDefault && saveAction != "remove")
                throw CliError("--default needs --action remove");
            TDSNExecuteAction action = saveAction == "remove"
                                           ? (saveDefault  ? REMOVE_DEFAULT_DSN
                                              : saveSystem ? REMOVE_SYS_DSN
                                                           : REMOVE_DSN)
                                       : saveAction == "config" ? (saveSystem ? CONFIG_SYS_DSN : CONFIG_DSN)
                                                                : (saveSystem ? ADD_SYS_DSN : ADD_DSN);
            return SaveFormCommand(saveFile, saveOptions, action, saveBinary, io);
        }
        if (driversCommand->parsed()) return DriversCommand(driversJson, io);
        if (list->parsed()) return ListCommand(listJson, io);
#ifdef DUNMERE_DRIVER_COMMAND
        if (driverInstall->parsed()) return DriverInstallCommand(driverPaths, io);
        if (driverRemove->parsed()) return DriverRemoveCommand(io);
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
