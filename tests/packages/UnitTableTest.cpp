#include <framework/packages/UnitTable.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace platform::packages;

// What the routines did, in order: "+n" for unit n's initialization, "-n" for its finalization.
std::string journal;
bool failInit2 = false;
bool failFInit1 = false;
bool failFInit2 = false;

template <int N>
void Init() {
    // Throws before writing, so a failed initialization leaves no "+2" in the journal.
    if (N == 2 && failInit2) throw std::runtime_error("init 2");
    journal += "+" + std::to_string(N);
}

template <int N>
void FInit() {
    // Writes before throwing, so a failed finalization still shows that it was called.
    journal += "-" + std::to_string(N);
    if (N == 1 && failFInit1) throw std::runtime_error("finit 1");
    if (N == 2 && failFInit2) throw std::runtime_error("finit 2");
}

// The entry with two nulls and the one without a finalization must be passed over; hence no "-3"
// appears. Unit 2 sits at index 3.
const TUnitEntry kUnits[] = {{Init<0>, FInit<0>},
                             {Init<1>, FInit<1>},
                             {nullptr, nullptr},
                             {Init<2>, FInit<2>},
                             {Init<3>, nullptr}};
const TPackageUnitTable kTable{5, kUnits};

class UnitTable : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        failInit2 = failFInit1 = failFInit2 = false;
    }
};

TEST_F(UnitTable, InitializesInOrderAndFinalizesInReverse) {
    InitializeUnits(kTable);
    EXPECT_EQ(journal, "+0+1+2+3");
    journal.clear();
    FinalizeUnits(kTable);
    EXPECT_EQ(journal, "-2-1-0");
}

TEST_F(UnitTable, AFailedInitializationFinalizesOnlyTheUnitsBeforeIt) {
    failInit2 = true;
    try {
        InitializeUnits(kTable);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "init 2");
    }
    EXPECT_EQ(journal, "+0+1-1-0");
}

TEST_F(UnitTable, FinalizationRunsEveryRoutineAndPassesTheFirstError) {
    failFInit2 = failFInit1 = true;
    try {
        FinalizeUnits(kTable);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // Unit 2 is finalized before unit 1, so its error comes first and unit 1's is dropped.
        EXPECT_STREQ(error.what(), "finit 2");
    }
    EXPECT_EQ(journal, "-2-1-0");
}

TEST_F(UnitTable, AnEmptyTableDoesNothing) {
    const TPackageUnitTable empty{0, nullptr};
    InitializeUnits(empty);
    FinalizeUnits(empty);
    EXPECT_EQ(journal, "");
}

}  // namespace
