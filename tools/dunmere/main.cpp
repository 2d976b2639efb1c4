// dunmere: the command-line program over the DSN creator component and its form files.

#include "Cli.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return dunmere::cli::RunCli(arguments, {std::cin, std::cout, std::cerr});
}
