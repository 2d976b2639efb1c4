// The runtime's own package entry points: the loader treats a host runtime like any package
// that others require, so it has a unit table of its units and Initialize and Finalize.

#include <framework/packages/RuntimeUnits.h>
#include <framework/packages/UnitTable.h>

namespace {

#define DUNMERE_UNIT_ENTRY(unit) {unit##_Initialization, unit##_Finalization},
const platform::packages::TUnitEntry kUnits[] = {DUNMERE_RUNTIME_UNITS(DUNMERE_UNIT_ENTRY)};
const platform::packages::TPackageUnitTable kTable{
    static_cast<std::int32_t>(sizeof kUnits / sizeof kUnits[0]), kUnits};

}  // namespace

extern "C" {

const platform::packages::TPackageUnitTable* GetPackageInfoTable() { return &kTable; }

void Initialize() { platform::packages::InitializeUnits(kTable); }

void Finalize() { platform::packages::FinalizeUnits(kTable); }
}
