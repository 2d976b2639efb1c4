#pragma once
// Where the driver manager, when it opens a DSN, reads it otherwise than the DSN's file reads on
// its own: unixODBC appends a system DSN file to the user's by rules of their own
// (IniDocument::AppendedEntries). show and check tell the two readings apart.

#include <platform/DsnAttributes.h>

#include <string>
#include <vector>

namespace dunmere::cli {

// One sentence for each difference between stored (the file's own reading) and what the
// driver manager reads at connect time; none where the two agree.
std::vector<std::string> ConnectTimeDifferences(const std::string& name, platform::DsnScope scope,
                                                const std::vector<platform::DsnAttribute>& stored);

}  // namespace dunmere::cli
