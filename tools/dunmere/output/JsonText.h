#pragma once
// Texts for the JSON reports. JSON holds Unicode only; the system's texts are bytes in its
// ANSI code page (UTF-8 on Linux), and a name written into a DSN file by hand may hold bytes
// that are no character there.

#include <nlohmann/json.hpp>

#include <string>

namespace dunmere::cli {

// object[field] = the text as UTF-8 (U+FFFD for each byte that is no character). When that
// does not give the text back byte for byte, object[field + "Hex"] holds its bytes as
// upper-case hex as well, so that a script can pass the very name back to the command.
void PutText(nlohmann::ordered_json& object, const std::string& field, const std::string& text);

}  // namespace dunmere::cli
