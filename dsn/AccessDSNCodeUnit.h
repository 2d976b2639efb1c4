#pragma once
// DSN services: name the ODBC driver behind a driver number, read a driver's
// registration, send add, configure and remove requests to the ODBC installer, and
// record a DSN's workgroup file. Stateless.
//
// Each request comes twice: with the services it uses passed in, giving what happened
// (DsnOutcome.h), and as the bool function over the process-wide services (true on success),
// which throws on the registry error that the outcome holds.

#include <cstdint>
#include <string>

#include <dsn/DsnOutcome.h>
#include <dsn/DsnServices.h>
#include <dsn/RequestCodes.h>
#include <dsn/TShortString.h>

namespace AccessDSNCodeUnit {

// A driver's registration values, each cut to its capacity.
struct TODBCDriverInfo {
    TShortString<127> Driver;
    TShortString<20> DriverODBCVer;
    TShortString<100> DSN;
    TShortString<20> FileExtns;
    TShortString<20> UID;
};

// The driver description for driver number 1 to 6, with its file type in FileType;
// both empty for any other number.
std::string GetDSNTypeString(int32_t DBType, std::string& FileType);

// The registration of the named driver; five empty fields when it is not registered
// or when the name cannot be a registry key name (a backslash or a control character).
TODBCDriverInfo GetODBCInfo(std::string DriverName);

// One installer request each. A DSN name that IsValidDSNName refuses, and a NUL inside
// any text but ExtraAttributes, give false: neither the installer nor the registry is called.
// CreateDSN and ConfigureDSN also give false, without calling the installer, when the
// driver's registered "Driver" path is longer than TODBCDriverInfo::Driver holds.
bool CreateDSN(int32_t Request, int32_t DBType, std::string DSNName, std::string Description,
               std::string DatabaseFile, std::string DefaultDir, std::string WorkGroupFile,
               std::string UserID, std::string Password, std::string ExtraAttributes);
bool ConfigureDSN(int32_t Request, int32_t DBType, std::string DSNName, std::string Description,
                  std::string DatabaseFile, std::string DefaultDir, std::string WorkGroupFile,
                  std::string UserID, std::string Password, std::string ExtraAttributes);
bool RemoveDSN(int32_t Request, int32_t DBType, std::string DSNName);

DsnOutcome CreateDSNWith(const DsnServices& services, int32_t Request, int32_t DBType,
                         const std::string& DSNName, const std::string& Description,
                         const std::string& DatabaseFile, const std::string& DefaultDir,
                         const std::string& WorkGroupFile, const std::string& UserID,
                         const std::string& Password, const std::string& ExtraAttributes);
DsnOutcome ConfigureDSNWith(const DsnServices& services, int32_t Request, int32_t DBType,
                            const std::string& DSNName, const std::string& Description,
                            const std::string& DatabaseFile, const std::string& DefaultDir,
                            const std::string& WorkGroupFile, const std::string& UserID,
                            const std::string& Password, const std::string& ExtraAttributes);
DsnOutcome RemoveDSNWith(const DsnServices& services, int32_t Request, int32_t DBType,
                         const std::string& DSNName);

// Write MDWFile as the "SystemDB" value of an existing system (machine) or user DSN; an
// empty or invalid DSN name gives false without touching the registry.
bool RegisterSystemMDW(std::string DSNName, std::string MDWFile);
bool RegisterMDW(std::string DSNName, std::string MDWFile);

// The same step on the services given; a registry error is thrown, as the registry raised it.
WorkgroupOutcome RegisterSystemMDWWith(const DsnServices& services, const std::string& DSNName,
                                       const std::string& MDWFile);
WorkgroupOutcome RegisterMDWWith(const DsnServices& services, const std::string& DSNName,
                                 const std::string& MDWFile);

// Whether a name may be used as a DSN name: no control character and none of ODBC's
// reserved characters: [ ] { } ( ) , ; ? * = ! @ and the backslash.
bool IsValidDSNName(const std::string& DSNName);

}  // namespace AccessDSNCodeUnit
