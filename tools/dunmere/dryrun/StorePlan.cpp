#include "dryrun/StorePlan.h"

#include "commands/DsnTarget.h"
#include "execution/OdbcKeys.h"

#include <dsn/RequestCodes.h>
#include <platform/OdbcNames.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace dunmere::cli {

namespace {

namespace dsn = AccessDSNCodeUnit;

bool IsKey(const std::string& a, const char* b) { return platform::SameOdbcName(a, b); }

// The keys a DSN's key is given as the installer is asked: each of the request's pairs but
// the name and the password (given when connecting, never stored), at the place it has, with
// the last value given for it; Driver is the registration's library, as SQLWriteDSNToIni
// records it.
class AttributeStorePlan final : public StorePlan {
public:
    StoredDsn Current(platform::DsnScope scope, const std::string& name) override {
        auto at = planned_.find({scope, platform::OdbcNameKey(name)});
        if (at == planned_.end()) return ReadStoredDsn(scope, name);
        StoredDsn stored;
        stored.attributes = at->second;
        return stored;
    }

    std::string PlanRequest(int32_t request, const std::string& driver,
                            const std::string& attributes) override {
        const platform::DsnScope scope =
            dsn::IsSystemRequest(request) ? platform::DsnScope::System : platform::DsnScope::User;
        const std::string name =
            request == dsn::ODBC_REMOVE_DEFAULT_DSN ? "Default" : DsnOfAttributes(attributes);
        std::optional<std::vector<platform::DsnAttribute>> after;
        if (dsn::IsAddRequest(request)) {
            after.emplace();
            after->push_back({"Driver", ReadRegistryValue(platform::RootKey::LocalMachine,
                                                          DriverKey(driver), "Driver")
                                            .value_or(std::string())});
        } else if (dsn::IsConfigureRequest(request)) {
            after = Current(scope, name).attributes;
            if (!after) return {};
        }
        if (after) {
            std::size_t start = 0;
            while (start < attributes.size()) {
                std::size_t end = attributes.find('\0', start);
                if (end == std::string::npos) end = attributes.size();
                if (end == start) break;
                const std::string pair = attributes.substr(start, end - start);
                start = end + 1;
                const std::size_t equals = pair.find('=');
                std::string key = pair.substr(0, equals);
                std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
                if (IsKey(key, "DSN") || IsKey(key, "PWD") || IsKey(key, "Driver")) continue;
                Set(*after, key, value);
            }
        }
        planned_[{scope, platform::OdbcNameKey(name)}] = std::move(after);
        return {};
    }

    void PlanValue(platform::DsnScope scope, const std::string& name, const std::string& key,
                   const std::string& value) override {
        std::optional<std::vector<platform::DsnAttribute>> after = Current(scope, name).attributes;
        if (!after) after.emplace();
        Set(*after, key, value);
        planned_[{scope, platform::OdbcNameKey(name)}] = std::move(after);
    }

private:
    static void Set(std::vector<platform::DsnAttribute>& attributes, const std::string& key,
                    const std::string& value) {
        for (platform::DsnAttribute& attribute : attributes)
            if (platform::SameOdbcName(attribute.key, key)) {
                attribute.value = value;
                return;
            }
        attributes.push_back({key, value});
    }

    std::map<std::pair<platform::DsnScope, std::string>,
             std::optional<std::vector<platform::DsnAttribute>>>
        planned_;
};

}  // namespace

std::unique_ptr<StorePlan> StorePlan::ForCurrentStore(
    [[maybe_unused]] const platform::IInstallerStore& store) {
#ifndef _WIN32
    if (&platform::CurrentDsnAttributes() == &platform::NativeDsnAttributes())
        return MakeIniStorePlan(store);
#endif
    return std::make_unique<AttributeStorePlan>();
}

}  // namespace dunmere::cli
