/*
 * Forwards a request to the wrapped installer and replaces the kept answer and messages, so both
 * describe the latest request.
 */
#include "ReportingInstaller.h"

namespace dunmere::cli {

bool ReportingInstaller::SQLConfigDataSource(int32_t request, const std::string& driver,
                                             const std::string& attributes) {
    lastAnswer_ = inner_.SQLConfigDataSource(request, driver, attributes);
    errors_ = inner_.InstallerErrors();
    return *lastAnswer_;
}

}  // namespace dunmere::cli
