#pragma once
// The commands about one existing DSN: show its attributes, export it as a form file, and
// check that it opens through the driver manager.

#include "output/Io.h"

#include <platform/DsnAttributes.h>

#include <optional>
#include <string>

namespace dunmere::cli {

// show: every attribute as the store keeps it, the password masked.
int ShowCommand(const std::string& name, platform::DsnScope scope, bool json, Io& io);

// export: a form file with one TAccessDSNCreator that recreates the DSN; an existing file is
// replaced only with force; "-" is standard output (commands/FormDestination.h).
int ExportCommand(const std::string& name, const std::string& file, platform::DsnScope scope,
                  bool binary, bool force, Io& io);

// check: opens the DSN as an application does; the password, if any, goes only into the
// connection string.
int CheckCommand(const std::string& name, platform::DsnScope scope, bool json,
                 const std::optional<std::string>& password, Io& io);

// "user" or "system".
std::string ScopeName(platform::DsnScope scope);

// The DSN's attributes, or a CliError (exit 1) that names the other scope when the DSN is
// found there.
std::vector<platform::DsnAttribute> ReadDsn(const std::string& name, platform::DsnScope scope);

// A CliError (exit 1) when there is no DSN of that name in scope but one in the other scope:
// the request would go to the wrong one, most likely for a --system too many or too few.
void RefuseIfOnlyInOtherScope(const std::string& name, platform::DsnScope scope);

// Why there is nothing to remove, for remove --if-exists: "there is none", and where a DSN of
// that name is instead ("; there is a system DSN of that name, which --system removes");
// nothing when the DSN is there, or when its values cannot be read (it is there all the same).
std::optional<std::string> AbsenceOf(const std::string& name, platform::DsnScope scope);

}  // namespace dunmere::cli
