// The empirical curves: binning, the empirical ICC with its bands, category
// and option shares, the randomness graphs and the smoothing hand-over, on
// hand-built data and on writer-made files. Band values are worked by hand
// from the scale's thresholds -1, 1: at measure t the category weights are 1,
// e^(t+1), e^(2t), E = P1 + 2 P2 and V = P1 + 4 P2 - E².
#include "tools/graphs/enhanced/engine/empirical.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

#include "tests/support/runprogram.h"
#include "tests/support/scratch.h"
#include "tests/tools/graphs/enhanced/engine/engineplot.h"

using namespace kelvor::graphtest;
using namespace kelvor::plotmill64;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The cells of data line `line` (heading 0), split at tabs.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

EmpiricalInputs inputs(const EnginePlot& p) { return {p.g, p.s, p.e.axes, p.e.grid}; }

// The item's observed points and randomness sums: (x, count, score, a, b, c).
struct Observed {
    double x, count, score, a, b, c;
};
void observations(GraphData& g, const std::vector<Observed>& points) {
    const auto bins = std::int64_t(points.size());
    for (BinGrid<double>* t :
         {&g.binmeasures, &g.binscores, &g.bincounts, &g.binrandomfirst, &g.binrandomsecond, &g.binrandomthird})
        t->resize(bins, 1);
    for (std::int64_t j = 1; j <= bins; ++j) {
        const Observed& o = points[std::size_t(j - 1)];
        g.binmeasures.set(j, 1, o.x);
        g.bincounts.set(j, 1, o.count);
        g.binscores.set(j, 1, o.score);
        g.binrandomfirst.set(j, 1, o.a);
        g.binrandomsecond.set(j, 1, o.b);
        g.binrandomthird.set(j, 1, o.c);
    }
}

// Every value cell of the chart is a number (no "nan" or "inf" text) and the
// layers' columns stay within the table.
void expectfinite(const EnginePlot& p, const std::string& what) {
    const std::string all = datatext(p.e.chart);
    const std::string text = all.substr(all.find("\r\n"));
    EXPECT_EQ(text.find("nan"), std::string::npos) << what;
    EXPECT_EQ(text.find("inf"), std::string::npos) << what;
    EXPECT_FALSE(p.s.busyreplot) << what;
}

}  // namespace

TEST(EmpiricalBins, EdgesPoolingAndRefusedWidths) {
    struct Point {
        double x, count;
    };
    struct Row {
        double meanx, count, sum;
    };
    struct Case {
        const char* what;
        double firstedge, width;
        std::int64_t rowlimit;
        std::vector<Point> points;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        // Low end -1, width .5: edges -.5, 0, .5, 1; the empty bins give no row.
        {"two of three points in one bin", -.5, .5, 10, {{.1, 1}, {.2, 1}, {.9, 1}}, {{.15, 2, 2}, {.9, 1, 1}}},
        {"a point on an edge ends its bin", -.5, .5, 10, {{0, 1}, {.4, 1}, {.5, 1}}, {{0, 1, 1}, {.45, 2, 2}}},
        {"below the range: the first bin", -.5, .5, 10, {{-10, 1}, {-.6, 3}}, {{-2.95, 4, 4}}},
        {"unusable points skipped",
         -.5,
         .5,
         10,
         {{kNaN, 1}, {kInf, 1}, {-kInf, 1}, {.1, 0}, {.1, -1}, {.2, kInf}, {.2, kNaN}, {.3, 1}},
         {{.3, 1, 1}}},
        {"a far measure in one step", -.5, .5, 10, {{.1, 1}, {1e300, 1}}, {{.1, 1, 1}, {1e300, 1, 1}}},
        {"tiny width, far measures: no hang",
         0,
         1e-300,
         10,
         {{-1, 1}, {1e300, 1}, {2e300, 1}},
         {{-1, 1, 1}, {1.5e300, 2, 2}}},
        // Past the row limit the rest is pooled and merged into the last row.
        {"merged after the row limit", 0, 1, 2, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{0, 1, 1}, {2, 3, 3}}},
        {"width 0", -.5, 0, 10, {{.1, 1}, {5, 1}}, {}},
        {"width below 0", -.5, -1, 10, {{.1, 1}, {5, 1}}, {}},
        {"width not a number", -.5, kNaN, 10, {{.1, 1}, {5, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BinFrame f;
        f.firstedge = c.firstedge;
        f.width = c.width;
        Binning bins(f, c.rowlimit, 1);
        for (const Point& p : c.points) {
            const double sum[] = {p.count};
            bins.add(p.x, p.count, sum);
        }
        const std::vector<BinSums> rows = bins.finish();
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_DOUBLE_EQ(rows[r].meanx(), c.rows[r].meanx) << r;
            EXPECT_EQ(rows[r].count, c.rows[r].count) << r;
            EXPECT_EQ(rows[r].sums[0], c.rows[r].sum) << r;
        }
    }
}

TEST(EmpiricalBins, FrameFromTheAxes) {
    EnginePlot p(onescalecurves(), 2, [](GraphData& g) { g.rlowvalueAbs = -7; });
    p.e.axes.yhold[2].ylowvalue = -0.5;
    p.e.axes.yhold[2].yhighvalue = 3.7;
    BinFrame f = binframe(inputs(p), false);
    EXPECT_EQ(f.ylow, 0);  // cut toward zero
    EXPECT_EQ(f.yhigh, 3);
    EXPECT_DOUBLE_EQ(f.margin, 0.03);
    EXPECT_EQ(f.width, 1);
    EXPECT_EQ(f.firstedge, -3);  // relative low end -4 plus one width
    EXPECT_EQ(binframe(inputs(p), true).firstedge, -6);
    EXPECT_EQ(heldin(5, 1, 2), 2);
    EXPECT_EQ(heldin(-5, 1, 2), 1);
    EXPECT_EQ(heldin(0, 2, 1), 1);  // no room: the high bound
}

TEST(EmpiricalIcc, PointsAndBandsOfTheWrittenScale) {
    EnginePlot p(onescalecurves(), 2);
    const auto lines = p.datalines();
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines[0],
              "Measure\tModel ICC/IRF\tMeasure\tEmpirical ICC/IRF\tMeasure\tUpper 95% 2-sided confidence "
              "interval\tMeasure\tLower 95% 2-sided confidence interval");
    EXPECT_EQ(lines[100], "0\t1\t\t\t\t\t\t");
    // Bin (0, 1]: .1 and .2 twice each, mean score 3/4. Band around E at the
    // grid point .1212 nearest .15, from V at .1212 and .1818 (nearest .1
    // and .2): E 1.051346, V .4230373 and .4219805.
    const auto first = cells(lines[1]);
    EXPECT_EQ(std::vector<std::string>(first.begin() + 2, first.end()),
              (std::vector<std::string>{"0.15", "0.75", "0.15", "1.688352", "0.15", "0.4143389"}));
    // Bin (1, 2]: four at 1.5, mean 2 held 1% of the span below the top; the
    // upper band at the top less half a margin; the lower band E - 1.96
    // √(V/4) at 1.5152: E 1.578290, V .3025699.
    const auto second = cells(lines[2]);
    EXPECT_EQ(std::vector<std::string>(second.begin() + 2, second.end()),
              (std::vector<std::string>{"1.5", "1.98", "1.5", "1.99", "1.5", "1.039228"}));
    for (std::size_t r = 3; r < lines.size(); ++r) EXPECT_TRUE(lines[r].ends_with("\t\t\t\t\t\t")) << r;
    EXPECT_EQ(p.layer(2).mbscurvekind, kEmpiricalPoints);
    EXPECT_TRUE(p.w.buttonshown(29));
    EXPECT_TRUE(p.w.slidershown(4) && p.w.slidershown(5));

    // The smallest mean: held 1% above the bottom; a band held half a margin.
    EnginePlot low(onescalecurves(), 2, [](GraphData& g) {
        for (std::int64_t j = 1; j <= 3; ++j) g.binscores.set(j, 1, 0);
    });
    EXPECT_EQ(cells(low.datalines()[1])[3], "0.02");

    // Model curves off (button 23): the empirical layer alone, no bands.
    p.e.doRightButtonAction(23);
    EXPECT_EQ(p.datalines()[0], "Measure\tEmpirical ICC/IRF");
    EXPECT_EQ(p.datalines()[2], "1.5\t1.98");
    EXPECT_EQ(p.e.chart.dataXY.rows(), 3);
}

TEST(EmpiricalIcc, TheAbsoluteAxisMovesTheMeasuresBeforeBinning) {
    // Element 1 at .5 logit with Uscale 2: its points -1 (3 observations,
    // total 1.5) and 0 (4, total 2) move by 1 to 0 and 1.
    EnginePlot p(twoelements(), 2);
    p.e.doRightButtonAction(28);
    ASSERT_EQ(p.s.xabsolutebutton, 1);
    const double w = p.e.axes.xhold[2].xbinwidth, low = p.g.rlowvalueAbs;
    ASSERT_GT(w, 0);
    // Which bins the moved points fall in, from the edges low + k w.
    const std::int64_t b0 = std::int64_t(std::ceil((0 - low) / w)), b1 = std::int64_t(std::ceil((1 - low) / w));
    const auto lines = p.datalines();
    if (b0 == b1) {
        EXPECT_EQ(cells(lines[1])[2], generalnumber(4.0 / 7));
    } else {
        EXPECT_EQ(cells(lines[1])[2], "0");
        EXPECT_EQ(cells(lines[2])[2], "1");
    }
}

TEST(Smoothing, EverySeriesGoesThroughTheSpline) {
    EnginePlot p(onescale(), 1);
    ChartTables chart;
    chart.xyplotcolumncount = 4;
    chart.xyplotrowcount = 6;
    chart.redimdataxy();
    chart.sizelayers(2);
    const Series peak = {{0, 0}, {1, 1}, {2, 0}};

    // RHO 0: the points themselves, whatever the rows asked for.
    writeseries(chart, peak, 5, 3, 0.5, inputs(p));
    EXPECT_EQ(chart.layer(2).mbscurvekind, kEmpiricalPoints);
    EXPECT_EQ(chart.dataXY(3, 1), 0.5);
    EXPECT_EQ(chart.dataXY(4, 2), 1);
    EXPECT_TRUE(novalue(chart.dataXY(3, 4)));

    // RHO 1, Uscale 1: the penalised spline on five rows from 0 to 2.
    p.s.RHO = 1;
    writeseries(chart, peak, 5, 1, 0, inputs(p));
    EXPECT_EQ(chart.layer(1).mbscurvekind, kModelCurve);
    const double want[] = {1.0 / 2013, 1381.0 / 2013, 2011.0 / 2013, 1381.0 / 2013, 1.0 / 2013};
    for (std::int64_t r = 1; r <= 5; ++r) {
        EXPECT_DOUBLE_EQ(chart.dataXY(1, r), 0.5 * double(r - 1)) << r;
        EXPECT_NEAR(chart.dataXY(2, r), want[r - 1], 1e-12) << r;
    }
    EXPECT_TRUE(novalue(chart.dataXY(1, 6)));

    // The written scale's ICC with RHO 1: two points, a straight line over all
    // the table's rows from the first to the last point.
    EnginePlot icc(onescalecurves(), 2);
    icc.s.RHO = 1;
    icc.e.replotgraph(0);
    const ChartTables& c = icc.e.chart;
    EXPECT_EQ(icc.layer(2).mbscurvekind, kModelCurve);
    EXPECT_DOUBLE_EQ(c.dataXY(3, 1), 0.15);
    EXPECT_DOUBLE_EQ(c.dataXY(4, 1), 0.75);
    EXPECT_EQ(c.dataXY(3, 199), 1.5);
    EXPECT_DOUBLE_EQ(c.dataXY(4, 199), 1.98);
    EXPECT_NEAR(c.dataXY(4, 100), 0.75 + (c.dataXY(3, 100) - 0.15) * (1.98 - 0.75) / 1.35, 1e-12);
    EXPECT_EQ(icc.layer(3).mbscurvekind, kModelCurve);
}

TEST(CategoryCurves, SharesOfEachBin) {
    // Category 0: 3 observations at -1; category 1: one at 1; category 2 none.
    auto cells3 = [](GraphData& g) {
        g.empcatcnt.resize(3, 1);
        g.empcatmeas.resize(3, 1);
        g.empcatmeas.set(1, 1, -1);
        g.empcatcnt.set(1, 1, 3);
        g.empcatmeas.set(2, 1, 1);
        g.empcatcnt.set(2, 1, 1);
    };
    EnginePlot p(onescalecurves(), 1, cells3);
    p.e.doRightButtonAction(20);
    EXPECT_EQ(p.datalines()[0], "Measure\t0 Disagree\tMeasure\t1 Neutral\tMeasure\t2 Agree");
    // Width 1 from -4: -1 and 1 end two bins; every curve has a row in each.
    EXPECT_EQ(p.datalines()[1], "-1\t1\t-1\t0\t-1\t0");
    EXPECT_EQ(p.datalines()[2], "1\t0\t1\t1\t1\t0");
    EXPECT_EQ(p.datalines()[3], "\t\t\t\t\t");
    p.e.axes.xhold[1].xbinwidth = 5;  // one bin ending at 1
    p.e.replotgraph(0);
    EXPECT_EQ(p.datalines()[1], "-0.5\t0.75\t-0.5\t0.25\t-0.5\t0");
    EXPECT_EQ(p.datalines()[2], "\t\t\t\t\t");
    EXPECT_TRUE(p.w.buttonshown(29));

    // With the model curves (button 4) each empirical layer takes the colour
    // of its category's model layer, after them.
    p.e.doRightButtonAction(4);
    ASSERT_EQ(p.layers(), 6);
    for (std::int64_t k = 1; k <= 3; ++k) {
        EXPECT_EQ(p.layer(k + 3).mbscolorcode, p.layer(k).mbscolorcode);
        EXPECT_EQ(p.layer(k + 3).mbscurvenames, p.layer(k).mbscurvenames);
        EXPECT_EQ(p.layer(k + 3).mbspointsize, 10);
        EXPECT_EQ(p.layer(k + 3).mbslinewidth, 2);
    }
    EXPECT_EQ(p.e.chart.emplowcolumn, 7);
    EXPECT_EQ(p.e.chart.emphighcolumn, 12);
    EXPECT_EQ(p.e.chart.dataXY(8, 1), 0.75);

    // An item with top 0 gets none.
    EnginePlot one(onescalecurves(), 1, [&](GraphData& g) {
        cells3(g);
        g.topcategories.set(1, 0);
    });
    one.e.doRightButtonAction(20);
    EXPECT_EQ(one.layers(), 1);
    EXPECT_TRUE(novalue(one.e.chart.dataXY(1, 1)));
}

TEST(CategoryCurves, BinnedAsStoredAndMovedWhenWritten) {
    // Element 1 (.5 logit, Uscale 2): category 0 once at -1, category 1
    // twice at 0 and three times at 1. Absolute edges from -1.5 in steps of
    // 1: -.5, .5, 1.5; the third bin is merged into the table's second row.
    EnginePlot p(twoelements(), 1, [](GraphData& g) { g.rlowvalueAbs = -1.5; });
    p.e.doRightButtonAction(28);
    p.e.axes.xhold[2].xbinwidth = 1;
    p.e.doRightButtonAction(20);
    const auto lines = p.datalines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "0\t1\t0\t0\t0\t0");
    EXPECT_EQ(lines[2], "1.6\t0\t1.6\t1\t1.6\t0");
}

TEST(CategoryCurves, OptionCurvesInTheLayersOfTheirSlots) {
    // Slots A and C hold points, B none: C's curve stays in layer 3, and the
    // bins beyond the table's two rows are merged into its last row.
    EnginePlot p(withoptions(twoelements()), 1);
    p.e.doRightButtonAction(21);
    EXPECT_EQ(p.e.chart.mbsytitle, "Option Probability");
    EXPECT_EQ(p.layer(1).mbscurvenames, "A ");
    EXPECT_EQ(p.layer(2).mbscurvenames, "");
    EXPECT_EQ(p.layer(3).mbscurvenames, "C ");
    const auto lines = p.datalines();
    ASSERT_EQ(lines.size(), 3u);
    // A: 4 at -1.5, 6 at .5; C: 7 at 2. Bins end at 0 and 1; the bin of 2 is
    // pooled into the second row.
    EXPECT_EQ(lines[1], "-1.5\t1\t\t\t-1.5\t0");
    EXPECT_EQ(lines[2], generalnumber(17.0 / 13) + "\t" + generalnumber(6.0 / 13) + "\t\t\t" +
                            generalnumber(17.0 / 13) + "\t" + generalnumber(7.0 / 13));

    // Category and option curves together: each builder fills its own block.
    p.s.empiricalcurve = true;
    p.e.replotgraph(0);
    ASSERT_EQ(p.layers(), 6);
    EXPECT_EQ(p.e.chart.emplowcolumn, 7);
    EXPECT_EQ(p.e.chart.dataXY(8, 1), 1);           // option A's first share
    EXPECT_FALSE(novalue(p.e.chart.dataXY(2, 1)));  // category 0's first share
}

TEST(Randomness, ItemMeanSquaresByBin) {
    EnginePlot p(onescalecurves(), 2, [](GraphData& g) {
        observations(g, {{.1, 2, 1, 2.4, 1.5, 1.0}, {.2, 3, 1, 2.6, 2.5, 3.0}, {1.5, 1, 1, .7, 0, .3}});
    });
    p.s.bands = true;
    p.s.optioncurve = true;
    p.s.ytype = 8;
    p.e.replotgraph(0);
    EXPECT_FALSE(p.s.expectedcurve || p.s.optioncurve);
    EXPECT_TRUE(p.s.empiricalcurve && p.s.zones && p.s.bands);
    const auto lines = p.datalines();
    ASSERT_EQ(lines.size(), 4u);
    // (2.4 + 2.6) / 5 and (1.0 + 3.0) / (1.5 + 2.5); a b sum of 0 gives 0.
    EXPECT_EQ(lines[1], "0.16\t1\t0.16\t1\t-4\t1");
    EXPECT_EQ(lines[2], "1.5\t0.7\t1.5\t0\t4\t1");
    EXPECT_EQ(lines[3], "\t\t\t\t\t");
    EXPECT_FALSE(p.w.slidershown(1) || p.w.slidershown(7) || p.w.slidershown(8));

    // One point: still two rows and six columns.
    EnginePlot one(onescalecurves(), 2, [](GraphData& g) { observations(g, {{.1, 2, 1, 2, 1, 1}}); });
    one.s.ytype = 8;
    one.e.replotgraph(0);
    EXPECT_EQ(one.e.chart.dataXY.rows(), 2);
    EXPECT_EQ(one.e.chart.dataXY.columns(), 6);
    EXPECT_EQ(one.datalines()[1], "0.1\t1\t0.1\t1\t-4\t1");

    // No observations at all: nothing to draw, the chart stays as it was.
    EnginePlot none(onescale(), 1);
    const std::string before = datatext(none.e.chart);
    none.e.doRightButtonAction(22);
    EXPECT_EQ(datatext(none.e.chart), before);
    EXPECT_EQ(none.w.renders, 1);
}

TEST(Randomness, TestRandomnessOnTheExampleFacet) {
    EnginePlot p(essays("essays-facet1"), 1);
    p.e.doRightButtonAction(7);  // type 2 with bands
    ASSERT_TRUE(p.s.bands);
    p.e.doRightButtonAction(26);
    struct Look {
        const char* name;
        std::int64_t colour, width, style, pointsize;
    };
    const Look looks[] = {{"Mean-square (Outfit)", 1, 3, kSolid, 10},
                          {"Variance ratio (Infit)", 2, 3, kSolid, 10},
                          {"Expected randomness = 1.0", 0, 2, kDashed, 0}};
    ASSERT_EQ(p.layers(), 3);
    for (std::int64_t k = 1; k <= 3; ++k) {
        const Look& l = looks[k - 1];
        EXPECT_EQ(p.layer(k).mbscurvenames, l.name);
        EXPECT_EQ(p.layer(k).mbscolorcode, l.colour);
        EXPECT_EQ(p.layer(k).mbslinewidth, l.width);
        EXPECT_EQ(p.layer(k).mbslinestyle, l.style);
        EXPECT_EQ(p.layer(k).mbspointsize, l.pointsize);
    }
    EXPECT_EQ(p.layer(3).mbscurvekind, kReferenceLine);
    const ChartTables& c = p.e.chart;
    EXPECT_EQ(c.dataXY(5, 1), p.e.axes.xhold[2].xlowshown);
    EXPECT_EQ(c.dataXY(5, 2), p.e.axes.xhold[2].xhighshown);
    EXPECT_EQ(c.dataXY(6, 1), 1);
    EXPECT_TRUE(novalue(c.dataXY(6, 3)));
    EXPECT_TRUE(p.w.buttonshown(29));
    EXPECT_EQ(c.dataXY.rows(), p.g.randomnessmeasures.bound());
    EXPECT_EQ(c.mbstitle, "Test Randomness Distribution");
    EXPECT_FALSE(novalue(c.dataXY(2, 1)));
    // The button clears bands; the test graph's set-up itself keeps them.
    p.s.bands = true;
    p.e.replotgraph(0);
    EXPECT_TRUE(p.s.bands);
}

TEST(Randomness, TestPointsUseTheAbsoluteAxisWithoutAShift) {
    EnginePlot p(onescalecurves(), 2, [](GraphData& g) {
        g.dlogit.set(1, 1.5);
        g.rlowvalueAbs = -5;
    });
    const double w = p.e.axes.xhold[2].xbinwidth, low = p.g.rlowvalueAbs;
    ASSERT_GT(w, 0);
    // One point in each of the first two bins of the absolute axis.
    for (List<double>* t : {&p.g.randomnessmeasures, &p.g.randomnesscounts, &p.g.randomnessfirst, &p.g.randomnesssecond,
                            &p.g.randomnessthird})
        t->resize(2);
    for (std::int64_t j = 1; j <= 2; ++j) {
        p.g.randomnessmeasures.set(j, low + (double(j) - 0.5) * w);
        p.g.randomnesscounts.set(j, 1);
        p.g.randomnessfirst.set(j, double(j));
        p.g.randomnesssecond.set(j, 1);
        p.g.randomnessthird.set(j, 2);
    }
    p.s.xabsolutebutton = 1;
    p.s.ytype = 11;
    p.e.replotgraph(0);
    EXPECT_EQ(p.datalines()[1], generalnumber(low + 0.5 * w) + "\t1\t" + generalnumber(low + 0.5 * w) + "\t2\t" +
                                    generalnumber(p.e.axes.xhold[2].xlowshown) + "\t1");
    EXPECT_EQ(cells(p.datalines()[2])[1], "2");

    // No test points: two rows, six columns, only the reference line.
    for (List<double>* t : {&p.g.randomnessmeasures, &p.g.randomnesscounts, &p.g.randomnessfirst, &p.g.randomnesssecond,
                            &p.g.randomnessthird})
        t->resize(0);
    p.e.replotgraph(0);
    EXPECT_EQ(p.e.chart.dataXY.rows(), 2);
    EXPECT_EQ(p.e.chart.dataXY.columns(), 6);
    EXPECT_TRUE(p.datalines()[1].starts_with("\t\t\t\t"));
}

TEST(BadInput, EmpiricalCurvesOfOddMeasuresAndWidths) {
    const std::vector<std::pair<const char*, std::function<void(GraphData&)>>> changes = {
        {"measures",
         [](GraphData& g) {
             g.binmeasures.set(1, 1, 1e300);
             g.binmeasures.set(2, 1, kInf);
             g.binmeasures.set(3, 1, kNaN);
             g.empcatcnt.resize(3, 2);
             g.empcatmeas.resize(3, 2);
             g.empcatcnt.set(1, 1, 2);
             g.empcatmeas.set(1, 1, 1e300);
             g.empcatcnt.set(1, 2, 2);
             g.empcatmeas.set(1, 2, kNaN);
             g.empcatcnt.set(2, 1, 1);
             g.empcatmeas.set(2, 1, -kInf);
             g.empcatcnt.set(3, 1, 1);
             g.empcatmeas.set(3, 1, 0.5);
             for (List<double>* t : {&g.randomnessmeasures, &g.randomnesscounts, &g.randomnessfirst,
                                     &g.randomnesssecond, &g.randomnessthird})
                 t->resize(3);
             g.randomnessmeasures.set(1, 1e300);
             g.randomnessmeasures.set(2, kInf);
             g.randomnessmeasures.set(3, kNaN);
             for (std::int64_t j = 1; j <= 3; ++j) g.randomnesscounts.set(j, 1);
         }},
        {"sums",
         [](GraphData& g) {
             g.binscores.set(1, 1, kNaN);
             g.bincounts.set(2, 1, kInf);
             g.binrandomsecond.set(3, 1, 1e-320);
         }},
    };
    for (const auto& [what, change] : changes) {
        for (double width : {1.0, 0.0, -1.0, kNaN}) {
            for (double rho : {0.0, 1.0}) {
                for (int button : {4, 20, 7, 23, 22, 26}) {
                    EnginePlot p(onescalecurves(), 2, change);
                    p.s.RHO = rho;
                    p.e.axes.xhold[1].xbinwidth = p.e.axes.xhold[2].xbinwidth = width;
                    p.e.doRightButtonAction(button);
                    expectfinite(p, std::string(what) + " width " + std::to_string(width) + " rho " +
                                        std::to_string(rho) + " button " + std::to_string(button));
                }
            }
        }
    }
}

TEST(EmpiricalCurves, TheExampleFilesDrawEveryEmpiricalGraph) {
    for (const char* file : {"essays-scales", "essays-facet1", "essays-facet2", "essays-facet3"}) {
        for (double rho : {0.0, 0.5}) {
            EnginePlot p(essays(file), 2);
            p.s.RHO = rho;
            for (int button : {4, 20, 7, 23, 22, 26, 1, 4, 22}) {
                p.e.doRightButtonAction(button);
                expectfinite(p, std::string(file) + " button " + std::to_string(button));
            }
            // The empirical layers got their points.
            p.e.doRightButtonAction(23);
            EXPECT_FALSE(novalue(p.e.chart.dataXY(2, 1))) << file;
        }
    }
}

TEST(Plotdump, SmoothingAndTheMultipleItemCode) {
    const std::string dir = kelvor::test::scratchfolder();
    writehandover(dir + "/f.txt", onescalecurves());
    const auto two = kelvor::test::runprogram(PLOTDUMP_PATH, {"2", dir + "/f.txt"}, dir);
    const auto twelve = kelvor::test::runprogram(PLOTDUMP_PATH, {"12", dir + "/f.txt"}, dir);
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(two.out, twelve.out);
    const auto smooth =
        kelvor::test::runprogram(PLOTDUMP_PATH, {"--press", "22", "--rho", "1", "2", dir + "/f.txt"}, dir);
    EXPECT_EQ(smooth.status, 0) << smooth.err;
    EXPECT_NE(smooth.out.find("layer 1 = \"Mean-square (Outfit)\", colour 1, width 3, style 2, point size 10, kind 0,"),
              std::string::npos);
    const auto raw = kelvor::test::runprogram(PLOTDUMP_PATH, {"--press", "22", "2", dir + "/f.txt"}, dir);
    const std::size_t data = raw.out.find("data text:\n");
    ASSERT_NE(data, std::string::npos);
    EXPECT_EQ(raw.out.substr(data + 11),
              "Measure\tMean-square (Outfit)\tMeasure\tVariance ratio (Infit)\tMeasure\tExpected randomness = 1.0\r\n"
              "0.15\t0.45\t0.15\t0.9333333\t-4\t1\r\n"
              "1.5\t1\t1.5\t1\t4\t1\r\n"
              "\t\t\t\t\t\r\n");
    const auto bad = kelvor::test::runprogram(PLOTDUMP_PATH, {"--rho", "x", "2", dir + "/f.txt"}, dir);
    EXPECT_EQ(bad.status, 2);
    std::filesystem::remove_all(dir);
}
