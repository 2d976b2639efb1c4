#include "commands/FormDestination.h"

#include "cli/CliErrors.h"
#include "output/StreamMessages.h"

#include <framework/vcl/FilerError.h>
#include <framework/vcl/FormFiles.h>
#include <platform/TextEncoding.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace dunmere::cli {

namespace fs = std::filesystem;

namespace {

platform::vcl::TFormFormat FormatOf(bool binary) {
    return binary ? platform::vcl::TFormFormat::Binary : platform::vcl::TFormFormat::Text;
}

// A name in quotes, on one line. Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) of
// a literal added to a temporary string.
std::string Quoted(const std::string& name) {
    std::string quoted = "'";
    quoted += OneLine(name);
    quoted += '\'';
    return quoted;
}

// Whether out is the program's own standard output, not a test's stream.
bool IsStandardOutput(const std::ostream& out) { return &out == &std::cout; }

}  // namespace

void CheckFormDestination(const std::string& file, bool force, bool binary, Io& io) {
    if (file == kStandardOutput) {
        if (binary && IsStandardOutput(io.out) && io.services.console.StandardOutputIsTerminal())
            throw CliError(
                "--binary: the binary form is not written to a terminal: send standard output "
                "to a file or a pipe, or name the file instead of -");
        return;
    }
    if (file.empty())
        throw CliError("FILE is empty: name the form file to write, or - for standard output");
    const fs::path path = platform::AnsiToPath(file);
    const std::string shown = Quoted(file);
    std::error_code error;
    // A link to a folder is a folder here too: the form would land in neither.
    if (fs::is_directory(fs::status(path, error)))
        throw CliError(shown + " is a folder: name the form file to write");
    const fs::file_status entry = fs::symlink_status(path, error);
    if (force || !fs::exists(entry)) return;
    if (fs::is_symlink(entry) && !fs::exists(fs::status(path, error))) {
        // The link's text as the system's ANSI text, like every name the command prints.
        const std::optional<std::string> linked =
            platform::PathToAnsi(fs::read_symlink(path, error));
        throw CliError(shown + " is a link to " +
                       (linked ? Quoted(*linked) : std::string("a file")) +
                       ", which does not exist: give --force to write the file it names; "
                       "nothing was written");
    }
    throw CliError("the file " + shown +
                   " exists: give --force to replace it; nothing was written");
}

void WriteFormDestination(const std::string& file, const platform::vcl::TComponent& component,
                          bool force, bool binary, Io& io) {
    try {
        if (file != kStandardOutput) {
            platform::vcl::SaveFormFile(
                file, component, FormatOf(binary),
                force ? platform::vcl::TReplace::Existing : platform::vcl::TReplace::Never);
            io.out << "dunmere: wrote " << file << '\n';
            return;
        }
        const std::string bytes =
            platform::vcl::SaveFormBytes("standard output", component, FormatOf(binary));
        if (!IsStandardOutput(io.out)) {
            io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return;
        }
        const std::unique_ptr<platform::IRawOutput> raw = io.services.console.RawStandardOutput();
        io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        io.out.flush();
        if (!io.out) throw CliError("could not write the form to standard output", kRefused);
    } catch (const platform::vcl::EFilerError& error) {
        throw CliError(error.what());
    }
}

}  // namespace dunmere::cli
