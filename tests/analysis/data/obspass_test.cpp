/*
 * Checks how a pass over the stored observations turns each record into the current observation,
 * with its status, measure, weight and category, and how the pass draws its progress bar. Most
 * tests fill a small model, write records with storeobservations, call startpass and then step
 * with nextobservation, reading the results from the run's store and arrays. startpass has to come
 * first, since it takes the reading back to record 1. The last two tests leave the store files out
 * and call the tick and mark routines directly, with a control of their own.
 */
#include "analysis/data/obspass.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/data/runstore.h"
#include "tests/analysis/data/passmodel.h"
#include "tests/analysis/data/recordingpass.h"

using namespace kelvor;
using test::marks;
using test::passmodel;
using test::StoreRun;

namespace {
// One record as a test writes it: elements holds one index per position with 0 for no element,
// model selects the model instance, and datum is the code before it becomes a category.
struct Obs {
    std::vector<std::int32_t> elements;
    std::int32_t model;
    float weight;
    std::int16_t datum;
};

// Writes the value and the element record of an observation together, so record n of one store
// belongs to record n of the other. An ASSERT failing in here leaves this helper but not the test
// that called it.
void storeobservations(StoreRun& r, const std::vector<Obs>& list) {
    ASSERT_TRUE(RunStore(r.a).openvalues(r.a.temp));
    ASSERT_EQ(RunStore(r.a).openelements(r.a.temp, r.a.arrays), StoreOpening::opened);
    for (const Obs& o : list) {
        // Positions count from 1 and entry 0 is unused, so the first listed element goes to entry
        // 1.
        for (std::size_t p = 0; p < o.elements.size(); ++p) r.a.arrays.currentelements[p + 1] = o.elements[p];
        r.a.store.obscount += 1;
        RunStore(r.a).appendvalue(ObsValue{o.model, o.weight, o.datum});
        RunStore(r.a).appendelements(r.a.arrays.currentelements);
    }
    // The last page is still in memory after the appends; without the flushes its records would
    // not be in the files.
    RunStore(r.a).flushelements();
    RunStore(r.a).flushvalues();
}

}  // namespace

// The measure is the person's measure less those of the other elements. Element 8 measures .75, so
// the second case is 1.5 - .5 - .75 = .25, and the element's own weight of 3 multiplies the weight
// of the observation. Model 1 has weight 2, which is why the case without categories ends with
// weight 2.
TEST(ObservationPass, StatusMeasureAndWeightOfEachObservation) {
    struct Case {
        Obs obs;
        std::int16_t status;
        float measure, weight;
        std::int16_t category;
    };
    const Case cases[] = {
        {{{1, 4, 7}, 0, 1, 2}, 1, 0.75f, 1, 2},   // all measurable: 1.5 - 0.5 - 0.25
        {{{1, 4, 8}, 0, 1, 1}, 2, 0.25f, 3, 1},   // one extreme rater, weighted 3
        {{{1, 6, 8}, 0, 1, 1}, -3, 1.75f, 3, 1},  // two extreme elements
        {{{2, 0, 0}, 0, 1, 1}, -4, 2.0f, 1, 1},   // only an extreme element
        {{{2, 0, 8}, 0, 1, 1}, -3, 1.25f, 3, 1},  // -3 stays -3 without a measurable one
        {{{3, 4, 7}, 0, 1, 1}, -2, 0.0f, 1, 1},   // an inactive person
        {{{1, 5, 7}, 0, 1, 1}, -2, 0.0f, 1, 1},   // an excluded item
        {{{1, 4, 7}, 0, 0, 2}, -1, 0.75f, 0, 2},  // weight 0
        {{{1, 4, 7}, 0, -0.5f, 2}, -1, 0.75f, -0.5f, 2},
        {{{1, 4, 7}, 0, 1, 3}, -1, 0.75f, 1, -1},   // a code that is no category
        {{{1, 4, 7}, 0, 1, 9}, -1, 0.75f, 1, -1},   // a code past the scale's codes
        {{{1, 4, 7}, 0, 1, -3}, -1, 0.75f, 1, -1},  // a negative code
        {{{1, 4, 7}, 1, 1, 2}, -1, 0.75f, 2, 2},    // scale without categories: measures still summed
        {{{0, 0, 0}, 0, 1, 1}, -4, 0.0f, 1, 1},     // no elements at all
    };
    StoreRun r;
    passmodel(r);
    std::vector<Obs> list;
    for (const Case& c : cases) list.push_back(c.obs);
    storeobservations(r, list);

    // The second pass must give the same results as the first, so nothing computed in a pass may
    // be written back over the stored values.
    for (int pass = 1; pass <= 2; ++pass) {
        startpass(r.a);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            nextobservation(r.a);
            const Observation& o = r.a.store.current;
            EXPECT_EQ(r.a.store.obscurrent, static_cast<std::int64_t>(i + 1));
            EXPECT_EQ(o.obsstatus, c.status) << "observation " << i + 1;
            EXPECT_FLOAT_EQ(o.obsmeasure, c.measure) << "observation " << i + 1;
            // An observation with an inactive or excluded element has status -2, and its weight
            // and category are not specified here; code using them has to look at the status
            // first.
            if (c.status != -2) {
                EXPECT_FLOAT_EQ(o.obsweight, c.weight) << "observation " << i + 1;
                EXPECT_EQ(o.obscategory, c.category) << "observation " << i + 1;
            }
            EXPECT_EQ(o.curinstance, c.obs.model);
            EXPECT_EQ(o.obsdatum, c.obs.datum);
            EXPECT_EQ(o.curweight, c.obs.weight);
        }
        // One call past the last record is allowed: it gives status -5 and leaves the number of
        // the current observation one above the count.
        nextobservation(r.a);
        EXPECT_EQ(r.a.store.current.obsstatus, -5);
        EXPECT_EQ(r.a.store.obscurrent, r.a.store.obscount + 1);
    }
    // Weights of 0 and below are ignored with one warning for the whole run.
    int warnings = 0;
    // Observations 8 and 9 have weights of 0 and -.5 and each is met in both passes, four
    // occasions in all, yet one red line is expected.
    for (const auto& l : r.host.lines)
        if (l.first == ScreenLine::red) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(r.host.shows("Warning (21)! observation 8 is weighted 0 and is ignored"));
    EXPECT_FALSE(r.stopped());
}

// A fraction is written without a zero before its point, and a minus sign takes the place of the
// space after "weighted", so -.5 gives "weighted-.5" while 0 gives "weighted 0". A very small
// weight turns to exponent form, as in 1E-05.
TEST(ObservationPass, TheWeightWarningWritesTheWeightAsPlainNumberText) {
    struct Case {
        float weight;
        std::string text;
    };
    const Case cases[] = {
        {-0.5f, "Warning (21)! observation 1 is weighted-.5 and is ignored"},
        {-2.0f, "Warning (21)! observation 1 is weighted-2 and is ignored"},
        {-0.00001f, "Warning (21)! observation 1 is weighted-1E-05 and is ignored"},
        {-1234.567f, "Warning (21)! observation 1 is weighted-1234.567 and is ignored"},
    };
    for (const Case& c : cases) {
        // The warning comes once per run, so a run shared by the cases would show just the first
        // text.
        StoreRun r;
        passmodel(r);
        storeobservations(r, {{{1, 4, 7}, 0, c.weight, 1}});
        startpass(r.a);
        nextobservation(r.a);
        EXPECT_TRUE(r.host.shows(c.text)) << c.text;
    }
}

// With fair score "M" after the estimation, each measure is split into a facet mean and a
// deviation. The deviations 1.0 - .25 - .75 sum to 0, and with the base .75 they give back the
// measure .75. With "Z", or while estimation is going on, the base is 0 and the positions keep
// their full signed measures.
TEST(ObservationPass, SignedMeasuresPerPositionAndFairScoreMeans) {
    struct Case {
        std::string fairscore;
        EstimationPhase phase;
        float fairbase;
        std::vector<float> positionmeasure;
    };
    const Case cases[] = {
        {"M", EstimationPhase::jmle, 0.0f, {0, 1.5f, -0.5f, -0.25f}},
        {"Z", EstimationPhase::afterestimation, 0.0f, {0, 1.5f, -0.5f, -0.25f}},
        // Each element's deviation from its facet mean, and the signed means:
        // 0.5 - 0.25 - (-0.5) = 0.75.
        {"M", EstimationPhase::afterestimation, 0.75f, {0, 1.0f, -0.25f, -0.75f}},
        // The bias analysis is after the estimation too.
        {"M", EstimationPhase::bias, 0.75f, {0, 1.0f, -0.25f, -0.75f}},
    };
    for (const Case& c : cases) {
        StoreRun r;
        passmodel(r);
        r.a.settings.fairscore = c.fairscore;
        r.a.run.estphase = c.phase;
        storeobservations(r, {{{1, 4, 7}, 0, 1, 1}});
        startpass(r.a);
        nextobservation(r.a);
        // The measure is the same in all four cases: the split changes where its parts are kept,
        // not their sum.
        EXPECT_FLOAT_EQ(r.a.store.current.obsmeasure, 0.75f);
        EXPECT_FLOAT_EQ(r.a.store.current.fairbase, c.fairbase);
        for (std::size_t p = 1; p <= 3; ++p)
            EXPECT_FLOAT_EQ(r.a.arrays.positionmeasure[p], c.positionmeasure[p]) << c.fairscore << p;
    }
}

// A "-" in the sign row turns the usual sign of its position round. Item 6 measures -1, so it
// contributes +1 at an ordinary item position and -1 at a "-" position.
TEST(ObservationPass, MinusTermsReverseTheOrientationAndCancelTheSameElement) {
    // Positions: person, item, item; statement 1 marks its third position "-".
    struct Case {
        std::vector<std::int32_t> elements;
        std::int32_t model;
        std::vector<std::int32_t> current;
        float measure;
        std::int16_t status;
    };
    const Case cases[] = {
        {{1, 4, 6}, 0, {0, 1, 4, 6}, 1.5f - 0.5f + 1.0f, 2},  // no sign row
        {{1, 4, 6}, 1, {0, 1, 4, 6}, 1.5f - 0.5f - 1.0f, 2},  // item 6 at "-" is added
        {{1, 4, 4}, 1, {0, 1, 0, 0}, 1.5f, 1},                // item 4 both ways: cancelled
        {{1, 4, 4}, 0, {0, 1, 4, 4}, 1.5f - 0.5f - 0.5f, 1},  // no "-": counted twice
    };
    StoreRun r;
    passmodel(r, {1, 2, 2});
    ModelArrays& m = r.a.arrays;
    m.instancemodel = {0, 1};
    m.instancescale = {0, 0};
    m.modelweight = {1, 1};
    const std::vector<std::int32_t> statementsignrow = {0, 1};
    // Rows of four entries, entry 0 unused: the sign for position 3 of row 1 is at 1 x 4 + 3 = 7.
    // Row 0 holds no signs and serves the model without minus terms.
    const std::vector<std::int16_t> signrows = {0, 0, 0, 0, /* row 1 */ 0, 0, 0, -1};
    std::vector<Obs> list;
    for (const Case& c : cases) list.push_back({c.elements, c.model, 1, 1});
    storeobservations(r, list);

    startpass(r.a);
    for (const Case& c : cases) {
        // The tables come from the run, with just the sign rows replaced, so the rest of the model
        // stays as passmodel built it.
        PassTables t = passtables(r.a);
        t.statementsignrow = statementsignrow;
        t.signrows = signrows;
        t.signstride = 4;
        nextobservation(r.a, t);
        EXPECT_EQ(r.a.store.current.signrow, c.model);
        // Cancelled elements are set to 0 in the array itself, so later users of currentelements
        // see no element at either position.
        EXPECT_EQ(m.currentelements, c.current);
        EXPECT_FLOAT_EQ(r.a.store.current.obsmeasure, c.measure);
        EXPECT_EQ(r.a.store.current.obsstatus, c.status);
    }
}

// Model 5 does not exist in this model. The number indexes arrays, so a bad one from the file has
// to stop the run before it is used.
TEST(ObservationPass, ModelNumbersFromTheStoreAreCheckedBeforeUse) {
    StoreRun r;
    passmodel(r);
    storeobservations(r, {{{1, 4, 7}, 5, 1, 1}});
    startpass(r.a);
    nextobservation(r.a);
    EXPECT_TRUE(r.stopped());
    EXPECT_TRUE(r.showed("Stopped in s4710 - please tell "));
}

TEST(ObservationPass, AWholePassDrawsOneRowOfMarks) {
    struct Case {
        bool fastforward;
        std::string row;
    };
    const Case cases[] = {{false, std::string(59, '=')}, {true, std::string(59, '#')}};
    for (const Case& c : cases) {
        StoreRun r;
        passmodel(r);
        // With 118 observations for 59 marks, two observations make one mark.
        storeobservations(r, std::vector<Obs>(118, Obs{{1, 4, 7}, 0, 1, 1}));
        r.a.run.fastforward = c.fastforward;
        r.host.lines.clear();
        startpass(r.a);
        EXPECT_EQ(marks(r), ">");
        while (r.a.store.obscurrent < r.a.store.obscount) nextobservation(r.a);
        EXPECT_EQ(marks(r), ">" + c.row);
    }
}

TEST(ObservationPass, MarksDueAreRoundedHalvesToEven) {
    // Two observations over a bar of one mark: half a mark after the first
    // rounds to 0, so the mark comes with the second.
    StoreRun r;
    passmodel(r);
    r.a.settings.progresswidth = 1;
    storeobservations(r, {{{1, 4, 7}, 0, 1, 1}, {{1, 4, 7}, 0, 1, 1}});
    r.host.lines.clear();
    startpass(r.a);
    nextobservation(r.a);
    // Half a mark is 1 x 1 / 2 = .5, which rounds to the even 0; after the second observation it
    // is 1 and the mark is drawn.
    EXPECT_EQ(r.a.store.progressdone, 0);
    EXPECT_EQ(marks(r), ">");
    nextobservation(r.a);
    EXPECT_EQ(marks(r), ">=");
}

// Ticks 1 to 100 just count, so a waiting command stays waiting. Tick 101 polls: it takes the
// command, sets the step factor to 1.5 and starts the count again from 0.
TEST(ObservationPass, KeysArePolledOnEveryHundredAndFirstStep) {
    StoreRun r;
    r.a.run.pollcount = 0;
    r.a.run.pendingstep = StepCommand::bigger;
    r.a.run.iterating = true;
    RunPassControl control(r.a);
    for (int i = 0; i < 100; ++i) passtick(r.a.store, control);
    EXPECT_EQ(r.a.run.pendingstep, StepCommand::bigger);
    passtick(r.a.store, control);
    EXPECT_EQ(r.a.run.pendingstep, StepCommand::none);
    EXPECT_FLOAT_EQ(r.a.run.stepfactor, 1.5f);
    EXPECT_EQ(r.a.run.pollcount, 0);
}

TEST(ObservationPass, ThePassRoutinesAskOnlyTheirControl) {
    // Eight records over a bar of four marks.
    struct Case {
        const char* what;
        bool finish;
        int stopatpoll;
        std::string marks;
        int steps, errorchecks;
    };
    const Case cases[] = {
        {"a pass", false, -1, ">====<\n", 8, 5},
        {"a Finish request", true, -1, ">####<\n", 8, 5},
        // The run stops at once: the pass is not set up (the steps count on),
        // each due mark is checked and left, and the bar's end draws them.
        {"a stop", false, 0, ">====<\n", 13, 16},
    };
    for (const Case& c : cases) {
        StoreState st;
        st.obscount = 8;
        test::RecordingPass control;
        // Starting the count at 5 shows whether startpass reset it: 8 ticks leave 8 after a reset,
        // but 5 + 8 = 13 when the stopped run kept the pass from being set up.
        control.steps = 5;
        control.finishrequest = c.finish;
        control.stopatpoll = c.stopatpoll;
        startpass(st, 4, control);
        // No file is read here, so the loop moves obscurrent on itself; it must do so before
        // passmarks, which works out the marks due from the record reached.
        for (std::int64_t i = 1; i <= 8; ++i) {
            st.obscurrent = i;
            passtick(st, control);
            passmarks(st, control);
        }
        closepassbar(st, 4, control);
        EXPECT_EQ(control.marks, c.marks) << c.what;
        EXPECT_EQ(control.steps, c.steps) << c.what;
        EXPECT_EQ(control.errorchecks, c.errorchecks) << c.what;
        EXPECT_EQ(control.polled, 0) << c.what;  // the run's side counts the steps to its polls
    }
}
