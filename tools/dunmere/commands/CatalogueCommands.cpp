#include "commands/Commands.h"

#include "cli/CliErrors.h"
#include "execution/OdbcKeys.h"
#include "output/Output.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/Binding.h>

#include <memory>

namespace dunmere::cli {

namespace {

// The driver's registration, every value its key holds, in the store's order, how long its
// Driver value is (GetODBCInfo cuts it to its field) and its setup libraries; false when the
// driver has no key.
bool ReadRegistration(const std::string& description, DriverRow& row) {
    std::unique_ptr<platform::TRegistry> registry = platform::Current().registry->Create();
    registry->SetRootKey(platform::RootKey::LocalMachine);
    if (!registry->OpenKeyReadOnly(DriverKey(description))) return false;
    for (const std::string& name : registry->GetValueNames())
        row.registration.push_back({name, registry->ReadString(name)});
    row.driverLength = registry->ReadString("Driver").size();
    row.setup = registry->ReadString("Setup");
    row.setup64 = registry->ReadString("Setup64");
    registry->CloseKey();
#ifndef _WIN32
    // unixODBC built for 64 bits loads a driver's Setup64 where it is set, its Setup otherwise.
    row.loadedSetupKey = sizeof(long) == 8 && !row.setup64.empty() ? "Setup64" : "Setup";
#endif
    return true;
}

}  // namespace

int DriversCommand(bool json, Io& io) {
    std::vector<DriverRow> rows;
    for (int32_t number = 1; number <= 6; ++number) {
        DriverRow row;
        row.number = number;
        row.description = AccessDSNCodeUnit::GetDSNTypeString(number, row.fileType);
        // What a DSN would be given: the Driver field of the registration as GetODBCInfo reads it.
        row.driver = AccessDSNCodeUnit::GetODBCInfo(row.description).Driver.Str();
        row.registered = ReadRegistration(row.description, row);
        rows.push_back(std::move(row));
    }
    if (json)
        WriteDriversJson(io.out, rows);
    else
        WriteDriversText(io.out, rows);
    return kSuccess;
}

int ListCommand(bool json, Io& io) {
    platform::IDataSourceList& list = *platform::Current().dataSources;
    std::vector<DataSourceRow> rows;
    for (platform::DataSourceEntry& entry : list.UserDataSources())
        rows.push_back(
            {"user", std::move(entry.name), std::move(entry.driver), std::move(entry.unheldName)});
    for (platform::DataSourceEntry& entry : list.SystemDataSources())
        rows.push_back({"system", std::move(entry.name), std::move(entry.driver),
                        std::move(entry.unheldName)});
    if (json)
        WriteDataSourcesJson(io.out, rows);
    else
        WriteDataSourcesText(io.out, rows);
    return kSuccess;
}

}  // namespace dunmere::cli
