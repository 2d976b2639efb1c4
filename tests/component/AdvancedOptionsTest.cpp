/*
 * Checks the text that CreateAdvancedOptions builds from the option properties: ten key=value
 * pairs in a fixed order, each closed by a NUL. The first tests pin the default text and its
 * length as literals. The parameterized suite changes one property per case and expects
 * DefaultFragment with just that pair replaced. The last test shows that name, database, password
 * and action leave the text alone.
 */
#include "ComponentTestSupport.h"

#include <functional>

namespace {

using namespace AccessDSNCreateUnit;
using namespace std::string_literals;
using component_tests::ComponentTest;
using component_tests::ComponentTestWithParam;
using component_tests::DefaultFragment;

class AdvancedOptions : public component_tests::ComponentTest {};

TEST_F(AdvancedOptions, TheDefaultFragmentIs156CharactersOfTenPairs) {
    const std::string fragment = creator.CreateAdvancedOptions();
    // The s suffix keeps the embedded NULs; as a plain C string the expected text would end after
    // ExtendedAnsiSQL=0. The final NUL belongs to the last pair; no extra one closes the list
    // here.
    EXPECT_EQ(fragment,
              "ExtendedAnsiSQL=0\0ImplicitCommitSync=\0MaxBufferSize=2048\0MaxScanRows=8\0"
              "PageTimeout=5\0ReadOnly=0\0Exclusive=0\0SafeTransactions=0\0Threads=3\0"
              "UserCommitSync=Yes\0"s);
    EXPECT_EQ(fragment.size(), 156u);
}

TEST_F(AdvancedOptions, WithUserCommitSyncFalseTheFragmentIs155Characters) {
    creator.optUserCommitSync = false;
    const std::string fragment = creator.CreateAdvancedOptions();
    EXPECT_EQ(fragment.size(), 155u);
    EXPECT_TRUE(fragment.ends_with("Threads=3\0UserCommitSync=No\0"s));
}

// One property changed from a new component's values; the fragment differs from the
// default one in that single pair, and keeps all ten pairs in their order.
struct OptionCase {
    const char* label;
    std::function<void(TAccessDSNCreator&)> change;
    // Includes the equals sign, since the test compares it with the pair's text up to and
    // including that sign.
    const char* key;
    std::string value;

    friend void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.label; }
};

class AdvancedOptionValues : public ComponentTestWithParam<OptionCase> {};

TEST_P(AdvancedOptionValues, ChangeOnlyTheirOwnPair) {
    const OptionCase& c = GetParam();
    c.change(creator);

    std::string expected;
    const std::string defaults = DefaultFragment();
    for (std::size_t start = 0; start < defaults.size();) {
        const std::size_t end = defaults.find('\0', start);
        const std::string pair = defaults.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        const std::string key = pair.substr(0, eq + 1);
        // In the Threads case, Threads=3 has its equals sign at 7, so key is "Threads=" and the
        // pair becomes Threads=-2147483648.
        expected += key == c.key ? key + c.value : pair;
        expected += '\0';
        // Relies on each pair being closed by a NUL: without one, find gives npos, end + 1 wraps
        // to 0 and the loop starts over.
        start = end + 1;
    }
    EXPECT_EQ(creator.CreateAdvancedOptions(), expected);
}

// Negative numbers and blanks must come out as given. The smallest int is written as a subtraction
// because 2147483648 does not fit a 32-bit int. Labels become test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, AdvancedOptionValues,
    ::testing::Values(
        OptionCase{"NegativeExtendedAnsiSQL", [](auto& c) { c.optExtendedAnsiSQL = -1; },
                   "ExtendedAnsiSQL=", "-1"},
        OptionCase{"ImplicitCommitSyncText", [](auto& c) { c.optImplitCommitSync = "Yes"; },
                   "ImplicitCommitSync=", "Yes"},
        OptionCase{"ImplicitCommitSyncBlanks", [](auto& c) { c.optImplitCommitSync = " x "; },
                   "ImplicitCommitSync=", " x "},
        OptionCase{"BufferSize", [](auto& c) { c.SetMaxBufferSize(-1024); }, "MaxBufferSize=",
                   "-1024"},
        OptionCase{"MaxScanRows", [](auto& c) { c.optMaxScanRows = 0; }, "MaxScanRows=", "0"},
        OptionCase{"PageTimeout", [](auto& c) { c.optPageTimeout = 600; }, "PageTimeout=",
                   "600"},
        OptionCase{"ReadOnly", [](auto& c) { c.optDSNReadOnly = true; }, "ReadOnly=", "1"},
        OptionCase{"Exclusive", [](auto& c) { c.optExclusive = true; }, "Exclusive=", "1"},
        OptionCase{"SafeTransactions", [](auto& c) { c.optSafeTransactions = 1; },
                   "SafeTransactions=", "1"},
        OptionCase{"Threads", [](auto& c) { c.optThreads = -2147483647 - 1; }, "Threads=",
                   "-2147483648"},
        OptionCase{"UserCommitSync", [](auto& c) { c.optUserCommitSync = false; },
                   "UserCommitSync=", "No"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AdvancedOptions, TheFragmentIgnoresEveryNonOptionProperty) {
    creator.SetDSNNameOrAlias("Other");
    creator.SetDatabaseFile(component_tests::kSalesDatabase);
    creator.Password = "secret";
    creator.SetAction(REMOVE_SYS_DSN);
    EXPECT_EQ(creator.CreateAdvancedOptions(), DefaultFragment());
}

}  // namespace
