#pragma once
// The dunmere command: its options, its subcommands and their dispatch.

#include "Io.h"

#include <string>
#include <vector>

namespace dunmere::cli {

// Runs the command line (without the program's name) and returns the exit status.
int RunCli(const std::vector<std::string>& arguments, Io io);

}  // namespace dunmere::cli
