/*
 * Checks the Shell sorts: the gap they start from, the sort of a key array with its value array,
 * and the sort of text records. The arrays count from 1, so entry 0 is a placeholder that must
 * stay where it is. Both sorts look at the run first and leave the data alone when it is stopping
 * or has an error number set. They differ on a count that is too large: keysort holds it to the
 * arrays, while textsort reports a failure and stops the run.
 */
#include "analysis/core/shellsorts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "analysis/core/errorreporter.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/failurehost.h"

using namespace kelvor;

// The gaps are 1, 4, 13, 40, 121, 364, each three times the one before plus 1. The result is the
// largest gap below n, so 13 still gives 4 and 14 gives 13. Counts of 1 or less, negative ones
// too, give 1.
TEST(ShellGap, LargestGapOfTheSequenceThatFits) {
    struct Case {
        std::int32_t n, gap;
    };
    const Case cases[] = {{-5, 1},  {0, 1},   {1, 1},    {4, 1},     {5, 4},     {13, 4},   {14, 13},
                          {40, 13}, {41, 40}, {121, 40}, {122, 121}, {364, 121}, {365, 364}};
    for (const Case& c : cases) EXPECT_EQ(shellgap(c.n), c.gap) << c.n;
}

// The members are built in the order they stand, and each needs the one before it: the analysis
// takes the host, and the failure reporter takes the analysis. Keep that order.
class ShellSorts : public ::testing::Test {
protected:
    test::MessageHost host;
    Analysis a{host};
    RunFailures failures{a};
};

// Equal keys are ordered by value: the two 5s come in with values 1 and 0 and leave with 0 and 1.
TEST_F(ShellSorts, KeySortOrdersByKeyThenValue) {
    std::vector<std::int16_t> keys = {0, 5, 3, 5, 1, 3};
    std::vector<std::int32_t> values = {0, 1, 2, 0, 4, 9};
    keysort(a.run, 5, keys, values);
    EXPECT_EQ(keys, (std::vector<std::int16_t>{0, 1, 3, 3, 5, 5}));
    EXPECT_EQ(values, (std::vector<std::int32_t>{0, 4, 2, 9, 0, 1}));
}

TEST_F(ShellSorts, KeySortMatchesAFullSortOnALongerList) {
    const std::int32_t n = 500;
    std::vector<std::int16_t> keys(n + 1);
    std::vector<std::int32_t> values(n + 1);
    std::vector<std::pair<std::int16_t, std::int32_t>> pairs;
    for (std::int32_t i = 1; i <= n; ++i) {
        // Keys run from -30 to 30 and repeat often, so the order by value is tested as well. The
        // pairs of key and value repeat only after 61 * 97 = 5917 entries, so all 500 differ and
        // just one order is right.
        keys[i] = static_cast<std::int16_t>((i * 7919) % 61 - 30);
        values[i] = (i * 104729) % 97;
        pairs.emplace_back(keys[i], values[i]);
    }
    std::sort(pairs.begin(), pairs.end());
    keysort(a.run, n, keys, values);
    for (std::int32_t i = 1; i <= n; ++i) {
        EXPECT_EQ(keys[i], pairs[i - 1].first);
        EXPECT_EQ(values[i], pairs[i - 1].second);
    }
}

TEST_F(ShellSorts, KeySortLeavesShortListsAndStoppedRunsAlone) {
    std::vector<std::int16_t> keys = {0, 2, 1};
    std::vector<std::int32_t> values = {0, 1, 2};
    keysort(a.run, 0, keys, values);
    keysort(a.run, 1, keys, values);
    EXPECT_EQ(keys, (std::vector<std::int16_t>{0, 2, 1}));

    a.run.runstate = RunState::stopping;
    keysort(a.run, 2, keys, values);
    EXPECT_EQ(keys, (std::vector<std::int16_t>{0, 2, 1}));

    // Back to running, so that the error number alone holds the sort off.
    a.run.runstate = RunState::running;
    a.run.errornumber = 5;
    keysort(a.run, 2, keys, values);
    EXPECT_EQ(keys, (std::vector<std::int16_t>{0, 2, 1}));
}

TEST_F(ShellSorts, KeySortHoldsTheCountToTheArraysAndShowsProgress) {
    std::vector<std::int16_t> keys = {0, 3, 2, 1};
    std::vector<std::int32_t> values = {0, 1, 2, 3};
    std::string shown;
    SortProgress progress{[&] { shown += ">"; }, [&] { shown += "."; }, [&] { shown += "<"; }};
    // The count of 1000 is cut to the 3 entries present. The callbacks come in the order of the
    // fields: start, progress, end.
    keysort(a.run, 1000, keys, values, progress);
    EXPECT_EQ(keys, (std::vector<std::int16_t>{0, 1, 2, 3}));
    EXPECT_EQ(values, (std::vector<std::int32_t>{0, 3, 2, 1}));
    EXPECT_EQ(shown, ">.<");
}

// Bytes compare as unsigned codes: "B" (66) comes before "a" (97), and the byte C3 after "z".
// "unused" would fall between "b" and "z" if entry 0 took part.
TEST_F(ShellSorts, RecordSortComparesCharacterCodes) {
    std::vector<std::string> records = {"unused", "b", "a", "ab", "a", "\xC3\xA9", "z", "B"};
    textsort(a.run, failures, records, 7);
    EXPECT_EQ(records, (std::vector<std::string>{"unused", "B", "a", "a", "ab", "b", "z", "\xC3\xA9"}));
    EXPECT_EQ(a.run.runstate, RunState::running);
}

TEST_F(ShellSorts, RecordSortAcceptsTheLastEntryAndRefusesOneMore) {
    std::vector<std::string> records = {"", "c", "b", "a"};
    textsort(a.run, failures, records, 3);
    EXPECT_EQ(records, (std::vector<std::string>{"", "a", "b", "c"}));
    EXPECT_TRUE(host.messages.empty());

    std::vector<std::string> unsorted = {"", "c", "b", "a"};
    // Four entries make 3 the last index, so 4 is refused before anything moves.
    textsort(a.run, failures, unsorted, 4);
    EXPECT_EQ(unsorted, (std::vector<std::string>{"", "c", "b", "a"}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Failure (9)! Array7 Ubound problem in vsort.  Contact the Kelvor developers");
    EXPECT_EQ(a.run.runstate, RunState::stopping);
}

TEST_F(ShellSorts, RecordSortDoesNothingWhenStoppingOrEmpty) {
    std::vector<std::string> records = {"", "b", "a"};
    textsort(a.run, failures, records, 0);
    EXPECT_EQ(records[1], "b");
    a.run.errornumber = 3;
    textsort(a.run, failures, records, 2);
    EXPECT_EQ(records[1], "b");
    // Cleared so that the stopping state is tested by itself.
    a.run.errornumber = 0;
    a.run.runstate = RunState::stopping;
    textsort(a.run, failures, records, 2);
    EXPECT_EQ(records[1], "b");
}
