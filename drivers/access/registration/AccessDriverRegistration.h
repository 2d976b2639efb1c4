#pragma once
// Registers the Access driver with unixODBC: MDB Tools' ODBC driver as its Driver and
// our setup library (libdunmereaccessS.so) as its Setup, in the driver file that
// unixODBC reads (odbcinst.ini), through the INI file store.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace drivers::access {

inline constexpr const char* kAccessDriverName = "Microsoft Access Driver (*.mdb)";
// MDB Tools' driver answers no SQL_DRIVER_ODBC_VER; its API is ODBC 2.x with a few 3.x
// handle functions (no SQLGetDiagRec, SQLEndTran, SQLFetchScroll), as the Microsoft
// Access driver registers itself: 02.50.
inline constexpr const char* kAccessDriverODBCVer = "02.50";
inline constexpr const char* kAccessFileExtns = "*.mdb";

struct AccessDriverPaths {
    std::string driver;  // the ODBC driver library (MDB Tools' libmdbodbc.so)
    std::string setup;   // the setup library that exports ConfigDSN
};

// MDB Tools' driver as found when the project was configured; empty if it was not found.
std::string DefaultMdbToolsDriver();

// The setup library where the build and installation put it for a program in bin/:
// <directory of the running program>/<bin-to-lib path>/odbc/libdunmereaccessS.so.
std::string SetupLibraryBesideExecutable();

// The two defaults above.
AccessDriverPaths DefaultAccessDriverPaths();

// The keys an install may set in a registration it finds, and the keys in which it keeps what
// it changed there (the old value of a key as DunmereKept<key>, the keys it added in
// DunmereAdded), for the removal to put back.
inline constexpr const char* kOwnedKeys[] = {"Setup", "Setup64", "Driver", "UsageCount"};
inline constexpr const char* kKeptPrefix = "DunmereKept";
inline constexpr const char* kAddedKey = "DunmereAdded";

// Registers the driver. With no registration, one of dunmere's own: Driver, Setup,
// DriverODBCVer, FileExtns and UsageCount=1. With one whose setup library (the Setup64 that
// 64-bit unixODBC loads where there is one, else Setup) is dunmere's, the paths are set and
// the count stays, however often it is called. With another's (an administrator's, another
// installer's), as unixODBC's installer counts: UsageCount one up; Setup, and Setup64 where
// it is there, made dunmere's; a Driver added where there is none; every other key, comment
// and line left. Both paths must be absolute and name existing files; a bad path is refused
// before anything is written. On failure, error says why.
bool InstallAccessDriver(const AccessDriverPaths& paths, std::string& error);

enum class RemoveOutcome { Removed, CountedDown, NotRegistered, NotOurs, Failed };

// Counts the registration down, as unixODBC's installer does, when its setup library is
// dunmere's: at zero the section goes, otherwise what the install changed is put back (so
// that install then remove leaves the file as it was). Another's registration is left alone.
// DSNs that use the driver stay. Failed: error says why.
RemoveOutcome RemoveAccessDriver(std::string& error);

// The keys of the driver's section as unixODBC reads them, in file order.
using RegistrationKeys = std::vector<std::pair<std::string, std::string>>;

// What an install or a removal would do, told from the driver file as it is now, without
// writing it: for dry runs.
struct RegistrationPlan {
    std::string file;                        // the driver file
    std::optional<RegistrationKeys> before;  // the section now; nothing where there is none
    std::optional<RegistrationKeys> after;   // the section as it would be stored
    long countBefore = 0, countAfter = 0;    // the usage count as unixODBC counts it; 0: none
    bool changes = false;                    // whether a byte of the file would change
    RemoveOutcome outcome = RemoveOutcome::NotRegistered;  // a removal's
};

// As InstallAccessDriver and RemoveAccessDriver decide, on the file as it is read now. False,
// with error saying why, where the real call would fail (a bad path, a file unixODBC cannot
// read or this user may not write).
bool PlanAccessDriverInstall(const AccessDriverPaths& paths, RegistrationPlan& plan,
                             std::string& error);
bool PlanAccessDriverRemove(RegistrationPlan& plan, std::string& error);

// Whether the driver file has a section for the driver.
bool IsAccessDriverInstalled();

}  // namespace drivers::access
