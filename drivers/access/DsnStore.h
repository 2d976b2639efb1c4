#pragma once
// Carries out a checked request on unixODBC's DSN file of the request's config mode, in
// one locked, atomic rewrite of the file.

#include "DsnRequest.h"

namespace drivers::access {

bool CarryOut(const DsnRequest& request, RequestError& error);

}  // namespace drivers::access
