#include "cli/CommandLine.h"

#include <algorithm>

namespace dunmere::cli {

namespace {

#ifdef _WIN32
constexpr const char* kDatabase = "C:\\Data\\nwind.mdb";
constexpr const char* kForm = "C:\\Setup\\northwind.dfm";
#else
constexpr const char* kDatabase = "/srv/data/nwind.mdb";
constexpr const char* kForm = "/srv/setup/northwind.dfm";
#endif

// The password from a file: under cmd "echo secret |" would send "secret " with the blank
// before the bar.
std::string PasswordExample(const std::string& command) {
#ifdef _WIN32
    return "  " + command + " --password-stdin --dry-run < pw.txt";
#else
    return "  echo secret | " + command + " --password-stdin --dry-run";
#endif
}

std::string Example(const std::string& lines) { return "\nExample:\n" + lines; }

// CLI11's own layout puts an option's text one blank after an option whose name and notes
// ("Excludes: --check") end just short of the column, where the two read as one: here the
// text starts two blanks after them at least, or on a line of its own.
// Every name of an option is shown, a --no- form as it is typed (CLI11 would append
// "{false}" to it).
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_name(const CLI::Option* option, bool positional) const override {
        if (positional) return CLI::Formatter::make_option_name(option, positional);
        std::string names;
        for (const std::string& name : option->get_snames())
            names += (names.empty() ? "-" : ", -") + name;
        for (const std::string& name : option->get_lnames())
            names += (names.empty() ? "--" : ", --") + name;
        return names;
    }
    std::string make_option(const CLI::Option* option, bool positional) const override {
        const std::string head =
            "  " + make_option_name(option, positional) + make_option_opts(option);
        const std::string text = make_option_desc(option);
        std::string out = head;
        if (!text.empty()) {
            const std::size_t width = get_column_width();
            const std::string indent(width, ' ');
            out += head.size() + 2 > width ? "\n" + indent : std::string(width - head.size(), ' ');
            for (char c : text) {
                out += c;
                if (c == '\n') out += indent;
            }
        }
        return out + "\n";
    }
};

CLI::Option* AddDryRunFlags(CLI::App& command, bool& dryRun, bool& json) {
    CLI::Option* dry = command.add_flag(
        "--dry-run", dryRun,
        "show the installer request, its driver and its attributes, and what the DSN would "
        "hold, and change nothing");
    command.add_flag("--json", json,
                     "the report as one JSON document on standard output: each DSN's operation, "
                     "whether it changed, its stored attributes (never a password)");
    return dry;
}

// --diff and --detailed-exitcode, which every command that writes DSNs has.
void AddPlanFlags(CLI::App& command, bool& diff, bool& detailed) {
    command.add_flag("--diff", diff,
                     "show each DSN's stored keys before and after (the password masked), as "
                     "lines of a unified diff; in JSON the operation's \"diff\"");
    command.add_flag("--detailed-exitcode", detailed,
                     "exit status 0 when nothing changed, 3 when a DSN changed (1 and 2 as "
                     "without it)");
}

#ifdef DUNMERE_DRIVER_COMMAND
// driver install|remove: --dry-run, --json (real or dry) and --detailed-exitcode.
void AddDriverFlags(CLI::App& command, bool& dryRun, bool& json, bool& detailed,
                    const std::string& what) {
    command.add_flag("--dry-run", dryRun,
                     "show " + what + ", and the usage count before and after; change nothing");
    command.add_flag("--json", json, "the report as one JSON document on standard output");
    command.add_flag("--detailed-exitcode", detailed,
                     "exit status 0 when the registration did not (or would not) change, 3 when "
                     "it did (1 and 2 as without it)");
}
#endif

void AddExecuteFlags(CLI::App& command, ExecuteFlags& flags, bool withPassword) {
    command.add_flag("--system", flags.system, "a system DSN (default: a user DSN)");
    if (withPassword)
        command.add_flag("--password-stdin", flags.settings.passwordStdin,
                         "read the password (PWD) as one line from standard input; without it "
                         "the password is empty");
    CLI::Option* dry = AddDryRunFlags(command, flags.settings.dryRun, flags.settings.json);
    AddPlanFlags(command, flags.settings.diff, flags.settings.detailedExitCode);
    if (withPassword)
        command
            .add_flag("--check", flags.settings.check,
                      "then open the DSN through the driver manager, as dunmere check does "
                      "(exit status 3 when it is written but does not open)")
            ->excludes(dry)
            ->excludes("--detailed-exitcode");
}

}  // namespace

CommandLine::CommandLine()
    : app("Adds, configures and removes ODBC data sources (DSNs) for Microsoft Access databases.",
          "dunmere") {
    // Paths may begin with "/" on Windows too: only "--" and "-" start an option.
    app.allow_windows_style_options(false);
    // Before the commands are added: each takes its parent's formatter.
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_version_flag("--version", std::string("dunmere ") + DUNMERE_VERSION);
    app.require_subcommand(1);
    app.footer(Example(std::string("  dunmere add --name Northwind --database ") + kDatabase +
                       "\n  dunmere <command> --help"));

    add = app.add_subcommand("add", "add a DSN");
    addOptions.AddPropertyOptions(*add);
    AddExecuteFlags(*add, addFlags, true);
    add->footer(
        Example(std::string("  dunmere add --name Northwind --database ") + kDatabase +
                " --description \"Sample database\"\n" +
                PasswordExample(std::string("dunmere add --name Sales --database ") + kDatabase)));

    config = app.add_subcommand(
        "config", "configure a DSN: it keeps its stored attributes but for the options given");
    configOptions.AddPropertyOptions(*config);
    AddExecuteFlags(*config, configFlags, true);
    config->add_flag("--reset", configFlags.settings.reset,
                     "every option not given goes to its default, not as the DSN stores it "
                     "(--database is then required)");
    config->footer(Example("  dunmere config --name Northwind --read-only"));

    remove = app.add_subcommand("remove", "remove a DSN");
    removeOptions.AddNameOption(*remove);
    AddExecuteFlags(*remove, removeFlags, false);
    remove
        ->add_flag("--default", removeFlags.makeDefault,
                   "remove the default data source (named Default; takes no --name)")
        ->excludes("--system")
        ->excludes("--name");
    remove->add_flag("--if-exists", removeFlags.settings.ifExists,
                     "a DSN that is not there is no failure: it is left unchanged, and the status "
                     "is 0 (another driver's DSN of that name is still refused)");
    remove->footer(
        Example("  dunmere remove --name Northwind\n  dunmere remove --name Northwind "
                "--if-exists"));

    run = app.add_subcommand(
        "run",
        "execute every TAccessDSNCreator of a form file (text or binary), in file order, "
        "stopping at the first failure unless --keep-going");
    run->add_option("FILE", runFile, "the form file")->required();
    AddDryRunFlags(*run, runDryRun, runJson);
    AddPlanFlags(*run, runDiff, runDetailedExitCode);
    run->add_flag("--keep-going", runKeepGoing,
                  "after a component fails, run the rest too (the status is still 1)");
    run->add_flag("--quiet", runQuiet,
                  "no progress line (shown on standard error when it is a terminal)");
    run->footer(Example(std::string("  dunmere run ") + kForm + " --dry-run"));

    save = app.add_subcommand(
        "save",
        "write a form file holding one TAccessDSNCreator set from the options (the "
        "password is never stored)");
    save->add_option("FILE", saveFile, "the form file to write; - for standard output")->required();
    save->add_option("--action", saveAction, "what the component does: add, config or remove")
        ->check(CLI::IsMember({"add", "config", "remove"}))
        ->capture_default_str();
    saveOptions.AddPropertyOptions(*save);
    save->add_option("--component", saveComponent,
                     "the component's name: letters and digits of any script and '_'")
        ->capture_default_str();
    save->add_flag("--system", saveSystem, "a system DSN (default: a user DSN)");
    save->add_flag("--default", saveDefault, "with --action remove: the default DSN")
        ->excludes("--system");
    save->add_flag("--binary", saveBinary,
                   "write the binary form (default: text); to standard output only when it is "
                   "no terminal");
    save->add_flag("--force", saveForce,
                   "replace FILE when it exists (without it an existing file is refused and "
                   "left as it is)");
    save->footer(Example(std::string("  dunmere save ") + kForm + " --name Northwind --database " +
                         kDatabase + "\n  dunmere run " + kForm));

    drivers =
        app.add_subcommand("drivers", "list the six catalogue drivers, each with its registration");
    drivers->add_flag("--json", driversJson, "as JSON");
    drivers->footer(Example("  dunmere drivers --json"));

    list = app.add_subcommand("list", "list the user and the system DSNs with their drivers");
    list->add_flag("--json", listJson, "as JSON");
    list->footer(Example("  dunmere list"));

    dsnCommands.AddTo(app);

#ifdef DUNMERE_DRIVER_COMMAND
    CLI::App* driver = app.add_subcommand(
        "driver", "register or remove the Access driver (MDB Tools with dunmere's setup library)");
    driver->require_subcommand(1);
    driverInstall = driver->add_subcommand("install", "register the driver (idempotent)");
    driverInstall->add_option("--driver", driverPaths.driver, "the ODBC driver library");
    driverInstall->add_option("--setup", driverPaths.setup, "the setup library");
    AddDriverFlags(*driverInstall, driverDryRun, driverJson, driverDetailedExitCode,
                   "what would be registered: the keys as they would be stored");
    driverInstall->footer(Example("  dunmere driver install\n  dunmere driver install --dry-run"));
    driverRemove = driver->add_subcommand("remove", "remove the driver's registration");
    AddDriverFlags(*driverRemove, driverDryRun, driverJson, driverDetailedExitCode,
                   "what would be removed: the keys that would go, or those that would stay "
                   "where the registration is counted down");
    driverRemove->footer(
        Example("  dunmere driver remove\n  dunmere driver remove --dry-run --json"));
    driver->footer(Example("  dunmere driver install"));
#endif
}

std::string CommandPath(const CLI::App& app) {
    std::string path = "dunmere";
    const CLI::App* at = &app;
    while (true) {
        std::vector<const CLI::App*> parsed =
            at->get_subcommands([](const CLI::App*) { return true; });
        auto reached = std::find_if(parsed.begin(), parsed.end(),
                                    [](const CLI::App* sub) { return sub->parsed(); });
        if (reached == parsed.end()) return path;
        at = *reached;
        path += " " + at->get_name();
    }
}

}  // namespace dunmere::cli
