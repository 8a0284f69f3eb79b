/*
 * Checks the simulated data file from its smallest step to the whole: picking a category from a
 * random draw, forming one line, and writing a file from the observation store. SimulRun sets up a
 * small model with equal category probabilities; a test fills its store with store() and then
 * calls simulate(), which hands the writer a fixed list of draws and returns the file's lines. One
 * draw is used up per usable observation, in store order, so the list of draws must match the
 * stored responses.
 */
#include "analysis/output/simulfile.h"

#include <deque>
#include <gtest/gtest.h>

#include "analysis/core/files.h"
#include "analysis/data/obsstore.h"
#include "analysis/output/runwriters.h"
#include "analysis/report/speclines.h"
#include "tests/analysis/core/storetest.h"
#include "tests/analysis/output/residualrun.h"

using namespace kelvor;
using test::StoreRun;
using Lines = std::vector<std::string>;

namespace {

// Persons 1-2 (slots 1, 2), items 1-2 (slots 3, 4; item 2 inactive). All
// measures 0; scale 0 has codes 0-2, scale 1 codes 1-3 for categories 0-2;
// both have thresholds 0, so every category has probability 1/3.
struct SimulRun : StoreRun {
    SimulRun() {
        layout({2, 2}, {1, 2});
        ModelArrays& m = a.arrays;
        m.positive = {0, -1, 0};
        m.facetmeanmeasure = {0, 0, 0};
        m.elemnumber = {0, 1, 2, 1, 2};
        m.elemstatus = {0, -1, -1, -1, 0};
        m.elemmeasure = {0, 0, 0, 0, 0};
        m.elemstats.assign(5, ElementStats{});
        for (ElementStats& s : m.elemstats) s.weight = 1;
        m.instancemodel = {0, 1};
        m.instancescale = {0, 1};
        m.modelweight = {1, 1};
        m.modeltype = {ScaleKind::ratingscale, ScaleKind::ratingscale};
        m.scaletop = {2, 2};
        // Adding the offset turns a category into its code, and catmap goes the other way: on
        // scale 1 category 1 is code 2, and code 3 maps to category 2. The -1 marks code 0 as
        // having no category there.
        m.scaleoffset = {0, 1};
        m.catmap = {{0, 1, 2}, {-1, 0, 1, 2}};
        m.scaleparam = {{1, 0, 0}, {1, 0, 0}};
        m.catstatus = {{0, 0, 0}, {0, 0, 0}};
        m.catprob.assign(306, 0.0f);
        a.settings.hardware = 80;
        // The letter written before a weight other than 1, as in R.5.
        a.settings.replication = "R";
        a.settings.title = "Attitudes";
        a.spec.datafiles = "attitudes.dat";
    }

    void store(const std::vector<std::array<std::int32_t, 2>>& elements, const std::vector<ObsValue>& values) {
        test::storeobservations(a, elements, values);
    }

    Lines simulate(std::deque<float> draws) {
        const std::string file = dir + "/simul.txt";
        RunFiles(a).open(file, kSimulatedFile);
        RunFileOut out(a, kSimulatedFile);
        simulfile(RunStorePass(a), a.spec, out, [&draws]() {
            // Taking from an empty deque is undefined, so a test must list at least as many draws
            // as the writer asks for; the check below catches any left over.
            const float r = draws.front();
            draws.pop_front();
            return r;
        });
        EXPECT_FALSE(a.report.outputfiles.isopen(kSimulatedFile));
        EXPECT_TRUE(draws.empty());
        return test::splitlines(test::readfile(file));
    }
};

}  // namespace

TEST(SimulatedData, DrawPicksTheFirstCategoryWhereTheDrawIsUsedUp) {
    const std::vector<float> thirds = {1 / 3.0f, 1 / 3.0f, 1 / 3.0f};
    EXPECT_EQ(drawncategory(0.0f, thirds, 2), 0);
    EXPECT_EQ(drawncategory(0.1f, thirds, 2), 0);
    // The draw is used up step by step: .5 less 1/3 leaves .167, which is below the next 1/3, so
    // category 1.
    EXPECT_EQ(drawncategory(0.5f, thirds, 2), 1);
    EXPECT_EQ(drawncategory(0.9f, thirds, 2), 2);
    // Probabilities that sum to less than 1 and a draw above the sum.
    const std::vector<float> short_ = {0.25f, 0.25f, 0.25f};
    // .95 less .75 leaves .2 after the last category; the top one is taken, so the result stays in
    // range.
    EXPECT_EQ(drawncategory(0.95f, short_, 2), 2);
}

TEST(SimulatedData, LineFromElementsWeightCategoryAndDatum) {
    EXPECT_EQ(simulline({4, 17}, {true, true}, 1, "R", 2, 3), "4,17,2 ; 3");
    EXPECT_EQ(simulline({4, 17}, {true, true}, 2, "R", 2, 3), "R2,4,17,2 ; 3");
    EXPECT_EQ(simulline({4, 17}, {true, true}, 0.5f, "R", 0, 0), "R.5,4,17,0 ; 0");
    // A facet without an element leaves an empty cell, so the later cells keep their places. A
    // negative datum puts its sign where the space would be.
    EXPECT_EQ(simulline({4, 0, 9}, {true, false, true}, 1, "R", 1, -1), "4,,9,1 ;-1");
}

TEST(SimulatedData, OneLinePerUsableObservationInStoreOrder) {
    SimulRun r;
    // Each value is the model instance, the weight and the observed datum. The last one uses
    // instance 1 and so scale 1; the third has no item.
    r.store({{1, 3}, {2, 3}, {1, 0}, {1, 4}, {1, 3}}, {{0, 1, 2}, {0, 0.5f, 1}, {0, 1, 0}, {0, 1, 2}, {1, 1, 3}});
    const Lines expected = {
        "; Simulated data matching the empirical data structure", "; Attitudes", "; matching: attitudes.dat",
        "1,1,1 ; 2", "R.5,2,1,0 ; 1", "1,,2 ; 0",
        // the observation of the inactive item 2 is left out, without a draw
        "1,1,2 ; 3",  // drawn category 1, reported as code 2
    };
    // The draws give categories 1, 0, 2 and 1 for the four usable observations.
    EXPECT_EQ(r.simulate({0.5f, 0.1f, 0.9f, 0.5f}), expected);
    EXPECT_EQ(r.a.run.errornumber, 0);
}

TEST(SimulatedData, PendingErrorLeavesTheCommentLinesOnly) {
    SimulRun r;
    r.store({{1, 3}}, {{0, 1, 2}});
    r.a.run.windowshown = true;  // the error is shown, the run goes on
    r.a.run.errornumber = 50;
    // No draws are supplied: the writer must not ask for one while an error is pending.
    const Lines lines = r.simulate({});
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(r.a.run.errornumber, 0);
    EXPECT_FALSE(r.stopped());
}

TEST(SimulatedData, SpecificationPathWhenDataEqualsIsEmpty) {
    SimulRun r;
    r.store({}, {});
    r.a.spec.datafiles.clear();
    r.a.spec.specfile = "/work/spec.txt";
    EXPECT_EQ(r.simulate({})[2], "; matching: /work/spec.txt");
}
