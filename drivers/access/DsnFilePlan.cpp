#include "DsnFilePlan.h"

#include "DsnStore.h"

#include <IniFileStore.h>
#include <IniText.h>
#include <platform/OdbcNames.h>

#include <map>
#include <utility>

namespace drivers::access {

namespace ini = platform::unixodbc;

// Each file as the plan holds it, read the first time it is asked for.
struct DsnFilePlan::Files {
    std::map<std::string, ini::IniDocument> documents;

    ini::IniDocument& Document(const std::string& file) {
        auto at = documents.find(file);
        if (at == documents.end())
            at = documents.emplace(file, ini::ReadIniFile(file).value_or(ini::IniDocument())).first;
        return at->second;
    }
};

DsnFilePlan::DsnFilePlan() : files_(std::make_unique<Files>()) {}

DsnFilePlan::~DsnFilePlan() = default;

std::optional<PlannedDsn> DsnFilePlan::Dsn(const std::string& file, const std::string& name) {
    const ini::IniDocument& document = files_->Document(file);
    if (ini::SameIniName(name, platform::kDataSourceIndex) || !document.HasSection(name))
        return std::nullopt;
    PlannedDsn planned;
    for (std::string& key : document.Keys(name)) {
        std::string value = document.Value(name, key).value_or(std::string());
        planned.keys.push_back({std::move(key), std::move(value)});
    }
    planned.text = document.SectionText(name);
    return planned;
}

bool DsnFilePlan::Apply(const DsnRequest& request, const std::string& file, RequestError& error) {
    ini::IniDocument& document = files_->Document(file);
    ini::IniDocument planned = document;
    if (!ApplyRequest(request, file, planned, error)) return false;
    document = std::move(planned);
    return true;
}

void DsnFilePlan::SetValue(const std::string& file, const std::string& dsn, const std::string& key,
                           const std::string& value) {
    ini::IniDocument& document = files_->Document(file);
    if (document.HasSection(dsn)) document.SetValue(dsn, key, value, DsnLinePlacement(file));
}

}  // namespace drivers::access
