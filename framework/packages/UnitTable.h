#pragma once
// A module's unit table, as its GetPackageInfoTable hands it out: a count of units and, for
// each, its initialization and finalization routine, in initialization order. The layout is
// plain C so that it reads the same on either side of a module boundary.

#include <cstdint>

namespace platform::packages {

using TUnitProc = void (*)();

struct TUnitEntry {
    TUnitProc Init;
    TUnitProc FInit;
};

struct TPackageUnitTable {
    std::int32_t UnitCount;
    const TUnitEntry* UnitInfo;
};

// Runs every initialization routine in table order (a null routine is skipped). When one
// raises, the finalization routines of the units already initialized run in reverse order and
// the error goes on to the caller, so that a failed start leaves nothing half done.
void InitializeUnits(const TPackageUnitTable& table);

// Runs every finalization routine in reverse table order (null ones skipped). Each routine
// runs even when a later one raised; the first error is passed on after the last routine.
void FinalizeUnits(const TPackageUnitTable& table);

}  // namespace platform::packages
