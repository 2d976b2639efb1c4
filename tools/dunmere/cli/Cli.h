#pragma once
// The dunmere command: its options, its subcommands and their dispatch.

#include "output/Io.h"

#include <optional>
#include <string>
#include <vector>

namespace dunmere::cli {

// Runs the command line (without the program's name) and returns the exit status.
int RunCli(const std::vector<std::string>& arguments, Io io);

// The same for arguments as the program received them: an empty one could not be brought into
// the ANSI code page. Such a command line runs nothing: one line on the error stream names the
// option the argument belongs to, and the status is 2.
int RunCli(const std::vector<std::optional<std::string>>& arguments, Io io);

// The option that the argument at index belongs to, for messages: "--name" for "--name" itself,
// for "--name=..." and for the value after "--name"; else "argument N" (counted from 1).
std::string ArgumentName(const std::vector<std::optional<std::string>>& arguments,
                         std::size_t index);

}  // namespace dunmere::cli
