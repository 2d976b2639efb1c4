#pragma once
// The reports of the commands, as text (the texts' own bytes, one item a line) or as JSON
// (UTF-8, converted from the system's ANSI code page).

#include "dryrun/DryRunReport.h"
#include "output/Reports.h"

#include <platform/InstallerStore.h>

#include <ostream>
#include <vector>

namespace dunmere::cli {

// One report, or several (from a form file) each headed by its component's name.
// Where a registry write lands is named as the installer's store names it.
void WriteDryRunText(std::ostream& out, const std::vector<DryRunReport>& reports, bool named,
                     const platform::IInstallerStore& store);
void WriteDryRunJson(std::ostream& out, const std::vector<DryRunReport>& reports, bool named);

void WriteDriversText(std::ostream& out, const std::vector<DriverRow>& rows);
void WriteDriversJson(std::ostream& out, const std::vector<DriverRow>& rows);

void WriteDataSourcesText(std::ostream& out, const std::vector<DataSourceRow>& rows);
void WriteDataSourcesJson(std::ostream& out, const std::vector<DataSourceRow>& rows);

}  // namespace dunmere::cli
