#include "Commands.h"

#include "CliErrors.h"
#include "OdbcKeys.h"
#include "Output.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/Binding.h>

#include <memory>

namespace dunmere::cli {

namespace {

// The driver's registration, every value its key holds, in the store's order; false when
// the driver has no key.
bool ReadRegistration(const std::string& description, std::vector<AttributePair>& values) {
    std::unique_ptr<platform::TRegistry> registry = platform::Current().registry->Create();
    registry->SetRootKey(platform::RootKey::LocalMachine);
    if (!registry->OpenKeyReadOnly(DriverKey(description))) return false;
    for (const std::string& name : registry->GetValueNames())
        values.push_back({name, registry->ReadString(name)});
    registry->CloseKey();
    return true;
}

}  // namespace

int DriversCommand(bool json, Io& io) {
    std::vector<DriverRow> rows;
    for (int32_t number = 1; number <= 6; ++number) {
        DriverRow row;
        row.number = number;
        row.description = AccessDSNCodeUnit::GetDSNTypeString(number, row.fileType);
        row.registered = ReadRegistration(row.description, row.registration);
        rows.push_back(std::move(row));
    }
    if (json) WriteDriversJson(io.out, rows);
    else WriteDriversText(io.out, rows);
    return kSuccess;
}

int ListCommand(bool json, Io& io) {
    platform::IDataSourceList& list = *platform::Current().dataSources;
    std::vector<DataSourceRow> rows;
    for (platform::DataSourceEntry& entry : list.UserDataSources())
        rows.push_back({"user", std::move(entry.name), std::move(entry.driver)});
    for (platform::DataSourceEntry& entry : list.SystemDataSources())
        rows.push_back({"system", std::move(entry.name), std::move(entry.driver)});
    if (json) WriteDataSourcesJson(io.out, rows);
    else WriteDataSourcesText(io.out, rows);
    return kSuccess;
}

}  // namespace dunmere::cli
