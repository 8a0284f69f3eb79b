// The empirical pass over a small store whose bins are worked by hand, and
// the hand-over file's empirical sections written from it.
#include "analysis/output/empiricalpass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/data/runstore.h"
#include "analysis/output/graphdata.h"
#include "analysis/output/graphhandoff.h"
#include "tests/analysis/core/storetest.h"

using namespace kelvor;
using Lines = std::vector<std::string>;

namespace {

// Persons P1 (1 logit), P2 (0) and P3 (not measurable), elements 1..3;
// items I1 (0), I2 (1), I3 (-1), elements 4..6; one dichotomy (scale 1) with
// its threshold at 0, Uscale 10. Responses and their measures B = person -
// item, with P = e^B / (1 + e^B):
//   P1: I1 1 (B 1), I2 0 (B 0), I3 1 (B 2)
//   P2: I1 0 (B 0), I2 1 (B -1), I3 1 (B 1)
//   P3: I1 1 (not used: P3 is not measurable)
// Per response: y^2 = (x - P)^2, W = P (1 - P), z^2 = y^2 / W, so a 1 at B
// gives z^2 = e^-B and a 0 at B 0 gives y^2 .25, W .25, z^2 1.
// With `offset` 1 the data are coded 1 and 2 and recoded to categories 0, 1.
struct EmpiricalRun : test::StoreRun {
    explicit EmpiricalRun(std::int16_t offset = 0) {
        layout({3, 3}, {1, 2});
        ModelArrays& m = a.arrays;
        m.facetlabel = {"", "Persons", "Items"};
        m.positive = {0, -1, 0};
        m.facetmeanmeasure = {0, 0, 0};
        m.elemnumber = {0, 1, 2, 3, 1, 2, 3};
        m.elemlabel = {"", "P1", "P2", "P3", "I1", "I2", "I3"};
        m.elemstatus = {0, -1, -1, 0, -1, -1, -1};
        m.elemmeasure = {0, 1, 0, 0, 0, 1, -1};
        m.elemstats.assign(7, ElementStats{});
        for (ElementStats& s : m.elemstats) s.weight = 1;
        m.instancemodel = {0, 1};
        m.instancescale = {0, 1};
        m.modelweight = {1, 1};
        m.modeltype = {ScaleKind::ratingscale, ScaleKind::ratingscale};
        m.scaletop = {1, 1};
        m.scaleoffset = {0, offset};
        m.catmap = {{0, 1}, offset == 0 ? std::vector<std::int16_t>{0, 1} : std::vector<std::int16_t>{-1, 0, 1}};
        m.scaleparam = {{1, 0}, {1, 0}};
        m.catstatus = {{0, 0}, {0, 0}};
        m.catprob.assign(306, 0.0f);
        m.scaleorderlist = {0, 1};
        a.models.scaleinuse = 1;
        // P2 was also observed with another scale: no item of the person facet.
        a.fit.elemscale = {-1, 1, -2, -1, 1, 1, 1};
        a.estim.measurelow = -1;
        a.estim.measurehigh = 2;
        a.settings.hardware = 80;
        a.settings.minexp = std::exp(-80.0f);
        a.settings.uscale = 10;
        std::vector<std::int16_t> data = {1, 0, 1, 0, 1, 1, 1};
        for (std::int16_t& d : data) d = static_cast<std::int16_t>(d + offset);
        store({{1, 4}, {1, 5}, {1, 6}, {2, 4}, {2, 5}, {2, 6}, {3, 4}}, data);
    }

    void store(const std::vector<std::array<std::int32_t, 2>>& elements, const std::vector<std::int16_t>& data) {
        ASSERT_TRUE(RunStore(a).openvalues(a.temp));
        ASSERT_EQ(RunStore(a).openelements(a.temp, a.arrays), StoreOpening::opened);
        for (std::size_t i = 0; i < data.size(); ++i) {
            a.arrays.currentelements[1] = elements[i][0];
            a.arrays.currentelements[2] = elements[i][1];
            a.store.obscount += 1;
            RunStore(a).appendvalue(ObsValue{1, 1, data[i]});
            RunStore(a).appendelements(a.arrays.currentelements);
        }
        RunStore(a).flushelements();
        RunStore(a).flushvalues();
    }
};

// Hand-worked sums of one bin: x, observed, count, y^2, z^2, W.
struct Expected {
    float x, observed, count;
    double sqresidual, zsquared, variance;
};

const double kP1 = std::exp(1.0) / (1 + std::exp(1.0));  // P at B = 1
const double kP2 = std::exp(2.0) / (1 + std::exp(2.0));
const double kW1 = kP1 * (1 - kP1), kW2 = kP2 * (1 - kP2);
const double kY1 = (1 - kP1) * (1 - kP1), kY2 = (1 - kP2) * (1 - kP2);
// A 1 at B = -1: P = 1 - kP1, y^2 = kP1^2, z^2 = e.
const Expected kMinus1{-10, 1, 1, kP1* kP1, std::exp(1.0), kW1};
const Expected kZero2{0, 0, 2, .5, 2, .5};
const Expected kOne2{10, 2, 2, 2 * kY1, 2 * std::exp(-1.0), 2 * kW1};
const Expected kTwo1{20, 1, 1, kY2, std::exp(-2.0), kW2};

void expectbins(const std::vector<EmpiricalBin>& got, const std::vector<Expected>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t j = 0; j < want.size(); ++j) {
        EXPECT_FLOAT_EQ(got[j].x, want[j].x) << what << j;
        EXPECT_FLOAT_EQ(got[j].observed, want[j].observed) << what << j;
        EXPECT_FLOAT_EQ(got[j].count, want[j].count) << what << j;
        EXPECT_NEAR(got[j].sqresidual, want[j].sqresidual, 1e-5) << what << j;
        EXPECT_NEAR(got[j].zsquared, want[j].zsquared, 1e-5) << what << j;
        EXPECT_NEAR(got[j].variance, want[j].variance, 1e-5) << what << j;
    }
}

std::vector<EmpiricalBin> occupied(const std::vector<EmpiricalBin>& test) {
    std::vector<EmpiricalBin> out;
    for (const EmpiricalBin& b : test)
        if (b.count > 0) out.push_back(b);
    return out;
}

// The lines after `marker` up to the next marker line ("*" closers kept).
Lines after(const Lines& lines, const std::string& marker) {
    auto at = std::find(lines.begin(), lines.end(), marker);
    EXPECT_NE(at, lines.end()) << marker;
    Lines out;
    if (at == lines.end()) return out;
    for (++at; at != lines.end(); ++at) {
        if (at->size() > 1 && at->find("* ") != std::string::npos) break;
        out.push_back(*at);
    }
    return out;
}

std::array<double, 3> commavalues(const std::string& line) {
    std::array<double, 3> v{};
    const char* p = line.c_str();
    for (double& x : v) {
        char* end = nullptr;
        x = std::strtod(p, &end);
        EXPECT_NE(end, p) << line;
        p = *end == ',' ? end + 1 : end;
    }
    return v;
}

}  // namespace

TEST(EmpiricalPass, ScalesEntryBinsByHand) {
    EmpiricalRun r;
    GraphData g;
    fillempirical(r.a, g, 0);
    ASSERT_FALSE(r.stopped());
    // -1..2 logits: 301 bins; occupied: -1, 0, 1, 2 logits = -10, 0, 10, 20.
    EXPECT_FLOAT_EQ(g.empiricallow, -10);
    EXPECT_FLOAT_EQ(g.empiricalhigh, 20);
    ASSERT_EQ(g.items.size(), 2u);
    expectbins(g.items[1], {kMinus1, kZero2, kOne2, kTwo1}, "item");
    // One item: the test sums are the item's, at bins 1, 101, 201, 301.
    EXPECT_EQ(g.test.size(), 302u);
    expectbins(occupied(g.test), {kMinus1, kZero2, kOne2, kTwo1}, "test");
    EXPECT_FLOAT_EQ(g.test[101].count, 2);
    // Category 0 only at 0 logits (twice); category 1 at -1, 1 (twice), 2.
    EXPECT_EQ(g.categorycells, 2);
    ASSERT_EQ(g.catfreq.size(), 2u);
    ASSERT_EQ(g.catfreq[0].size(), 1u);
    EXPECT_FLOAT_EQ(g.catfreq[0][0].x, 0);
    EXPECT_FLOAT_EQ(g.catfreq[0][0].count, 2);
    ASSERT_EQ(g.catfreq[1].size(), 3u);
    EXPECT_FLOAT_EQ(g.catfreq[1][0].x, -10);
    EXPECT_FLOAT_EQ(g.catfreq[1][1].count, 2);
    EXPECT_FLOAT_EQ(g.catfreq[1][2].x, 20);
    // The run's category tables got nothing.
    for (const auto& row : r.a.arrays.catexpcount)
        for (double v : row) EXPECT_EQ(v, 0);
}

TEST(EmpiricalPass, FacetEntriesTakeElementsWithOneScale) {
    EmpiricalRun r;
    GraphData g;
    fillempirical(r.a, g, 2);
    // I1: 0 at B 0, 1 at B 1; I2: 1 at B -1, 0 at B 0; I3: 1 at B 1, 1 at B 2.
    ASSERT_EQ(g.items.size(), 4u);
    const Expected zero1{0, 0, 1, .25, 1, .25};
    const Expected one1{10, 1, 1, kY1, std::exp(-1.0), kW1};
    expectbins(g.items[1], {zero1, one1}, "I1");
    expectbins(g.items[2], {kMinus1, zero1}, "I2");
    expectbins(g.items[3], {one1, kTwo1}, "I3");
    expectbins(occupied(g.test), {kMinus1, kZero2, kOne2, kTwo1}, "test");
    EXPECT_EQ(g.categorycells, 6);
    EXPECT_EQ(g.maxitembins(), 2);
    // Persons: P2 (two scales) and P3 (no scale) are no items; P1 is item 1.
    fillempirical(r.a, g, 1);
    ASSERT_EQ(g.items.size(), 2u);
    const Expected p1zero{0, 0, 1, .25, 1, .25};
    expectbins(g.items[1], {p1zero, one1, kTwo1}, "P1");
    EXPECT_EQ(g.categorycells, 2);
    // The range still covers every used response: P2-I2 at -1 logit.
    EXPECT_FLOAT_EQ(g.empiricallow, -10);
    EXPECT_FLOAT_EQ(g.empiricalhigh, 20);
}

TEST(EmpiricalPass, HandoverSectionsFromThePass) {
    EmpiricalRun r;
    GraphData g;
    fillempirical(r.a, g, 0);
    // Axis: -10..20 is 30 wide (a multiple of 10); it spans 0, so low = -20.
    xaxisrange(g, 10);
    EXPECT_EQ(g.xaxislow, -20);
    EXPECT_EQ(g.xaxishigh, 20);
    HandoverInput in;
    in.uscale = 10;
    in.maxcategory = 1;
    HandoverItem item;
    item.top = 1;
    item.thresholds = {0, 0};
    item.anchors = {1, 1};
    item.labels = {"0", "1"};
    in.items = {item};
    const Lines lines = handoverlines(in, g);
    EXPECT_EQ(Lines(lines.begin() + 4, lines.begin() + 8), (Lines{"-20", "20", "-20", "20"}));

    const Lines icc = after(lines, "11* empirical ICC");
    ASSERT_EQ(icc.size(), 1u + 4 * 4 + 1);
    EXPECT_EQ(icc[0], "4");
    const Expected want[] = {kMinus1, kZero2, kOne2, kTwo1};
    const Lines heads[] = {{"-10", "1", "1"}, {"0", "0", "2"}, {"10", "2", "2"}, {"20", "1", "1"}};
    for (std::size_t j = 0; j < 4; ++j) {
        EXPECT_EQ(Lines(icc.begin() + 1 + 4 * j, icc.begin() + 4 + 4 * j), heads[j]) << j;
        const auto v = commavalues(icc[4 + 4 * j]);
        EXPECT_NEAR(v[0], want[j].zsquared, 1e-5) << j;
        EXPECT_NEAR(v[1], want[j].variance, 1e-5) << j;
        EXPECT_NEAR(v[2], want[j].sqresidual, 1e-5) << j;
    }
    EXPECT_EQ(icc.back(), "*");
    // 13*: C 3 (category 1's bins), R 2 twice, then the two cells.
    EXPECT_EQ(after(lines, "13*  category frequencies"),
              (Lines{"3", "2", "2", "0", "2", "*", "-10", "1", "10", "2", "20", "1", "*"}));
    const Lines random = after(lines, "15*  end of OPTION frequencies");
    ASSERT_EQ(random.size(), 1u + 4 * 3);
    EXPECT_EQ(random[0], "4");
    for (std::size_t j = 0; j < 4; ++j) {
        EXPECT_EQ(random[1 + 3 * j], heads[j][0]) << j;
        EXPECT_EQ(random[2 + 3 * j], heads[j][2]) << j;
        const auto v = commavalues(random[3 + 3 * j]);
        EXPECT_NEAR(v[0], want[j].zsquared, 1e-5) << j;
        EXPECT_NEAR(v[1], want[j].variance, 1e-5) << j;
        EXPECT_NEAR(v[2], want[j].sqresidual, 1e-5) << j;
    }
    for (const std::string& line : lines) EXPECT_EQ(line.find("nan"), std::string::npos) << line;
}

TEST(EmpiricalPass, OneMeasureWidensTheRangeInPlace) {
    EmpiricalRun r;
    r.a.estim.measurelow = 0.5f;
    r.a.estim.measurehigh = 0.5f;
    GraphData g;
    fillempirical(r.a, g, 0);
    EXPECT_FLOAT_EQ(r.a.estim.measurelow, -0.5f);
    EXPECT_FLOAT_EQ(r.a.estim.measurehigh, 1.5f);
    // 201 bins from -.5: -1 falls below (bin 1), 2 above (bin 201).
    EXPECT_EQ(g.test.size(), 202u);
    EXPECT_FLOAT_EQ(g.empiricallow, -5);
    EXPECT_FLOAT_EQ(g.empiricalhigh, 15);
    EXPECT_FLOAT_EQ(g.test[1].count, 1);
    EXPECT_FLOAT_EQ(g.test[201].count, 1);
}

TEST(EmpiricalPass, GraphsetupEmptiesTheResultsAndKeepsTheRange) {
    EmpiricalRun r;
    GraphData g;
    fillempirical(r.a, g, 2);
    graphsetup(r.a.estim, r.a.arrays, r.a.models, r.a.fit, g, 2);
    EXPECT_EQ(g.items.size(), 4u);
    EXPECT_EQ(g.maxitembins(), 0);
    EXPECT_EQ(g.categorycells, 0);
    EXPECT_TRUE(occupied(g.test).empty());
    EXPECT_FLOAT_EQ(g.empiricallow, -10);
    EXPECT_FLOAT_EQ(g.empiricalhigh, 20);
}

TEST(EmpiricalPass, AStoppedRunLeavesTheResults) {
    EmpiricalRun r;
    GraphData g;
    fillempirical(r.a, g, 0);
    r.a.run.runstate = RunState::stopping;
    fillempirical(r.a, g, 2);
    EXPECT_EQ(g.items.size(), 2u);
    EXPECT_EQ(g.categorycells, 2);
}

TEST(EmpiricalPass, RecodedDataSumTheReportedCategories) {
    EmpiricalRun r(1);
    GraphData g;
    fillempirical(r.a, g, 0);
    // Observed sums count 1 and 2; the category cells keep 0 and 1.
    ASSERT_EQ(g.items.size(), 2u);
    Expected shifted[] = {kMinus1, kZero2, kOne2, kTwo1};
    for (Expected& e : shifted) e.observed += e.count;
    expectbins(g.items[1], {shifted[0], shifted[1], shifted[2], shifted[3]}, "recoded");
    ASSERT_EQ(g.catfreq.size(), 2u);
    EXPECT_EQ(g.catfreq[0].size(), 1u);
    EXPECT_EQ(g.catfreq[1].size(), 3u);
}
