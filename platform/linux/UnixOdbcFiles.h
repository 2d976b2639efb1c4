#pragma once
// Where unixODBC keeps its INI files, as unixODBC itself resolves them
// (ODBCSYSINI, ODBCINI, HOME and its built-in system folder).

#include <optional>
#include <string>

namespace platform::unixodbc {

std::string UserDsnFile();    // the user DSN file, e.g. ~/.odbc.ini
std::string SystemDsnFile();  // the system DSN file, e.g. /etc/odbc.ini
std::string DriverFile();     // the driver file, e.g. /etc/odbcinst.ini

// The DSN file that a request inside SQLConfigDataSource writes to, by the mode it runs in
// (RequestConfigMode): the system file in system mode, the user file otherwise (user mode,
// and both, where writes go to the user); nothing where the mode cannot be learnt.
std::optional<std::string> DsnFileForRequestMode();

}  // namespace platform::unixodbc
