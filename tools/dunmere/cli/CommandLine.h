#pragma once
// The dunmere command line: every command with its options and its help, and the values
// a parse leaves behind for the handlers.

#include "commands/Commands.h"
#include "cli/CreatorOptions.h"
#include "cli/DsnCommandLine.h"
#ifdef DUNMERE_DRIVER_COMMAND
#include "commands/DriverCommand.h"
#endif

#include <CLI/CLI.hpp>

#include <string>

namespace dunmere::cli {

// The flags every executing command has.
struct ExecuteFlags {
    bool system = false;
    bool makeDefault = false;
    ExecuteSettings settings;
};

struct CommandLine {
    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    CLI::App app;

    CLI::App* add = nullptr;
    CreatorOptions addOptions;
    ExecuteFlags addFlags;

    CLI::App* config = nullptr;
    CreatorOptions configOptions;
    ExecuteFlags configFlags;

    CLI::App* remove = nullptr;
    CreatorOptions removeOptions;
    ExecuteFlags removeFlags;

    CLI::App* run = nullptr;
    std::string runFile;
    bool runDryRun = false;
    bool runJson = false;
    bool runKeepGoing = false;
    bool runQuiet = false;
    bool runDiff = false;
    bool runDetailedExitCode = false;

    CLI::App* save = nullptr;
    CreatorOptions saveOptions;
    std::string saveFile;
    std::string saveAction = "add";
    std::string saveComponent = "AccessDSNCreator1";
    bool saveSystem = false;
    bool saveDefault = false;
    bool saveBinary = false;
    bool saveForce = false;

    CLI::App* drivers = nullptr;
    bool driversJson = false;

    CLI::App* list = nullptr;
    bool listJson = false;

    DsnCommandLine dsnCommands;

#ifdef DUNMERE_DRIVER_COMMAND
    CLI::App* driverInstall = nullptr;
    CLI::App* driverRemove = nullptr;
    DriverPaths driverPaths;
    bool driverDryRun = false;
    bool driverJson = false;
    bool driverDetailedExitCode = false;
#endif
};

// "dunmere add" and so on: the commands the parse reached.
std::string CommandPath(const CLI::App& app);

}  // namespace dunmere::cli
