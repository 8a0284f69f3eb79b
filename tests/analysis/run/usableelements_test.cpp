/*
 * Checks the walk over the elements of one observation: it goes from the last active position down
 * to the first, passes over positions without an element or with a slot past the element tables,
 * and tells for each remaining element whether it shares the observation and whether its sign is
 * reversed. The fixture holds one set of tables and one observation; the tests change the
 * observation's status, its sign row or the number of active positions, and compare the steps in
 * order. The share rule is also tested alone.
 */
#include "analysis/run/usableelements.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

using namespace kelvor;

namespace {

// position, slot, shares, reversed
using Step = std::tuple<std::int32_t, std::int32_t, bool, bool>;

// Active positions 1-6, and position 7 beyond them:
//   position: 1    2    3    4    5    6    7
//   element:  2    5    0    3    12   6    4
//   status:  -1   -3    -    1    -   -2    0
// Element 5 and 3 stand at "-" positions (sign row 1); slot 12 lies past the
// element tables, position 3 holds no element.
struct Fixture {
    ModelArrays m;
    // The sign of a position stands at signrow * signstride + position: with stride 8, position 2
    // of row 1 is entry 10, which is -1.
    std::vector<std::int16_t> signs = {0, 0, 0,  0, 0,  0, 0, 0,   // row 0
                                       0, 0, -1, 0, -1, 0, 0, 0};  // row 1
    PassTables t;
    Observation o;

    Fixture() {
        m.activepositions = 6;
        // Positions count from 1, so entry 0 is a filler. Slot 12 is past the eight entries of
        // elemstatus, so position 5 must be dropped before its status is read.
        m.currentelements = {0, 2, 5, 0, 3, 12, 6, 4};
        m.elemstatus = {0, 0, -1, 1, 0, -3, -2, 0};
        m.elemstats.assign(8, ElementStats{});
        t.signrows = signs;
        t.signstride = 8;
    }

    std::vector<Step> walk(bool sharingonly) const {
        std::vector<Step> out;
        for (const ObservationElement& x : ObservationElements(m, t, o, sharingonly))
            out.emplace_back(x.position, x.slot, x.shares, x.reversed);
        return out;
    }
};

TEST(UsableElements, FromTheLastActivePositionDownWithTheSharingElements) {
    struct Case {
        const char* what;
        std::int16_t obsstatus;
        std::int32_t signrow;
        std::int16_t activepositions;
        bool sharingonly;
        std::vector<Step> expected;
    };
    // With observation status 2, slots 3 (status 1) and 2 (status -1) do not share. The full walk
    // still returns them with shares false and the sharing walk leaves them out: four steps
    // against two.
    const std::vector<Case> cases = {
        {"measurable observation: every element shares",
         1,
         1,
         6,
         false,
         {{6, 6, true, false}, {4, 3, true, true}, {2, 5, true, true}, {1, 2, true, false}}},
        {"measurable observation, sharing only",
         1,
         1,
         6,
         true,
         {{6, 6, true, false}, {4, 3, true, true}, {2, 5, true, true}, {1, 2, true, false}}},
        {"observation with an extreme element: the measurable ones stay out",
         2,
         1,
         6,
         false,
         {{6, 6, true, false}, {4, 3, false, true}, {2, 5, true, true}, {1, 2, false, false}}},
        {"observation with an extreme element, sharing only", 2, 1, 6, true, {{6, 6, true, false}, {2, 5, true, true}}},
        {"no sign row: no position is reversed",
         1,
         0,
         6,
         true,
         {{6, 6, true, false}, {4, 3, true, false}, {2, 5, true, false}, {1, 2, true, false}}},
        {"fewer active positions", 2, 1, 2, false, {{2, 5, true, true}, {1, 2, false, false}}},
        {"no active position", 1, 1, 0, false, {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.o.obsstatus = c.obsstatus;
        f.o.signrow = c.signrow;
        f.m.activepositions = c.activepositions;
        EXPECT_EQ(f.walk(c.sharingonly), c.expected) << c.what;
    }
}

// Observation status 2 is needed here: with status 1 every element shares, both ranges would give
// the same slots, and a swapped filter would go unseen.
TEST(UsableElements, NamedRangesPickTheirFilter) {
    Fixture f;
    f.o.obsstatus = 2;
    f.o.signrow = 1;
    std::vector<std::int32_t> usable, all;
    for (const ObservationElement& x : usableelements(f.m, f.t, f.o)) usable.push_back(x.slot);
    for (const ObservationElement& x : observationelements(f.m, f.t, f.o)) all.push_back(x.slot);
    EXPECT_EQ(usable, (std::vector<std::int32_t>{6, 5}));
    EXPECT_EQ(all, (std::vector<std::int32_t>{6, 3, 5, 2}));
}

TEST(UsableElements, ShareRuleByElementAndObservationStatus) {
    struct Case {
        std::int16_t element, observation;
        bool shares;
    };
    // Anchored (1) and estimated (-1) elements share only a fully measurable
    // observation; extreme ones (-2, -3) share any usable one.
    const std::vector<Case> cases = {
        {1, 1, true},  {-1, 1, true},  {-2, 1, true}, {-3, 1, true},
        {1, 2, false}, {-1, 2, false}, {-2, 2, true}, {-3, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sharesobservation(c.element, c.observation), c.shares) << c.element << " in " << c.observation;
}

}  // namespace
