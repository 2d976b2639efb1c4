#include <framework/packages/UnitTable.h>

#include <exception>

namespace platform::packages {

namespace {

// Finalizes the first `count` units of the table, last first.
void FinalizeFirst(const TPackageUnitTable& table, std::int32_t count) {
    std::exception_ptr first;
    for (std::int32_t i = count; i-- > 0;) {
        if (table.UnitInfo[i].FInit == nullptr) continue;
        try {
            table.UnitInfo[i].FInit();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace

void InitializeUnits(const TPackageUnitTable& table) {
    for (std::int32_t i = 0; i < table.UnitCount; ++i) {
        if (table.UnitInfo[i].Init == nullptr) continue;
        try {
            table.UnitInfo[i].Init();
        } catch (...) {
            // The failing unit did not finish starting, so it is not finalized.
            try {
                FinalizeFirst(table, i);
            } catch (...) {
            }
            throw;
        }
    }
}

void FinalizeUnits(const TPackageUnitTable& table) { FinalizeFirst(table, table.UnitCount); }

}  // namespace platform::packages
