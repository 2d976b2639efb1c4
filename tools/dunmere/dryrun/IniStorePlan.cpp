// The dry run's plan of unixODBC's DSN files: each file of the store as it reads it, changed
// in memory by the setup library's own change for each request (drivers/access/DsnFilePlan.h),
// so that what the dry run shows is what the real run's store writes, byte for byte.

#include "dryrun/StorePlan.h"

#include <DsnFilePlan.h>
#include <DsnRequest.h>

#include <dsn/RequestCodes.h>
#include <platform/InstallerStore.h>

#include <utility>

namespace dunmere::cli {

namespace {

namespace access = drivers::access;

class IniStorePlan final : public StorePlan {
public:
    explicit IniStorePlan(const platform::IInstallerStore& store) : store_(store) {}

    StoredDsn Current(platform::DsnScope scope, const std::string& name) override {
        StoredDsn stored;
        try {
            std::optional<access::PlannedDsn> planned = files_.Dsn(FileOf(scope), name);
            if (!planned) return stored;
            stored.attributes.emplace();
            for (access::KeyValue& key : planned->keys)
                stored.attributes->push_back({std::move(key.key), std::move(key.value)});
            stored.text = std::move(planned->text);
        } catch (const std::exception&) {
            stored = StoredDsn{};
            stored.read = false;
        }
        return stored;
    }

    std::string PlanRequest(int32_t request, const std::string& driver,
                            const std::string& attributes) override {
        access::DsnRequest parsed;
        access::RequestError error;
        if (!access::ReadDsnRequest(static_cast<unsigned>(request), driver.c_str(),
                                    attributes.c_str(), parsed, error))
            return Refusal(error);
        // The command names the request's scope for the setup library: the request's own file.
        const std::string file =
            FileOf(AccessDSNCodeUnit::IsSystemRequest(request) ? platform::DsnScope::System
                                                               : platform::DsnScope::User);
        try {
            if (!files_.Apply(parsed, file, error)) return Refusal(error);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    void PlanValue(platform::DsnScope scope, const std::string& dsn, const std::string& key,
                   const std::string& value) override {
        const std::string file = FileOf(scope);
        try {
            files_.SetValue(file, dsn, key, value);
        } catch (const std::exception&) {
            // The real write would fail as the dry run's registry does not: the step's own
            // refusal is told by the registry's reads.
        }
    }

private:
    std::string FileOf(platform::DsnScope scope) const {
        return store_.DsnFile(scope == platform::DsnScope::System);
    }

    static std::string Refusal(const access::RequestError& error) {
        return "installer error " + std::to_string(error.code) +
               ": Access driver setup: " + error.message;
    }

    const platform::IInstallerStore& store_;
    access::DsnFilePlan files_;
};

}  // namespace

std::unique_ptr<StorePlan> MakeIniStorePlan(const platform::IInstallerStore& store) {
    return std::make_unique<IniStorePlan>(store);
}

}  // namespace dunmere::cli
