#pragma once
// Where save and export put the form file they make: a file that is not there yet, one that
// is there only with --force (replaced as SaveFormFile replaces a file), or standard output
// for "-".

#include "output/Io.h"

#include <framework/vcl/Classes.h>

#include <string>

namespace dunmere::cli {

// The name that stands for standard output.
inline constexpr const char* kStandardOutput = "-";

// Before anything is made: a CliError (exit 2) for a folder, and for a file, a link or a link
// to nothing at file unless force; with the binary form, for standard output when it is a
// terminal. The file is left untouched.
void CheckFormDestination(const std::string& file, bool force, bool binary, Io& io);

// Writes the component's form; to a file, "dunmere: wrote FILE" on io.out, to standard output
// the form alone. Without force a file that appeared after the check is kept, not replaced.
void WriteFormDestination(const std::string& file, const platform::vcl::TComponent& component,
                          bool force, bool binary, Io& io);

}  // namespace dunmere::cli
