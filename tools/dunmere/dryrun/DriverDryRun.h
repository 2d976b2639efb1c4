#pragma once
// driver install|remove --dry-run: what the registration would become, told from the driver
// file as it is, in text or as JSON, and nothing written (Linux only).

#include "output/Io.h"

#include <AccessDriverRegistration.h>

#include <string>

namespace dunmere::cli {

// command: "driver install" or "driver remove". planned: whether the plan could be made (the
// real run would not fail); error says why not. Returns the exit status: 0, or 1 for a run
// that would fail.
int WriteDriverDryRun(const std::string& command, const drivers::access::RegistrationPlan& plan,
                      bool planned, const std::string& error, bool json, Io& io);

}  // namespace dunmere::cli
