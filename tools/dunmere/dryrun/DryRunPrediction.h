#pragma once
// What the ODBC installer and the driver's setup would answer to a request, told without
// sending it: a dry run that answers true where the real run fails would be a lie.

#include <platform/InstallerStore.h>

#include <cstdint>
#include <string>

namespace dunmere::cli {

class RunDsnNames;

// Why the request would be refused, or empty when nothing known refuses it. Reads the
// registry in force and the installer's store, and writes nothing.
// names: in a dry run of a form, what its earlier components would have added and removed.
std::string PredictRefusal(const platform::IInstallerStore& store, int32_t request,
                           const std::string& driver, const std::string& attributes,
                           RunDsnNames* names = nullptr);

#ifndef _WIN32
// Why this user could not write the DSN file that a request of that code goes to (with the
// advice to run as root for the system file); empty when it could.
std::string DsnFileWriteFault(const platform::IInstallerStore& store, int32_t request);
// "FILE in place: why" when the request would rewrite its DSN file in place; empty otherwise.
std::string DsnFileInPlaceNote(const platform::IInstallerStore& store, int32_t request);
#endif

}  // namespace dunmere::cli
