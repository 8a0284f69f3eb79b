/*
 * Checks how elements observed together are gathered into connected subsets. Each test fills a
 * small ModelArrays and a SubsetTable; the joins write subset numbers as code strings on the
 * elements and keep links between subsets in the table. Counting, then consolidation where a test
 * needs it, then renumbering work on what the joins left. The table's change mark stays set until
 * it is cleared, so tests that watch one step set it to 0 just before.
 */
#include "analysis/data/subsets.h"

#include <gtest/gtest.h>

#include "tests/analysis/core/recordingprogress.h"

using namespace kelvor;

namespace {

// Three facets of 3 elements each (slots 1-3, 4-6, 7-9) at positions 1-3.
ModelArrays threefacets() {
    ModelArrays m;
    m.nfacets = 3;
    m.elemslots = 9;
    m.facetlow = {0, 1, 4, 7};
    m.facethigh = {0, 3, 6, 9};
    m.noncenter = {0, -1, 0, 0};
    m.facetmaxgroup = {0, 0, 0, 0};
    m.activepositions = 3;
    m.activefacet = {0, 1, 2, 3};
    m.currentelements = {0, 0, 0, 0};
    m.elemsubsetcode.assign(10, {});
    // A flag of -1 means the element is still tracked; 0 means it is settled and takes no further
    // part in telling subsets apart.
    m.elemsubsetflag.assign(10, -1);
    m.elemstatus.assign(10, -1);
    m.elemgroup.assign(10, 0);
    return m;
}

// Makes one observation current and joins it. Positions beyond the given elements are set to 0,
// which means empty; without that, {1, 4} after {1, 4, 7} would still carry rater 7.
void join(SubsetTable& t, ModelArrays& m, std::vector<std::int32_t> elements) {
    for (std::size_t p = 0; p < elements.size(); ++p) m.currentelements[p + 1] = elements[p];
    for (std::size_t p = elements.size(); p + 1 < m.currentelements.size(); ++p) m.currentelements[p + 1] = 0;
    subsetjoin(t, m);
}

// Rater 7 rates persons 1 and 2, rater 8 person 3, all on items 4-6: the
// items are shared, but person 3 and rater 8 are measured only together.
void ratersnested(SubsetTable& t, ModelArrays& m) {
    for (int p : {1, 2})
        for (int i = 4; i <= 6; ++i) join(t, m, {p, i, 7});
    for (int i = 4; i <= 6; ++i) join(t, m, {3, i, 8});
    subsetcount(t, m);
}

std::u16string codes(std::initializer_list<std::int32_t> subsets) {
    std::u16string s;
    for (std::int32_t n : subsets) s += subsetencode(n);
    return s;
}

}  // namespace

TEST(Subsets, CodesCarryTheNumberInTwoBytes) {
    struct Case {
        std::int32_t n;
        char16_t code;
    };
    // The low byte is 0x80 plus the number modulo 64, the high byte the number divided by 64. So
    // 63 gives 0x00BF, 64 carries over to 0x0180, and 16383 = 255 x 64 + 63 gives 0xFFBF, the
    // largest number that fits.
    for (const Case& c : {Case{1, u'\u0081'}, Case{64, u'\u0180'}, Case{16383, u'\uFFBF'}, Case{63, u'\u00BF'}}) {
        EXPECT_EQ(subsetencode(c.n), c.code) << c.n;
        EXPECT_EQ(subsetdecode(c.code), c.n);
    }
}

TEST(Subsets, FirstJoinOpensSubsetOneForBothElements) {
    ModelArrays m = threefacets();
    SubsetTable t;
    join(t, m, {1, 4});
    EXPECT_EQ(m.elemsubsetcode[1], codes({1}));
    EXPECT_EQ(m.elemsubsetcode[4], codes({1}));
    EXPECT_EQ(t.subsetchanged, -1);
    EXPECT_EQ(t.upperbound(), 101);  // grown from 0 by 101
    // In subsetlinks, -1 marks a subset in use that stands for itself, a positive number the
    // subset it was merged into, and 0 a free number.
    EXPECT_EQ(t.subsetlinks[1], -1);
}

TEST(Subsets, SingleTrackedElementIsSettled) {
    ModelArrays m = threefacets();
    // With item 4 settled, person 1 is the only tracked element of the observation. It is tied to
    // a settled element, so it is settled too and its code is dropped.
    m.elemsubsetflag[4] = 0;  // already settled
    SubsetTable t;
    m.elemsubsetcode[1] = codes({2});
    join(t, m, {1, 4});
    EXPECT_EQ(m.elemsubsetflag[1], 0);
    EXPECT_TRUE(m.elemsubsetcode[1].empty());
    EXPECT_EQ(t.subsetchanged, -1);
}

TEST(Subsets, TwoElementsInDifferentSubsetsMergeIntoTheLowerNumber) {
    ModelArrays m = threefacets();
    SubsetTable t;
    join(t, m, {1, 4});  // subset 1
    join(t, m, {2, 5});  // subset 2
    t.subsetchanged = 0;
    join(t, m, {1, 5});
    EXPECT_EQ(t.subsetlinks[1], -1);
    EXPECT_EQ(t.subsetlinks[2], 1);
    EXPECT_EQ(t.subsetchanged, -1);
    // Element 5 was put in subset 2, and subsetcode follows the link from 2 to 1.
    EXPECT_EQ(subsetcode(t, m, 5), codes({1}));  // resolved to the root
    EXPECT_EQ(subsetcode(t, m, 2), codes({1}));
    countsubsetroots(t);
    EXPECT_EQ(t.nsubsets, 1);
}

TEST(Subsets, ThreeElementsInThreeSubsetsOpenANewOneForAll) {
    ModelArrays m = threefacets();
    SubsetTable t;
    join(t, m, {1, 4});     // 1
    join(t, m, {2, 0, 7});  // 2: position 2 empty
    join(t, m, {0, 5, 8});  // 3
    join(t, m, {1, 5, 7});  // each element alone in its subset
    // The new subset 4 is added behind the number each element already had, so an element can be
    // in two subsets at once.
    EXPECT_EQ(m.elemsubsetcode[1], codes({1, 4}));
    EXPECT_EQ(m.elemsubsetcode[5], codes({3, 4}));
    EXPECT_EQ(m.elemsubsetcode[7], codes({2, 4}));
}

TEST(Subsets, JoinOfAKnownSubsetChangesNothing) {
    ModelArrays m = threefacets();
    SubsetTable t;
    join(t, m, {1, 4});
    t.subsetchanged = 0;
    join(t, m, {1, 4});
    EXPECT_EQ(t.subsetchanged, 0);
}

TEST(Subsets, ElementEnteredTwiceCountsOnce) {
    ModelArrays m = threefacets();
    // Both positions hold element 1, so the join must see one tracked element, not a pair that
    // shares subset 2.
    m.activefacet = {0, 1, 1, 3};  // facet 1 entered at two positions
    SubsetTable t;
    m.elemsubsetcode[1] = codes({2});
    join(t, m, {1, 1});  // one tracked element: settled
    EXPECT_EQ(m.elemsubsetflag[1], 0);
}

TEST(Subsets, FullTableLeavesTheObservationUnassigned) {
    ModelArrays m = threefacets();
    SubsetTable t;
    subsetsize(t, kMostSubsets);
    // Every number is marked in use, so the join finds none free and the table cannot grow.
    for (std::int32_t n = 1; n <= kMostSubsets; ++n) t.subsetlinks[static_cast<std::size_t>(n)] = -1;
    join(t, m, {1, 4});
    EXPECT_EQ(t.unassigned, 1);
    EXPECT_EQ(t.upperbound(), kMostSubsets);
    EXPECT_TRUE(m.elemsubsetcode[1].empty());
}

TEST(Subsets, GrowthStopsAtTheLastNumber) {
    SubsetTable t;
    subsetsize(t, kMostSubsets - 50);
    for (std::int32_t n = 1; n <= t.upperbound(); ++n) t.subsetlinks[static_cast<std::size_t>(n)] = -1;
    // The usual growth of 101 would pass the limit by 51, so the table is held at kMostSubsets.
    // The number handed out is the first one past the old upper bound.
    EXPECT_EQ(newsubset(t), kMostSubsets - 49);
    EXPECT_EQ(t.upperbound(), kMostSubsets);
}

TEST(Subsets, UnionAndIntersectionOfCodeStrings) {
    std::u16string a;
    codeunion(a, codes({3, 1}));
    EXPECT_EQ(a, codes({3, 1}));
    // Codes already present are skipped and the rest are appended in their order: 1 is there, 5
    // and 2 are new.
    codeunion(a, codes({1, 5, 2}));
    EXPECT_EQ(a, codes({3, 1, 5, 2}));
    EXPECT_TRUE(codeintersect(codes({1, 2}), codes({3, 4})).empty());
    // The shorter string's codes, from its last to its first.
    EXPECT_EQ(codeintersect(codes({1, 2, 3}), codes({3, 1})), codes({1, 3}));
}

TEST(Subsets, CountFreesSubsetsWithoutTrackedMembersAndCountsEachCode) {
    ModelArrays m = threefacets();
    SubsetTable t;
    subsetsize(t, 5);
    for (int n = 1; n <= 3; ++n) t.subsetlinks[static_cast<std::size_t>(n)] = -1;
    m.elemsubsetcode[1] = codes({1, 3});  // counted once for each code
    m.elemsubsetcode[2] = codes({3});
    subsetcount(t, m);
    EXPECT_EQ(t.nsubsets, 2);
    // No element carries code 2, so its number is freed, while 1 and 3 stay in use.
    EXPECT_EQ(t.subsetlinks[2], 0);
    // Renumbering closes the gap that the freed number left: 3 becomes 2.
    subsetnumber(t, m);
    EXPECT_EQ(t.subsetrenumber[1], 1);
    EXPECT_EQ(t.subsetrenumber[3], 2);
    EXPECT_EQ(t.subsetrenumber[2], 0);
}

TEST(Subsets, FullyCrossedFacetsShareOneSubset) {
    // Persons 1-3 by items 4-6 by raters 7-9, every combination: each join
    // after the first finds a subset holding all but one of its elements.
    ModelArrays m = threefacets();
    SubsetTable t;
    for (int p = 1; p <= 3; ++p)
        for (int i = 4; i <= 6; ++i)
            for (int r = 7; r <= 9; ++r) join(t, m, {p, i, r});
    subsetcount(t, m);
    EXPECT_EQ(t.nsubsets, 1);
}

TEST(Subsets, PersonsNestedInRatersAreTwoSubsets) {
    ModelArrays m = threefacets();
    SubsetTable t;
    ratersnested(t, m);
    ASSERT_EQ(t.nsubsets, 2);
    test::RecordingProgress quiet;
    subsetcheck(t, m, quiet);
    EXPECT_EQ(t.nsubsets, 2);
    // The items, which every subset shares, are settled.
    for (int i = 4; i <= 6; ++i) EXPECT_EQ(m.elemsubsetflag[static_cast<std::size_t>(i)], 0) << i;
    // The consolidation leaves -2 when it changed something, where a join leaves -1.
    EXPECT_EQ(t.subsetchanged, -2);
}

TEST(Subsets, ConsolidationKeepsTwoDisjointBlocks) {
    ModelArrays m = threefacets();
    SubsetTable t;
    for (int p : {1, 2})
        for (int i : {4, 5}) join(t, m, {p, i, 7});
    // This block shares no element with persons 1 and 2, items 4 and 5 and rater 7, so there is
    // nothing to settle between the two.
    join(t, m, {3, 6, 8});
    subsetcount(t, m);
    EXPECT_EQ(t.nsubsets, 2);
    test::RecordingProgress quiet;
    subsetcheck(t, m, quiet);
    EXPECT_EQ(t.nsubsets, 2);
    // A second consolidation finds nothing more to change.
    t.subsetchanged = 0;
    subsetcheck(t, m, quiet);
    EXPECT_EQ(t.subsetchanged, 0);
    subsetnumber(t, m);
    EXPECT_EQ(t.nsubsets, 2);
}

TEST(Subsets, ConsolidationDrawsItsLineAndEndsWhereTheRunStops) {
    // Two subsets that share the items: the consolidation takes every step.
    struct Case {
        int stopatpoll;
        const char* marks;
        bool settled;  // the shared items are settled
    };
    // With -1 the run never stops and the progress line is closed by "<". A stop at the first poll
    // comes before the items are settled, a stop at the second after it; either way the line stays
    // open.
    for (const Case& c : {Case{-1, ">.<\n", true}, Case{0, ">.", false}, Case{1, ">.", true}}) {
        ModelArrays m = threefacets();
        SubsetTable t;
        ratersnested(t, m);
        test::RecordingProgress progress;
        progress.stopatpoll = c.stopatpoll;
        subsetcheck(t, m, progress);
        EXPECT_EQ(progress.marks, c.marks) << c.stopatpoll;
        // Item 4 stands for the three shared items.
        EXPECT_EQ(m.elemsubsetflag[4] == 0, c.settled) << c.stopatpoll;
        if (c.stopatpoll < 0) {
            EXPECT_GE(progress.polled, 3);  // a poll at each step and each facet
        } else {
            // The count holds only the polls that let the run go on, so it equals stopatpoll and
            // shows that no further step was taken after the stop.
            EXPECT_EQ(progress.polled, c.stopatpoll);
        }
    }
}
