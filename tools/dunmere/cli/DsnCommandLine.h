#pragma once
// The command line of show, export and check, and their dispatch.

#include "output/Io.h"

#include <CLI/CLI.hpp>

#include <string>

namespace dunmere::cli {

struct DsnCommandLine {
    void AddTo(CLI::App& app);
    // Runs the command the parse reached; false when it reached none of these.
    bool Dispatch(Io& io, int& status) const;

    CLI::App* show = nullptr;
    CLI::App* exportCommand = nullptr;
    CLI::App* check = nullptr;
    std::string name;
    std::string file;
    bool system = false;
    bool json = false;
    bool binary = false;
    bool force = false;
    bool passwordStdin = false;
};

// One line of standard input, without its line end; a line that never comes is an error,
// not an empty password.
std::string ReadPasswordLine(std::istream& in);

}  // namespace dunmere::cli
