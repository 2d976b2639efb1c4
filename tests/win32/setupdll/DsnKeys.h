#pragma once
// Where a Windows driver's setup keeps a DSN: the key ODBC.INI\<dsn> below the root of
// the config mode, and the DSN's entry in ODBC.INI\ODBC Data Sources.

#include "AttributePairs.h"

#include <windows.h>

#include <string>
#include <vector>

namespace setupdll {

// HKEY_LOCAL_MACHINE in system mode, HKEY_CURRENT_USER otherwise.
HKEY RootForConfigMode();

bool DsnExists(HKEY root, const std::string& dsn);

// Writes each pair but DSN and PWD as a string value of the DSN's key, which is made
// when create is set and must exist otherwise, and lists the DSN under its driver.
bool WriteDsn(HKEY root, const std::string& dsn, const std::string& driver,
              const std::vector<AttributePair>& pairs, bool create, std::string& error);

// Deletes the DSN's key and its entry in the list of data sources.
bool RemoveDsn(HKEY root, const std::string& dsn, std::string& error);

}  // namespace setupdll
