#pragma once
// The installer in force, with what it said kept for the report: its answer to the last
// request and its own messages, read right after the call, before anything else can post
// or clear them.

#include <platform/OdbcInstaller.h>

#include <optional>

namespace dunmere::cli {

class ReportingInstaller final : public platform::IOdbcInstaller {
public:
    explicit ReportingInstaller(platform::IOdbcInstaller& inner) : inner_(inner) {}

    bool SQLConfigDataSource(int32_t request, const std::string& driver,
                             const std::string& attributes) override;
    std::vector<platform::InstallerError> InstallerErrors() override { return errors_; }

    // Empty while no request was sent.
    std::optional<bool> LastAnswer() const { return lastAnswer_; }

private:
    platform::IOdbcInstaller& inner_;
    std::optional<bool> lastAnswer_;
    std::vector<platform::InstallerError> errors_;
};

}  // namespace dunmere::cli
