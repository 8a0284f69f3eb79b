// The empirical curves: the bin set-up against the slider, the nearest grid
// point, the colour cycle, the smoothing hand-over, the empirical ICC with its
// confidence lines, the category and option shares, the randomness curves,
// and the looks the replot gives them, on hand-set states and on the
// example's Scales file.
#include "tools/graphs/standard/engine/empirical.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/tools/graphs/standard/engine/itemscales.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/engine/axes.h"
#include "tools/graphs/standard/engine/buttons.h"
#include "tools/graphs/standard/engine/chartmodel.h"
#include "tools/graphs/standard/engine/curvegrid.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/graphtypes.h"
#include "tools/graphs/standard/engine/replot.h"
#include "tools/graphs/standard/engine/startup.h"
#include "tools/graphs/standard/engine/variant.h"

using namespace kelvor::plotmill32;
using kelvor::graphmodel::BinPoint;
using kelvor::plotmill32::test::RecordingHost;
using kelvor::plotmill32::test::ReplotHost;

namespace {

// The x range lo..hi on both axes, the slider 1..200, y range `ylow`..`yhigh`
// for every graph type, an empty chart of `rows` × `columns`.
GraphState frame(float lo, float hi, float ylow = 0, float yhigh = 1, std::int32_t rows = 5, std::int32_t columns = 2) {
    GraphState s;
    s.rlowvalueRel = s.rlowvalueAbs = lo;
    s.rhighvalueRel = s.rhighvalueAbs = hi;
    s.controls.SliderEmp = SliderControl{1, 200, 100};
    s.userscale = 1;
    for (YTemplate& y : s.yhold) y.ylowvalue = ylow, y.yhighvalue = yhigh;
    s.chart.setcolumns(columns);
    s.chart.setrows(rows);
    s.currentitem = 1;
    return s;
}

// One model-curve grid: row 1 the measures, then the given rows.
void grid(GraphState& s, const std::vector<std::vector<float>>& rows) {
    s.igraphrows = static_cast<std::int32_t>(rows.size());
    s.igraphpoints = static_cast<std::int32_t>(rows[0].size());
    s.igraphcells.assign(static_cast<std::size_t>(s.igraphpoints * s.igraphrows), 0);
    for (std::int32_t p = 1; p <= s.igraphpoints; ++p)
        for (std::int32_t r = 1; r <= s.igraphrows; ++r)
            s.igraphcells[static_cast<std::size_t>((p - 1) * s.igraphrows + r - 1)] =
                rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(p - 1)];
}

struct Cell {
    float x, y;
};
// The points of the curve at x column `column`, up to the first missing row.
std::vector<Cell> curve(const GraphState& s, std::int32_t column) {
    std::vector<Cell> out;
    for (std::int32_t r = 1; r <= s.chart.rows() && !s.chart.cell(r, column).null; ++r)
        out.push_back({s.chart.cell(r, column).value, s.chart.cell(r, column + 1).value});
    return out;
}
bool blankfrom(const GraphState& s, std::int32_t column, std::int32_t row) {
    for (std::int32_t r = row; r <= s.chart.rows(); ++r)
        if (!s.chart.cell(r, column).null || !s.chart.cell(r, column + 1).null) return false;
    return true;
}

// A fixture file read and set up as the start-up does, with the first
// item's model curves.
GraphState started(const std::string& file) {
    RecordingHost host;
    GraphState s;
    const kelvor::graphtest::Lines lines = file == "twoelements"       ? kelvor::graphtest::twoelements()
                                           : file == "onescale-curves" ? kelvor::graphtest::onescalecurves()
                                                                       : kelvor::graphtest::essays(file);
    EXPECT_EQ(test::readlines(lines, host, s), 0);
    Starting(s);
    setaxesfromdata(s);
    recomputemodelcurves(host, s, 1, 0);
    return s;
}

}  // namespace

TEST(EmpiricalBins, SliderWidthLabelAndFirstEdge) {
    struct Case {
        std::int32_t slider;
        float width;
        const char* label;
        std::int32_t after;
        float firstedge;
    };
    for (const Case& c :
         {Case{1, 8, "8.00", 1, 4}, Case{2, 7.75f, "7.75", 2, -11.625f}, Case{50, 1.7f, "1.70", 50, -6.8f},
          Case{100, .35f, ".35", 100, -7.7f}, Case{150, .07f, ".07", 151, -7.98f}, Case{199, .01f, ".01", 200, -8},
          Case{200, .01f, ".01", 200, -8}}) {
        SCOPED_TRACE(c.slider);
        GraphState s = frame(-4, 4);
        s.controls.SliderEmp.Value = c.slider;
        const EmpiricalFrame f = setupbins(s, 1);
        EXPECT_FLOAT_EQ(s.binwidth, c.width);
        EXPECT_EQ(s.controls.LabelEmp, std::string("Empirical\n") + c.label + " Interval");
        EXPECT_EQ(s.controls.SliderEmp.Value, c.after);
        EXPECT_EQ(s.empdivisions, c.after);
        EXPECT_NEAR(f.firstedge, c.firstedge, 1e-5);
        EXPECT_FALSE(s.busyvaluechanged);
    }
    GraphState s = frame(-4, 4, 1, 5);
    const EmpiricalFrame f = setupbins(s, 1);
    EXPECT_EQ(s.controls.textemp, " .35");
    EXPECT_EQ(f.ylow, 1);
    EXPECT_EQ(f.yhigh, 5);
    EXPECT_FLOAT_EQ(f.margin, .04f);
}

TEST(EmpiricalBins, KeptWidthIsHeldInRangeAndFollowedByTheSlider) {
    struct Case {
        float kept, width;
        std::int32_t slider;
        float firstedge;
    };
    for (const Case& c : {Case{.5f, .5f, 89, -8}, Case{.001f, .01f, 200, -8}, Case{20, 8, 1, 4}}) {
        SCOPED_TRACE(c.kept);
        GraphState s = frame(-4, 4);
        s.binwidth = c.kept;
        const EmpiricalFrame f = setupbins(s, 0);
        EXPECT_FLOAT_EQ(s.binwidth, c.width);
        EXPECT_EQ(s.controls.SliderEmp.Value, c.slider);
        EXPECT_NEAR(f.firstedge, c.firstedge, 1e-5);
    }
    // 0..100 at the middle: 80 whole bins, so 0 is an edge.
    GraphState s = frame(0, 100);
    const EmpiricalFrame f = setupbins(s, 1);
    EXPECT_FLOAT_EQ(s.binwidth, 1.25f);
    EXPECT_FLOAT_EQ(f.firstedge, -100);
}

TEST(EmpiricalBins, NoXRangeIsReportedOnce) {
    RecordingHost host;
    GraphState s = frame(2, 2);
    s.ytype = 8;
    computefitcurves(host, s, 1);
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_NE(host.failures[0].find("empslotsub 1 : 5 Invalid procedure call or argument"), std::string::npos);
}

TEST(EmpiricalBins, NearestGridPoint) {
    GraphState s;
    grid(s, {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, {2, 2, 2, 2, 2}});
    struct Case {
        float target;
        std::int32_t row, point;
    };
    for (const Case& c : {Case{2.5f, 1, 2}, Case{9, 1, 5}, Case{-1, 1, 1}, Case{3, 1, 3}, Case{4.6f, 1, 5},
                          // Falling or flat: the nearer end, a tie to the first.
                          Case{4.6f, 2, 1}, Case{1.2f, 2, 5}, Case{3, 2, 1}, Case{7, 3, 1}}) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(bisearch(s, c.target, c.row), c.point);
    }
}

TEST(EmpiricalBins, ColourCycleOfSix) {
    std::string pattern = "000";
    const std::vector<std::pair<std::string, std::uint32_t>> cycle = {
        {"211", 0x0000FF}, {"121", 0xFF0000}, {"221", 0xFF00FF}, {"112", 0x00FF00},
        {"212", 0x00FFFF}, {"111", 0x000000}, {"211", 0x0000FF}};
    for (const auto& [next, colour] : cycle) {
        EXPECT_EQ(nextcolor(pattern), colour);
        EXPECT_EQ(pattern, next);
    }
}

TEST(Smoothing, RowsWrittenIntoTheChart) {
    using Points = std::vector<BinPoint<float>>;
    const Points three = {{0, 0}, {1, 1}, {2, 0}};
    GraphState s = frame(-4, 4, 0, 1, 9, 2);

    // RHO 0: the points as they are, shifted.
    EXPECT_EQ(fitsmoothingspline(s, three, 9, 1, .5f), 3);
    EXPECT_EQ(s.chart.cell(2, 1).value, 1.5f);
    EXPECT_EQ(s.chart.cell(2, 2).value, 1);
    EXPECT_TRUE(s.chart.cell(4, 1).null);

    s.RHO = 1;
    EXPECT_EQ(fitsmoothingspline(s, Points{{.5f, .25f}}, 9, 1, 0), 1);
    EXPECT_EQ(s.chart.cell(1, 2).value, .25f);

    // Two points: the straight line on every row.
    s = frame(-4, 4, 0, 1, 9, 2);
    s.RHO = 1;
    ASSERT_EQ(fitsmoothingspline(s, Points{{0, 1}, {2, 3}}, 5, 1, 0), 5);
    for (std::int32_t r = 1; r <= 5; ++r) {
        EXPECT_FLOAT_EQ(s.chart.cell(r, 1).value, .5f * (r - 1));
        EXPECT_FLOAT_EQ(s.chart.cell(r, 2).value, 1 + .5f * (r - 1));
    }

    // Three points on seven rows: thirds, the fitted values 1/2013,
    // 2011/2013, 1/2013 at the points (Uscale 1, RHO 1).
    s = frame(-4, 4, 0, 1, 9, 2);
    s.RHO = 1;
    ASSERT_EQ(fitsmoothingspline(s, three, 7, 1, 0), 7);
    for (std::int32_t r = 1; r <= 7; ++r) EXPECT_NEAR(s.chart.cell(r, 1).value, (r - 1) / 3.0, 1e-6);
    EXPECT_NEAR(s.chart.cell(1, 2).value, 1.0 / 2013, 1e-6);
    EXPECT_NEAR(s.chart.cell(4, 2).value, 2011.0 / 2013, 1e-6);
    EXPECT_NEAR(s.chart.cell(7, 2).value, 1.0 / 2013, 1e-6);

    // Fewer rows than points: every point gets its row.
    EXPECT_EQ(fitsmoothingspline(s, three, 2, 1, 0), 3);

    // Collinear points come back exactly; measures and Uscale times 3 move
    // only x.
    s = frame(-4, 4, 0, 1, 9, 2);
    s.RHO = 4;
    ASSERT_EQ(fitsmoothingspline(s, Points{{0, 1}, {1, 2}, {3, 4}, {4, 5}}, 9, 1, 0), 9);
    for (std::int32_t r = 1; r <= 9; ++r) EXPECT_NEAR(s.chart.cell(r, 2).value, s.chart.cell(r, 1).value + 1, 1e-5);
    GraphState scaled = frame(-4, 4, 0, 1, 9, 2);
    scaled.RHO = 4;
    scaled.userscale = 3;
    s.chart = ChartModel{};
    s.chart.setcolumns(2), s.chart.setrows(7);
    scaled.chart.setrows(7);
    fitsmoothingspline(s, Points{{0, 0}, {1, 1}, {2, 0}, {3, 2}}, 7, 1, 0);
    fitsmoothingspline(scaled, Points{{0, 0}, {3, 1}, {6, 0}, {9, 2}}, 7, 1, 0);
    for (std::int32_t r = 1; r <= 7; ++r) {
        EXPECT_NEAR(scaled.chart.cell(r, 1).value, 3 * s.chart.cell(r, 1).value, 1e-5);
        EXPECT_NEAR(scaled.chart.cell(r, 2).value, s.chart.cell(r, 2).value, 1e-5);
    }

    // Two points with one measure: the raw points.
    s = frame(-4, 4, 0, 1, 9, 2);
    s.RHO = 1;
    EXPECT_EQ(fitsmoothingspline(s, Points{{1, 0}, {1, 1}, {2, 0}}, 9, 1, 0), 3);
}

namespace {

// Graph type 2, one item with fine bins (measure, score total, count), the
// x range -.5...5 kept at width 1 (one bin, edge .5), the empirical curve in
// columns 1-2 and the confidence lines in 3-6.
GraphState iccstate(const std::vector<std::array<float, 3>>& bins, float ylow, float yhigh, bool bands) {
    GraphState s = frame(-.5f, .5f, ylow, yhigh, 6, 6);
    s.ytype = 2;
    s.binwidth = 1;
    s.bands = bands;
    s.emplowcolumn = 1, s.emphighcolumn = 2, s.blowcolumn = 3, s.bhighcolumn = 6;
    s.topcategories.resize(1);
    s.dlogit.resize(1);
    for (BinGrid<float>* e : {&s.binmeasures, &s.binscores, &s.bincounts})
        e->resize(static_cast<std::int64_t>(bins.size()), 1);
    for (std::size_t b = 0; b < bins.size(); ++b) {
        const auto i = static_cast<std::int64_t>(b + 1);
        s.binmeasures.set(i, 1, bins[b][0]);
        s.binscores.set(i, 1, bins[b][1]);
        s.bincounts.set(i, 1, bins[b][2]);
    }
    return s;
}

}  // namespace

TEST(EmpiricalIcc, BinMeansClampsAndConfidenceLines) {
    RecordingHost host;
    // A count-0 bin takes no part, nor do bins whose measure or count is no
    // number.
    const float nan = std::nanf(""), inf = INFINITY;
    GraphState s = iccstate({{.3f, 1, 2}, {.35f, 40, 0}, {nan, 9, 9}, {.38f, 9, inf}, {.4f, 3, 3}}, 0, 2, false);
    computeempirical(host, s, 0);
    ASSERT_EQ(curve(s, 1).size(), 1u);
    EXPECT_FLOAT_EQ(curve(s, 1)[0].x, .36f);
    EXPECT_FLOAT_EQ(curve(s, 1)[0].y, .8f);
    EXPECT_TRUE(blankfrom(s, 1, 2));
    EXPECT_EQ(s.firstseries, 1);
    EXPECT_EQ(s.lastseries, 1);

    // An observed mean of 0 on 0..4 is drawn at .04; the expected score at
    // the top with no variance puts the upper line at 4 − .02 and the lower
    // at 4 − .06.
    s = iccstate({{.3f, 0, 2}}, 0, 4, true);
    grid(s, {{-1, 0, 1}, {4, 4, 4}, {0, 0, 0}});
    s.igraphlow[2] = 2, s.igraphlow[4] = 3;
    computeempirical(host, s, 0);
    EXPECT_FLOAT_EQ(curve(s, 1)[0].y, .04f);
    EXPECT_FLOAT_EQ(curve(s, 3)[0].y, 3.98f);
    EXPECT_FLOAT_EQ(curve(s, 5)[0].y, 3.94f);

    // The half-width 1.96 √(Σ count × variance) / Σ count about the model's
    // expected score at the bin's mean measure.
    s = iccstate({{.3f, 2, 4}}, 0, 4, true);
    grid(s, {{-1, 0, 1}, {1, 2, 3}, {.25f, .25f, .25f}});
    s.igraphlow[2] = 2, s.igraphlow[4] = 3;
    computeempirical(host, s, 0);
    const double half = 1.96 * std::sqrt(4 * .25) / 4;
    EXPECT_NEAR(curve(s, 3)[0].y, 2 + half, 1e-6);
    EXPECT_NEAR(curve(s, 5)[0].y, 2 - half, 1e-6);
    EXPECT_TRUE(host.failures.empty());
}

TEST(EmpiricalIcc, BinsBeyondTheGridRowsAreLeftOut) {
    RecordingHost host;
    // Width .1 on -.5...5: one point per fine bin, but room for two rows.
    GraphState s = iccstate({{-.4f, 1, 1}, {-.2f, 1, 1}, {0, 1, 1}, {1e30f, 1, 1}}, 0, 2, false);
    s.binwidth = .1f;
    s.chart.setrows(2);
    computeempirical(host, s, 0);
    const std::vector<Cell> points = curve(s, 1);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[1].x, -.2f);
}

namespace {

// Graph type 1, item 1 of top category 2 with category cells (measure,
// count) per row, x range -.5...5 at width 1: edges .5, 1.5, 2.5 ...
GraphState categorystate(const std::vector<std::vector<std::pair<float, float>>>& rows, std::int32_t chartrows = 5) {
    GraphState s = frame(-.5f, .5f, 0, 1, chartrows, 6);
    s.ytype = 1;
    s.binwidth = 1;
    s.emplowcolumn = 1;
    s.emphighcolumn = 6;
    s.topcategories.resize(1);
    s.topcategories.set(1, static_cast<std::int32_t>(rows.size()) - 1);
    s.dlogit.resize(1);
    s.empcatcnt.resize(static_cast<std::int64_t>(rows.size()), 4);
    s.empcatmeas.resize(static_cast<std::int64_t>(rows.size()), 4);
    for (std::size_t k = 0; k < rows.size(); ++k)
        for (std::size_t p = 0; p < rows[k].size(); ++p) {
            s.empcatmeas.set(static_cast<std::int64_t>(k + 1), static_cast<std::int64_t>(p + 1), rows[k][p].first);
            s.empcatcnt.set(static_cast<std::int64_t>(k + 1), static_cast<std::int64_t>(p + 1), rows[k][p].second);
        }
    return s;
}

}  // namespace

TEST(EmpiricalCategories, SharesPerBinHeldInsideTheRange) {
    RecordingHost host;
    // Row 0 on the first edge, row 1 in the first and the third bin (the
    // second is empty), row 2 all zero.
    GraphState s = categorystate({{{.5f, 1}}, {{.2f, 1}, {2.2f, 2}}, {{0, 0}}});
    categoryshares(host, s, 0);
    const std::vector<Cell> c0 = curve(s, 1), c1 = curve(s, 3), c2 = curve(s, 5);
    ASSERT_EQ(c0.size(), 2u);
    ASSERT_EQ(c1.size(), 2u);
    ASSERT_EQ(c2.size(), 2u);
    EXPECT_FLOAT_EQ(c0[0].x, .35f);
    EXPECT_FLOAT_EQ(c0[1].x, 2.2f);
    EXPECT_FLOAT_EQ(c1[0].x, .35f);
    EXPECT_FLOAT_EQ(c0[0].y, .5f);
    EXPECT_FLOAT_EQ(c1[0].y, .5f);
    EXPECT_FLOAT_EQ(c2[0].y, .01f);
    EXPECT_FLOAT_EQ(c0[1].y, .01f);
    EXPECT_FLOAT_EQ(c1[1].y, .99f);
    for (std::int32_t column : {1, 3, 5}) EXPECT_TRUE(blankfrom(s, column, 3));
    EXPECT_EQ(s.firstseries, 1);
    EXPECT_EQ(s.lastseries, 6);

    // On the absolute axis the curves move by the item's measure in axis
    // units; the bins stay where they were.
    s.xabsolutebutton = 1;
    s.userscale = -2;
    s.dlogit.set(1, .5f);
    categoryshares(host, s, 0);
    EXPECT_FLOAT_EQ(curve(s, 1)[0].x, 1.35f);
    EXPECT_TRUE(host.failures.empty());
}

TEST(EmpiricalCategories, TheLastRowTakesWhatIsLeft) {
    RecordingHost host;
    GraphState s = categorystate({{{.2f, 1}, {1.2f, 1}, {2.2f, 1}, {2.3f, 1}}, {{3.2f, 1}, {1e30f, 1}}}, 2);
    categoryshares(host, s, 0);
    const std::vector<Cell> c0 = curve(s, 1), c1 = curve(s, 3);
    ASSERT_EQ(c0.size(), 2u);
    EXPECT_FLOAT_EQ(c0[1].y, .6f);  // 1.2, 2.2 and 2.3 of row 0 beside 3.2 and 1e30 of row 1
    EXPECT_FLOAT_EQ(c1[1].y, .4f);
}

TEST(EmpiricalCategories, NothingToDrawLeavesTheChart) {
    RecordingHost host;
    GraphState s = categorystate({{{.2f, 1}}});  // top category 0
    chartsetdataXY(s.chart, 1, 1, 7, 0);
    categoryshares(host, s, 0);
    EXPECT_EQ(s.chart.cell(1, 1).value, 7);
    // Options: none of the item's three has a row.
    s.categs = 3;
    s.alloptref.resize(3);
    optionshares(host, s, 0);
    EXPECT_EQ(s.chart.cell(1, 1).value, 7);
    EXPECT_TRUE(host.failures.empty());
    EXPECT_TRUE(host.boxes.empty());
}

TEST(EmpiricalCategories, OptionRowsOfTheItem) {
    RecordingHost host;
    GraphState s = categorystate({{{.2f, 1}}});
    // Item 1's options 2 and 3 have rows 1 and 2 of the option tables.
    s.categs = 3;
    s.alloptref.resize(3);
    s.alloptref.set(2, 1);
    s.alloptref.set(3, 2);
    s.empoptcnt.resize(2, 2);
    s.empoptmeas.resize(2, 2);
    s.empoptmeas.set(1, 1, .1f), s.empoptcnt.set(1, 1, 3);
    s.empoptmeas.set(2, 1, .3f), s.empoptcnt.set(2, 1, 1);
    optionshares(host, s, 0);
    ASSERT_EQ(curve(s, 1).size(), 1u);
    EXPECT_FLOAT_EQ(curve(s, 1)[0].x, .15f);
    EXPECT_FLOAT_EQ(curve(s, 1)[0].y, .75f);
    EXPECT_FLOAT_EQ(curve(s, 3)[0].y, .25f);
    EXPECT_TRUE(curve(s, 5).empty());
}

TEST(EmpiricalRandomness, OutfitAndInfitPerBin) {
    RecordingHost host;
    GraphState s = frame(-.5f, .5f, 0, 6, 1, 2);
    s.ytype = 8;
    s.binwidth = 1;
    s.emplowcolumn = 1;
    s.dlogit.resize(1);
    // (measure, count, a, b, c): two in the first bin, one with b 0 after
    // an empty stretch.
    const std::vector<std::array<float, 5>> bins = {{.1f, 2, 4, 1, 3}, {.3f, 2, 2, 1, 1}, {3.2f, 1, 5, 0, 2}};
    for (BinGrid<float>* e : {&s.binmeasures, &s.bincounts, &s.binrandomfirst, &s.binrandomsecond, &s.binrandomthird})
        e->resize(3, 1);
    for (std::size_t b = 0; b < bins.size(); ++b) {
        const auto i = static_cast<std::int64_t>(b + 1);
        s.binmeasures.set(i, 1, bins[b][0]), s.bincounts.set(i, 1, bins[b][1]);
        s.binrandomfirst.set(i, 1, bins[b][2]), s.binrandomsecond.set(i, 1, bins[b][3]),
            s.binrandomthird.set(i, 1, bins[b][4]);
    }
    computefitcurves(host, s, 0);
    EXPECT_EQ(s.chart.rows(), 3);
    EXPECT_EQ(s.chart.columns(), 6);
    const std::vector<Cell> outfit = curve(s, 1), infit = curve(s, 3);
    ASSERT_EQ(outfit.size(), 2u);
    EXPECT_FLOAT_EQ(outfit[0].x, .2f);
    EXPECT_FLOAT_EQ(outfit[0].y, 1.5f);  // 6 / 4
    EXPECT_FLOAT_EQ(infit[0].y, 2);      // 4 / 2
    EXPECT_FLOAT_EQ(outfit[1].y, 5);
    EXPECT_FLOAT_EQ(infit[1].y, 0);
    EXPECT_TRUE(blankfrom(s, 1, 3));
    EXPECT_EQ(s.firstseries, 1);
    EXPECT_EQ(s.lastseries, 4);
}

TEST(EmpiricalRandomness, ItemGraphLayout) {
    ReplotHost host;
    GraphState s = started("onescale-curves");
    press(host, s, "Command7");
    EXPECT_EQ(s.chart.columns(), 6);
    EXPECT_EQ(s.chart.label(1), "Mean-square (Outfit)");
    EXPECT_EQ(s.chart.label(3), "Variance ratio (Infit)");
    EXPECT_EQ(s.chart.label(5), "Expected Randomness");
    EXPECT_EQ(curve(s, 5).size(), 2u);
    EXPECT_EQ(s.chart.cell(1, 6).value, 1);
    EXPECT_EQ(s.chart.cell(2, 6).value, 1);
    EXPECT_TRUE(blankfrom(s, 5, 3));
    EXPECT_FALSE(curve(s, 1).empty());
    EXPECT_EQ(s.firstseries, 1);
    EXPECT_EQ(s.lastseries, 4);
    EXPECT_TRUE(host.failures.empty());
}

TEST(EmpiricalRandomness, TestGraphWithOneBin) {
    ReplotHost host;
    GraphState s;
    ASSERT_EQ(test::readlines(kelvor::graphtest::twoelements(), host, s), 0);
    Starting(s);
    setaxesfromdata(s);
    recomputemodelcurves(host, s, 11, 0);
    EXPECT_EQ(s.chart.title, "Test Empirical Randomness");
    EXPECT_EQ(s.chart.rows(), 2);
    EXPECT_EQ(s.chart.columns(), 6);
    EXPECT_EQ(s.chart.label(1), "Mean-square (Outfit)");
    EXPECT_EQ(s.chart.label(3), "Variance ratio (Infit)");
    EXPECT_EQ(s.chart.label(5), "Expected Randomness");
    // One test bin at 0 (count 5, sums 10, 1, .5), not moved by any item.
    EXPECT_FLOAT_EQ(s.chart.cell(1, 1).value, 0);
    EXPECT_FLOAT_EQ(s.chart.cell(1, 2).value, 2);
    EXPECT_FLOAT_EQ(s.chart.cell(1, 4).value, .5f);
    EXPECT_TRUE(blankfrom(s, 1, 2));
    EXPECT_EQ(s.chart.cell(1, 5).value, s.xhold[2].xlowvalue);
    EXPECT_EQ(s.chart.cell(2, 5).value, s.xhold[2].xhighvalue);
    EXPECT_EQ(s.chart.cell(1, 6).value, 1);
    EXPECT_EQ(s.chart.cell(2, 6).value, 1);
    const CurveStyle& line = s.chart.style(5);
    EXPECT_TRUE(line.dashed);
    EXPECT_EQ(line.width, 1);
    EXPECT_FALSE(line.automaticcolor);
    EXPECT_EQ(line.color, 0x000000u);
    EXPECT_TRUE(s.chart.y.logarithmic);
    EXPECT_TRUE(host.failures.empty());
}

TEST(EmpiricalLooks, LinesMarkersAndJoinButtonOverRhoAndEmplines) {
    struct Case {
        float rho;
        std::int32_t emplines;
        bool line, markers, join;
    };
    const std::vector<Case> cases = {{0, 0, true, true, true},    {0, 1, true, false, true},
                                     {0, 2, false, true, true},   {0, -1, false, false, true},
                                     {2, 0, true, false, false},  {2, 1, true, false, false},
                                     {2, 2, false, false, false}, {2, -1, false, false, false}};
    // The button, the file, the columns of its empirical curves.
    struct Graph {
        const char* button;
        const char* file;
        std::vector<std::int32_t> columns;
        std::uint32_t edge;  // 1: the curve's own colour
    };
    const std::vector<Graph> graphs = {{"Command2ExEm", "onescale-curves", {3}, 0},
                                       {"Command7", "onescale-curves", {1, 3}, 0},
                                       {"TRanButton", "twoelements", {1, 3}, 0},
                                       {"Command1ProbEmp", "twoelements", {7, 9, 11}, 1}};
    for (const Graph& g : graphs) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(g.button) + " RHO " + std::to_string(c.rho) + " emplines " +
                         std::to_string(c.emplines));
            ReplotHost host;
            GraphState s = started(g.file);
            s.RHO = c.rho;
            s.emplines = c.emplines;
            press(host, s, g.button);
            for (std::int32_t column : g.columns) {
                const CurveStyle& st = s.chart.style(column);
                EXPECT_EQ(st.line, c.line) << column;
                EXPECT_EQ(st.markers, c.markers) << column;
                EXPECT_TRUE(st.crossmarker);
                EXPECT_EQ(st.markerfill, 0xFF0000u);
                EXPECT_EQ(st.width, 10);
                EXPECT_EQ(st.markeredge, g.edge == 0 ? 0u : curvecolor(s.chart, column)) << column;
            }
            EXPECT_EQ(s.controls.JoinButtonVisible, c.join);
            for (const std::string& f : host.failures) ADD_FAILURE() << f;
        }
    }
}

TEST(EmpiricalLooks, ColoursOfTheGraphs) {
    ReplotHost host;
    GraphState s = started("onescale-curves");
    press(host, s, "Command2ExEm");
    // Type 2: the empirical ICC red, apart from the model ICC's blue, both
    // confidence lines (0, 70, 70).
    EXPECT_EQ(s.emplowcolumn, 3);
    EXPECT_EQ(s.firstseries, 3);
    EXPECT_EQ(s.lastseries, 3);
    EXPECT_EQ(curvecolor(s.chart, 3), 0xFF0000u);
    EXPECT_NE(curvecolor(s.chart, 3), curvecolor(s.chart, 1));
    EXPECT_EQ(curvecolor(s.chart, 5), 0x004646u);
    EXPECT_EQ(curvecolor(s.chart, 7), 0x004646u);
    EXPECT_FALSE(s.chart.style(5).markers);

    // Type 1 with model curves: each category's empirical curve in its
    // model curve's colour; without them the chart's own colour.
    s = started("twoelements");
    press(host, s, "Command1ProbEmp");
    ASSERT_EQ(s.emplowcolumn, 7);
    for (std::int32_t k = 0; k <= 2; ++k) {
        EXPECT_EQ(curvecolor(s.chart, 7 + 2 * k), curvecolor(s.chart, 1 + 2 * k)) << k;
        EXPECT_FALSE(curve(s, 7 + 2 * k).empty()) << k;
    }
    EXPECT_NE(curvecolor(s.chart, 1), curvecolor(s.chart, 3));
    press(host, s, "Command1Emp");
    ASSERT_EQ(s.emplowcolumn, 1);
    for (std::int32_t k = 0; k <= 2; ++k) EXPECT_EQ(curvecolor(s.chart, 1 + 2 * k), automaticcurvecolor(1 + 2 * k));
    EXPECT_EQ(s.firstseries, 1);
    EXPECT_EQ(s.lastseries, 6);

    // The built-in form: with model curves the same; alone, the colour cycle
    // from its start: blue, red, magenta.
    s = started("twoelements");
    s.variant = &builtinvariant();
    press(host, s, "Command1ProbEmp");
    for (std::int32_t k = 0; k <= 2; ++k)
        EXPECT_EQ(curvecolor(s.chart, 7 + 2 * k), curvecolor(s.chart, 1 + 2 * k)) << k;
    press(host, s, "Command1Emp");
    ASSERT_EQ(s.emplowcolumn, 1);
    EXPECT_EQ(curvecolor(s.chart, 1), 0x0000FFu);
    EXPECT_EQ(curvecolor(s.chart, 3), 0xFF0000u);
    EXPECT_EQ(curvecolor(s.chart, 5), 0xFF00FFu);
    EXPECT_EQ(s.chart.style(3).markeredge, 0xFF0000u);
    EXPECT_TRUE(host.failures.empty());
}

TEST(EmpiricalLooks, RecomputeInPlaceKeepsColoursAndFollowsTheSmoothing) {
    ReplotHost host;
    GraphState s = started("onescale-curves");
    press(host, s, "Command2ExEm");
    const std::size_t replots = host.replots.size();
    const std::vector<Cell> points = curve(s, 3);
    s.RHO = 3;
    recomputeempirical(host, s, 1);
    EXPECT_EQ(host.replots.size(), replots);
    // Red, against the model ICC's blue.
    EXPECT_EQ(curvecolor(s.chart, 3), 0xFF0000u);
    EXPECT_EQ(curvecolor(s.chart, 1), 0x0000FFu);
    EXPECT_FALSE(s.chart.style(3).markers);
    EXPECT_FALSE(s.controls.JoinButtonVisible);
    EXPECT_EQ(curve(s, 3).size(), static_cast<std::size_t>(points.size() > 1 ? s.chart.rows() : 1));
    EXPECT_FLOAT_EQ(curve(s, 3).front().x, points.front().x);
    EXPECT_FLOAT_EQ(curve(s, 3).back().x, points.back().x);
}

TEST(EmpiricalIcc, EssaysScalesFileCode2) {
    ReplotHost host;
    GraphState s = started("essays-scales");
    press(host, s, "Command2ExEm");  // code 2's curves
    EXPECT_EQ(s.chart.rows(), 199);
    ASSERT_EQ(s.chart.columns(), 8);
    EXPECT_EQ(s.chart.label(3), "Empirical ICC");
    EXPECT_EQ(s.chart.label(5), "Upper 95% 2-sided confidence interval");
    EXPECT_EQ(s.chart.label(7), "Lower 95% 2-sided confidence interval");
    const std::vector<Cell> points = curve(s, 3);
    ASSERT_GT(points.size(), 1u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_GE(points[i].y, 1.04f);
        EXPECT_LE(points[i].y, 4.96f);
        if (i > 0) {
            EXPECT_GT(points[i].x, points[i - 1].x);
        }
    }
    EXPECT_TRUE(blankfrom(s, 3, static_cast<std::int32_t>(points.size()) + 1));
    for (std::int32_t column : {5, 7}) EXPECT_EQ(curve(s, column).size(), points.size());
    EXPECT_TRUE(host.failures.empty());
}
