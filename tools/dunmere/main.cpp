// dunmere: the command-line program over the DSN creator component and its form files.

#include "CommandServices.h"
#include "cli/Cli.h"

#include <platform/console/ConsoleStreams.h>

#include <iostream>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef _WIN32
#include <platform/win32/WideText.h>

// The wide command line, as the user typed it: the narrow one has been through the code
// page's best fit already, which turns "Dāta" into "Data" (another file) and "Данные" into
// "??????" without a word.
int wmain(int argc, wchar_t** argv) {
    platform::console::ConsoleStreams console;
    std::vector<std::optional<std::string>> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::wstring_view argument = argv[i];
        std::optional<std::string> text = platform::win32::WideToAnsi(argument);
        const std::size_t equals = argument.find(L'=');
        if (!text && argument.starts_with(L"--") && equals != std::wstring_view::npos) {
            // "--option=value" whose value cannot be held: the option alone still names it.
            if (std::optional<std::string> option =
                    platform::win32::WideToAnsi(argument.substr(0, equals))) {
                arguments.push_back(std::move(option));
            }
        }
        arguments.push_back(std::move(text));
    }
    return dunmere::cli::RunCli(
        arguments, {std::cin, std::cout, std::cerr, dunmere::cli::NativeCommandServices()});
}
#else
int main(int argc, char** argv) {
#ifdef __GLIBC__
    // A run rewrites a DSN file once for each of its components, each time with buffers of
    // the file's size: memory that is freed stays with the process for the next one, rather
    // than going back to the system and coming back as fresh pages to fault in.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
    platform::console::ConsoleStreams console;
    std::vector<std::optional<std::string>> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return dunmere::cli::RunCli(
        arguments, {std::cin, std::cout, std::cerr, dunmere::cli::NativeCommandServices()});
}
#endif
