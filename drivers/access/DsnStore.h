#pragma once
// Carries out a checked request on unixODBC's DSN file of the request's config mode, in
// one locked, atomic rewrite of the file.

#include "DsnRequest.h"

#include <IniDocument.h>

#include <optional>
#include <string>

namespace drivers::access {

bool CarryOut(const DsnRequest& request, RequestError& error);

// The change CarryOut makes to the text of the DSN file (named file, for the placement of its
// lines and for messages), made on document: false, with error, where the request is refused,
// and the document is then not to be written. A dry run plans the write by it.
bool ApplyRequest(const DsnRequest& request, const std::string& file,
                  platform::unixodbc::IniDocument& document, RequestError& error);

// The DSN file the request works on, as CarryOut finds it; nothing where the config mode
// cannot be learnt.
std::optional<std::string> RequestDsnFile(const DsnRequest& request);

// Where a changed line of the DSN file begins: unixODBC reads the system file in two ways
// when it opens a DSN (IniDocument::AppendedEntries), and a line both are to find begins at
// column 0.
platform::unixodbc::IniDocument::Placement DsnLinePlacement(const std::string& file);

}  // namespace drivers::access
