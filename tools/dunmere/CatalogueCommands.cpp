#include "Commands.h"

#include "CliErrors.h"
#include "OdbcKeys.h"
#include "Output.h"

#include <dsn/AccessDSNCodeUnit.h>
#include <platform/Binding.h>

#include <memory>

namespace dunmere::cli {

namespace {

// Whether the driver has a registration at all (GetODBCInfo gives empty fields for a driver
// without one and for one whose key holds nothing), and its setup libraries and count.
bool ReadRegistration(const std::string& description, DriverRow& row) {
    std::unique_ptr<platform::TRegistry> registry = platform::Current().registry->Create();
    registry->SetRootKey(platform::RootKey::LocalMachine);
    if (!registry->OpenKeyReadOnly(DriverKey(description)))
        return false;
    row.setup = registry->ReadString("Setup");
    row.setup64 = registry->ReadString("Setup64");
    row.driver64 = registry->ReadString("Driver64");
    row.usageCount = registry->ReadString("UsageCount");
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
        const AccessDSNCodeUnit::TODBCDriverInfo info = AccessDSNCodeUnit::GetODBCInfo(row.description);
        row.driver = info.Driver.Str();
        row.driverODBCVer = info.DriverODBCVer.Str();
        row.dsn = info.DSN.Str();
        row.fileExtns = info.FileExtns.Str();
        row.uid = info.UID.Str();
        row.registered = ReadRegistration(row.description, row);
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
