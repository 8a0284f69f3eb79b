/*
 * Checks the bounded list that keeps the residuals largest in absolute size. An offered entry is
 * stored in a slot of parallel arrays, and a separate order maps rank 1, the most unexpected, to
 * its slot, so readers go from rank to slot to value. Slots, ranks and element positions all count
 * from 1. The first tests feed unexpectedinsert directly; the last takes the path from the current
 * observation through currententry and unexpectedcandidate.
 */
#include "analysis/report/unexpected.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"

using namespace kelvor;

namespace {

// Offers residuals in turn; the observation number is the offer's number.
UnexpectedList offered(const std::vector<float>& residuals, std::int32_t t4max) {
    UnexpectedList list;
    // Index 0 is a filler because positions count from 1; the two positions hold 7 and -8.
    const std::int32_t elements[] = {0, 7, -8};
    std::int32_t n = 0;
    for (float z : residuals) {
        UnexpectedEntry e;
        e.residual = z;
        e.observation = ++n;
        e.elements = elements;
        e.positions = 2;
        unexpectedinsert(list, e, t4max);
    }
    return list;
}

// The observation number is compared as well, since it alone tells equal residuals apart in the
// tie cases.
struct Ranked {
    float residual;
    std::int32_t observation;
    bool operator==(const Ranked&) const = default;
};

// The arrays are in slot order, not sorted, so each rank from 1 up to the count must go through
// unexpectedslot before anything is read.
std::vector<Ranked> ranked(const UnexpectedList& list) {
    std::vector<Ranked> out;
    for (std::int32_t rank = 1; rank <= list.unexpectedcount; ++rank) {
        const auto s = static_cast<std::size_t>(unexpectedslot(list, rank));
        out.push_back({list.unexpectedresidual[s], list.unexpectedobservation[s]});
    }
    return out;
}

}  // namespace

TEST(UnexpectedList, OrderedBySizeWithTheTieRule) {
    struct Case {
        std::vector<float> offers;
        std::int32_t t4max;
        std::vector<Ranked> list;
    };
    // Size is the absolute value, so -4.0 ranks ahead of 3.1. In the two cases with room for 2 and
    // no ties, 3.5 finds no place behind 5.0 and 4.0, while a late 4.0 pushes out 3.0.
    const Case cases[] = {
        // 2.5 is dropped when 5.2 arrives at a full list of 3.
        {{2.5f, -4.0f, 3.1f, 5.2f}, 3, {{5.2f, 4}, {-4.0f, 2}, {3.1f, 3}}},
        // Equal positive residuals keep their arrival order; the negative one goes behind.
        {{3.0f, -3.0f, 3.0f}, 100, {{3.0f, 1}, {3.0f, 3}, {-3.0f, 2}}},
        // Equal negative residuals: the latest first.
        {{-3.0f, -3.0f}, 100, {{-3.0f, 2}, {-3.0f, 1}}},
        // A full list keeps the newcomer last in place of the least unexpected.
        {{5.0f, 4.0f, 3.5f}, 2, {{5.0f, 1}, {4.0f, 2}}},
        {{5.0f, 3.0f, 4.0f}, 2, {{5.0f, 1}, {4.0f, 3}}},
        // T4MAX= 0, or below: nothing enters.
        {{5.0f, -6.0f}, 0, {}},
        {{5.0f, -6.0f}, -4, {}},
    };
    for (const Case& c : cases) {
        const UnexpectedList list = offered(c.offers, c.t4max);
        EXPECT_EQ(ranked(list), c.list) << "T4MAX " << c.t4max << ", " << c.offers.size() << " offers";
    }
}

TEST(UnexpectedList, KeepsTheLargestWhateverT4Max) {
    // 1000 distinct sizes in a scrambled order.
    std::vector<float> offers;
    for (int i = 0; i < 1000; ++i) {
        // 379 and 1000 share no factor, so k takes each value from 0 to 999 once. Sizes run from
        // 2.0 to 6.995 in steps of 0.005, with odd k negative: i = 1 gives k = 379 and the offer
        // -3.895.
        const int k = (i * 379) % 1000;
        offers.push_back((k % 2 == 0 ? 1.0f : -1.0f) * (2.0f + static_cast<float>(k) / 200.0f));
    }
    std::vector<float> bysize = offers;
    // No two sizes are equal, so the order is fully determined although std::sort is not stable,
    // and the tie rule plays no part.
    std::sort(bysize.begin(), bysize.end(), [](float x, float y) { return std::fabs(x) > std::fabs(y); });

    // The limits lie well below, just below, at and far above the 1000 offers; the last would
    // exhaust memory if storage were reserved for the capacity.
    for (std::int32_t t4max : {1, 5, 999, 1000, std::numeric_limits<std::int32_t>::max()}) {
        const UnexpectedList list = offered(offers, t4max);
        const auto expected = static_cast<std::size_t>(std::min<std::int32_t>(t4max, 1000));
        // A wrong count must end the test here, because the loop below indexes the ranked entries
        // up to expected.
        ASSERT_EQ(static_cast<std::size_t>(list.unexpectedcount), expected) << t4max;
        EXPECT_EQ(list.capacity, t4max);
        // Storage follows the entries, not T4MAX.
        EXPECT_LE(list.unexpectedresidual.size(), expected + 1);
        EXPECT_LE(list.unexpectedorder.size(), expected + 1);
        // Two elements are stored for each entry, and the one extra place allows for the unused
        // index 0.
        EXPECT_LE(list.unexpectedelements.size(), 2 * expected + 1);
        const std::vector<Ranked> r = ranked(list);
        for (std::size_t i = 0; i < expected; ++i) EXPECT_EQ(r[i].residual, bysize[i]) << t4max << " rank " << i + 1;
    }
}

TEST(UnexpectedList, EntriesKeepTheirValuesAndElements) {
    UnexpectedList list;
    const std::int32_t first[] = {0, 3, -9, 12};
    const std::int32_t second[] = {0, 4, 10, -13};
    // The entry is filled by member order: datum, value, expected, residual, observation,
    // elements, positions. Reordering the members of UnexpectedEntry would change what these
    // numbers mean.
    unexpectedinsert(list, {1, 2, 1.25f, -3.5f, 17, first, 3}, 10);
    unexpectedinsert(list, {2, 3, 0.5f, 4.5f, 18, second, 3}, 10);
    ASSERT_EQ(list.unexpectedcount, 2);
    EXPECT_EQ(list.modelpositions, 3);
    // The second entry ranks first because 4.5 is larger than the 3.5 of the first, so rank and
    // slot differ here and a mix-up of the two would show.
    const std::int32_t top = unexpectedslot(list, 1);
    const std::int32_t next = unexpectedslot(list, 2);
    EXPECT_EQ(top, 2);  // slots are handed out in arrival order
    EXPECT_EQ(next, 1);
    EXPECT_EQ(list.unexpecteddatum[static_cast<std::size_t>(next)], 1);
    EXPECT_EQ(list.unexpectedvalue[static_cast<std::size_t>(next)], 2);
    EXPECT_FLOAT_EQ(list.unexpectedexpected[static_cast<std::size_t>(next)], 1.25f);
    EXPECT_EQ(list.unexpectedobservation[static_cast<std::size_t>(top)], 18);
    EXPECT_EQ(unexpectedelement(list, next, 2), 9);  // absolute values
    EXPECT_EQ(unexpectedelement(list, top, 3), 13);
    // Elements lie in one flat array at (slot - 1) * positions + position, here index 4, where
    // second[1] = 4 is stored.
    EXPECT_EQ(list.unexpectedelements[(2 - 1) * 3 + 1], 4);  // slot 2, position 1

    // The capacity stays until the list is emptied.
    unexpectedinsert(list, {0, 0, 0, 5.0f, 19, first, 3}, 1);
    // The limit of 1 passed with this third offer is ignored, because the list took its capacity
    // of 10 from the first insert.
    EXPECT_EQ(list.unexpectedcount, 3);
    // Setting the count to zero is enough to empty the list. The next insert then takes the new
    // capacity of 1, so observation 21 with 6.0 replaces observation 20 with 5.0.
    list.unexpectedcount = 0;
    unexpectedinsert(list, {0, 0, 0, 5.0f, 20, first, 3}, 1);
    unexpectedinsert(list, {0, 0, 0, 6.0f, 21, first, 3}, 1);
    EXPECT_EQ(list.unexpectedcount, 1);
    EXPECT_EQ(list.unexpectedobservation[static_cast<std::size_t>(unexpectedslot(list, 1))], 21);
}

TEST(UnexpectedList, TheCurrentObservationIsOfferedAndCounted) {
    test::RecordingHost host;
    Analysis a(host);
    a.settings.t4max = 2;
    a.arrays.activepositions = 2;
    a.arrays.currentelements = {0, 5, -6};
    a.store.obscurrent = 41;
    Observation& o = a.store.current;
    o.obsdatum = 3;
    o.reportcategory = 4;
    o.expectedscore = 1.5f;
    o.stdresidual = -4.25f;
    // The entry is built from the observation as it stands at the call, so the fields above must
    // be set first. obsdatum becomes the datum, reportcategory the value and stdresidual the
    // ranked residual.
    unexpectedcandidate(a.unexpectedlist, currententry(o, a.store.obscurrent, a.arrays), a.settings.t4max);
    o.stdresidual = 3.0f;
    unexpectedcandidate(a.unexpectedlist, currententry(o, a.store.obscurrent, a.arrays), a.settings.t4max);
    EXPECT_EQ(a.unexpectedlist.candidates, 2);
    ASSERT_EQ(a.unexpectedlist.unexpectedcount, 2);
    // The second offer of 3.0 is smaller than 4.25 in size, so rank 1 must still show the first.
    const auto s = static_cast<std::size_t>(unexpectedslot(a.unexpectedlist, 1));
    EXPECT_FLOAT_EQ(a.unexpectedlist.unexpectedresidual[s], -4.25f);
    EXPECT_EQ(a.unexpectedlist.unexpecteddatum[s], 3);
    EXPECT_EQ(a.unexpectedlist.unexpectedvalue[s], 4);
    EXPECT_FLOAT_EQ(a.unexpectedlist.unexpectedexpected[s], 1.5f);
    EXPECT_EQ(a.unexpectedlist.unexpectedobservation[s], 41);
    EXPECT_EQ(unexpectedelement(a.unexpectedlist, static_cast<std::int32_t>(s), 2), 6);
}
