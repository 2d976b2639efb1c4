// The dry run's plan of unixODBC's DSN files: each file as the store reads it, changed in
// memory by the setup library's own change for each request (drivers/access/DsnStore.h), so
// that what the dry run shows is what the real run's store writes, byte for byte.

#include "dryrun/StorePlan.h"

#include <DsnRequest.h>
#include <DsnStore.h>
#include <platform/linux/IniFileStore.h>
#include <platform/linux/IniText.h>
#include <platform/linux/UnixOdbcFiles.h>

#include <dsn/RequestCodes.h>
#include <platform/OdbcNames.h>

#include <map>
#include <optional>

namespace dunmere::cli {

namespace {

namespace ini = platform::unixodbc;
namespace access = drivers::access;

class IniStorePlan final : public StorePlan {
public:
    StoredDsn Current(platform::DsnScope scope, const std::string& name) override {
        StoredDsn stored;
        try {
            const ini::IniDocument& document = Document(FileOf(scope));
            if (ini::SameIniName(name, platform::kDataSourceIndex) || !document.HasSection(name))
                return stored;
            // As the attribute reader reads it: a key given twice reads as its first value.
            stored.attributes.emplace();
            for (std::string& key : document.Keys(name)) {
                std::string value = document.Value(name, key).value_or(std::string());
                stored.attributes->push_back({std::move(key), std::move(value)});
            }
            stored.text = document.SectionText(name);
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
            ini::IniDocument& document = Document(file);
            ini::IniDocument planned = document;
            if (!access::ApplyRequest(parsed, file, planned, error)) return Refusal(error);
            document = std::move(planned);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    void PlanValue(platform::DsnScope scope, const std::string& dsn, const std::string& key,
                   const std::string& value) override {
        const std::string file = FileOf(scope);
        try {
            ini::IniDocument& document = Document(file);
            if (document.HasSection(dsn))
                document.SetValue(dsn, key, value, access::DsnLinePlacement(file));
        } catch (const std::exception&) {
            // The real write would fail as the dry run's registry does not: the step's own
            // refusal is told by the registry's reads.
        }
    }

private:
    static std::string FileOf(platform::DsnScope scope) {
        return scope == platform::DsnScope::System ? ini::SystemDsnFile() : ini::UserDsnFile();
    }

    static std::string Refusal(const access::RequestError& error) {
        return "installer error " + std::to_string(error.code) +
               ": Access driver setup: " + error.message;
    }

    // The file as the store reads it, the first time it is asked for; empty where there is none.
    ini::IniDocument& Document(const std::string& file) {
        auto at = documents_.find(file);
        if (at == documents_.end())
            at =
                documents_.emplace(file, ini::ReadIniFile(file).value_or(ini::IniDocument())).first;
        return at->second;
    }

    std::map<std::string, ini::IniDocument> documents_;
};

}  // namespace

std::unique_ptr<StorePlan> MakeIniStorePlan() { return std::make_unique<IniStorePlan>(); }

}  // namespace dunmere::cli
