#include "ComponentTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace AccessDSNCreateUnit;

// Form files and the field layout rely on both being stored in one byte.
static_assert(sizeof(TDSNExecuteAction) == 1);
static_assert(sizeof(TDatabaseType) == 1);

struct ActionCase {
    TDSNExecuteAction action;
    int32_t request;

    friend void PrintTo(const ActionCase& c, std::ostream* os) {
        *os << static_cast<int>(c.action) << " -> " << c.request;
    }
};

// Derives straight from the gtest class, as the mapping depends on its argument alone.
class ActionMapping : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionMapping, GivesTheInstallerRequestCode) {
    EXPECT_EQ(GetDSNActionFromEnumType(GetParam().action), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(
    EveryOrdinalAndBeyond, ActionMapping,
    ::testing::Values(ActionCase{ADD_DSN, 1}, ActionCase{CONFIG_DSN, 2}, ActionCase{REMOVE_DSN, 3},
                      ActionCase{ADD_SYS_DSN, 4}, ActionCase{CONFIG_SYS_DSN, 5},
                      ActionCase{REMOVE_SYS_DSN, 6}, ActionCase{REMOVE_DEFAULT_DSN, 7},
                      ActionCase{static_cast<TDSNExecuteAction>(7), 0},
                      ActionCase{static_cast<TDSNExecuteAction>(255), 0}),
    [](const auto& info) { return component_tests::EnumeratorName(info.param.action); });

struct DatabaseCase {
    TDatabaseType type;
    int32_t driverNumber;

    friend void PrintTo(const DatabaseCase& c, std::ostream* os) {
        *os << static_cast<int>(c.type) << " -> " << c.driverNumber;
    }
};

class DatabaseMapping : public ::testing::TestWithParam<DatabaseCase> {};

TEST_P(DatabaseMapping, GivesTheDriverNumber) {
    EXPECT_EQ(GetDSNDatabaseFromEnumType(GetParam().type), GetParam().driverNumber);
}

INSTANTIATE_TEST_SUITE_P(EveryOrdinalAndBeyond, DatabaseMapping,
                         ::testing::Values(DatabaseCase{DB_ACCESS, 1}, DatabaseCase{DB_EXCEL, 2},
                                           DatabaseCase{DB_TEXT, 3}, DatabaseCase{DB_PARADOX, 4},
                                           DatabaseCase{DB_DBASE, 5}, DatabaseCase{DB_FOXPRO, 6},
                                           DatabaseCase{static_cast<TDatabaseType>(6), 0},
                                           DatabaseCase{static_cast<TDatabaseType>(255), 0}),
                         [](const auto& info) {
                             return component_tests::EnumeratorName(info.param.type);
                         });

// Both forms occur in the options fragment: UserCommitSync is written as Yes or No, ReadOnly and
// Exclusive as 1 or 0.
TEST(BooleanTexts, YesNoAndOneZero) {
    EXPECT_EQ(GetYNStringFromBoolean(true), "Yes");
    EXPECT_EQ(GetYNStringFromBoolean(false), "No");
    EXPECT_EQ(GetIntegerFromBoolean(true), 1);
    EXPECT_EQ(GetIntegerFromBoolean(false), 0);
}

}  // namespace
