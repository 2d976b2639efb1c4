#pragma once
// An ODBC installer that records each request and answers as the test says.

#include <platform/OdbcInstaller.h>

#include <functional>

namespace platform::testing {

struct InstallerCall {
    int32_t request;
    std::string driver;
    std::string attributes;  // byte for byte, final NUL included
};

class RecordingInstaller final : public IOdbcInstaller {
public:
    bool SQLConfigDataSource(int32_t request, const std::string& driver,
                             const std::string& attributes) override;
    std::vector<InstallerError> InstallerErrors() override { return errors; }

    std::vector<InstallerCall> calls;
    bool answer = true;
    // When set, decides the answer (and may act, e.g. create the DSN's key).
    std::function<bool(const InstallerCall&)> respond;
    std::vector<InstallerError> errors;
};

}  // namespace platform::testing
