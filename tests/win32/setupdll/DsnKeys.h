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

// Writes each pair but DSN, PWD and Driver as a string value of the DSN's key. With create
// set the key is made first, as a driver's setup makes it (SQLWriteDSNToIni: the key with
// the driver's registered library as Driver, and the DSN listed under its driver); otherwise
// it must exist. Nothing stays of a DSN that could not be written whole, and nothing is
// written when the list of data sources may not be changed.
bool WriteDsn(HKEY root, const std::string& dsn, const std::string& driver,
              const std::vector<AttributePair>& pairs, bool create, std::string& error);

// Deletes the DSN's key and its entry in the list of data sources (SQLRemoveDSNFromIni);
// fails when either stays.
bool RemoveDsn(HKEY root, const std::string& dsn, std::string& error);

}  // namespace setupdll
