#pragma once
// A dry run's own record as JSON: its requests, registry writes, messages and result, which
// the writing commands' JSON document keeps beside its operations.

#include "dryrun/DryRunReport.h"

#include <nlohmann/json.hpp>

namespace dunmere::cli {

// named: headed by the component's name ("component").
nlohmann::ordered_json DryRunReportJson(const DryRunReport& report, bool named);

}  // namespace dunmere::cli
