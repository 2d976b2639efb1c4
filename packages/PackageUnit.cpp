// The package unit: the package entry points and the unit table of one module. Built once per
// module, with DUNMERE_WITH_DSNCOMPREG set in the module that carries dsncompreg.

#include <component/AccessDSNCreateUnit.h>
#include <framework/packages/RuntimeUnits.h>
#include <framework/packages/UnitTable.h>

#include <cstdint>
#include <typeinfo>

using platform::packages::TPackageUnitTable;
using platform::packages::TUnitEntry;

extern "C" {

// A counter of one unit whose routines the module holds: its own units, and the host units
// that the runtime exports no routines for. Initialization only decrements it, finalization
// only increments it; the list ends with a null name.
struct TUnitCounter {
    const char* Unit;
    std::int32_t Count;
};

enum TCounterIndex {
    SysInit_Counter,
    System_Counter,
    ShellAPI_Counter,
    TavixAbout_Counter,
    AccessDSNCodeUnit_Counter,
    AccessDSNCreateUnit_Counter,
#ifdef DUNMERE_WITH_DSNCOMPREG
    dsncompreg_Counter,
#endif
    CounterCount
};

TUnitCounter PackageUnitCounters[CounterCount + 1] = {
    {"SysInit", 0},
    {"System", 0},
    {"ShellAPI", 0},
    {"TavixAbout", 0},
    {"AccessDSNCodeUnit", 0},
    {"AccessDSNCreateUnit", 0},
#ifdef DUNMERE_WITH_DSNCOMPREG
    {"dsncompreg", 0},
#endif
    {nullptr, 0},
};

#define DUNMERE_COUNTING_UNIT(unit)                                               \
    void unit##_Initialization() { --PackageUnitCounters[unit##_Counter].Count; } \
    void unit##_Finalization() { ++PackageUnitCounters[unit##_Counter].Count; }

// The module's own units, exported under these plain names.
DUNMERE_COUNTING_UNIT(TavixAbout)
DUNMERE_COUNTING_UNIT(AccessDSNCodeUnit)
DUNMERE_COUNTING_UNIT(AccessDSNCreateUnit)
#ifdef DUNMERE_WITH_DSNCOMPREG
DUNMERE_COUNTING_UNIT(dsncompreg)
#endif

}  // extern "C"

namespace {

// Host units without routines in the runtime: the start-up unit, the language runtime (the
// shared C++ runtime libraries carry it) and the shell's interface, which the module calls
// directly.
DUNMERE_COUNTING_UNIT(SysInit)
DUNMERE_COUNTING_UNIT(System)
DUNMERE_COUNTING_UNIT(ShellAPI)

// Every unit the module's units use, each after those it depends on; SysInit first, the
// module's own units last.
const TUnitEntry kUnits[] = {
    {SysInit_Initialization, SysInit_Finalization},
    {System_Initialization, System_Finalization},
    {SysUtils_Initialization, SysUtils_Finalization},
    {TypInfo_Initialization, TypInfo_Finalization},
    {Classes_Initialization, Classes_Finalization},
    {Registry_Initialization, Registry_Finalization},
    {Graphics_Initialization, Graphics_Finalization},
    {Controls_Initialization, Controls_Finalization},
    {Forms_Initialization, Forms_Finalization},
    {Dialogs_Initialization, Dialogs_Finalization},
    {ShellAPI_Initialization, ShellAPI_Finalization},
    {DsgnIntf_Initialization, DsgnIntf_Finalization},
    {TavixAbout_Initialization, TavixAbout_Finalization},
    {AccessDSNCodeUnit_Initialization, AccessDSNCodeUnit_Finalization},
    {AccessDSNCreateUnit_Initialization, AccessDSNCreateUnit_Finalization},
#ifdef DUNMERE_WITH_DSNCOMPREG
    {dsncompreg_Initialization, dsncompreg_Finalization},
#endif
};

const TPackageUnitTable kTable{static_cast<std::int32_t>(sizeof kUnits / sizeof kUnits[0]), kUnits};

}  // namespace

// The component's two enumerations have type information of their own, exported with the
// unit's other symbols; naming it here makes the compiler emit it into the module.
extern const std::type_info* const kEnumerationTypes[2];
const std::type_info* const kEnumerationTypes[2] = {&typeid(AccessDSNCreateUnit::TDSNExecuteAction),
                                                    &typeid(AccessDSNCreateUnit::TDatabaseType)};

extern "C" {

const TPackageUnitTable* GetPackageInfoTable() { return &kTable; }

void Initialize() { platform::packages::InitializeUnits(kTable); }

void Finalize() { platform::packages::FinalizeUnits(kTable); }

}  // extern "C"
