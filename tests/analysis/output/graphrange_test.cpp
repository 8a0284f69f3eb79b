// The graph range comes from Table 8's curve range, and a Uscale change
// rescales the graph data held in user units.
#include <gtest/gtest.h>

#include "analysis/output/graphdata.h"
#include "analysis/output/graphhandoff.h"
#include "analysis/state/analysis.h"
#include "tests/analysis/core/testhost.h"

using namespace kelvor;

TEST(GraphRange, TakenFromTableEight) {
    test::RecordingHost host;
    Analysis a(host);
    a.report.curvelow = -3.5f;
    a.report.curvehigh = 4.25f;
    GraphData g;
    g.graphrangelow = 9;
    g.graphrangehigh = 9;
    tablerange(a.settings, a.arrays, a.models, a.report, g);
    EXPECT_FLOAT_EQ(g.graphrangelow, -3.5f);
    EXPECT_FLOAT_EQ(g.graphrangehigh, 4.25f);
    // Graph data runs with the logits: a reversed user scale's range turns.
    a.settings.uscale = -2;
    tablerange(a.settings, a.arrays, a.models, a.report, g);
    EXPECT_FLOAT_EQ(g.graphrangelow, -4.25f);
    EXPECT_FLOAT_EQ(g.graphrangehigh, 3.5f);
}

TEST(GraphRange, UscaleRescalesRangesAndPreparedBins) {
    GraphData g;
    g.graphrangelow = -2;
    g.graphrangehigh = 3;
    g.xaxislow = -4;
    g.xaxishigh = 4;
    g.items = {{}, {EmpiricalBin{-1.5f}, EmpiricalBin{0.5f}}};
    g.catfreq = {{CategoryBin{2.0f}}};
    uscalerescale(g, 1, -2.5f);  // the factor is |new / old|
    EXPECT_FLOAT_EQ(g.graphrangelow, -5);
    EXPECT_FLOAT_EQ(g.graphrangehigh, 7.5f);
    EXPECT_DOUBLE_EQ(g.xaxislow, -10);
    EXPECT_EQ(g.xaxishigh, 10);
    EXPECT_FLOAT_EQ(g.items[1][0].x, -3.75f);
    EXPECT_FLOAT_EQ(g.catfreq[0][0].x, 5);

    GraphData unprepared;  // axis not set: the bins stay as they are
    unprepared.items = {{}, {EmpiricalBin{1.0f}}};
    uscalerescale(unprepared, 2, 4);
    EXPECT_FLOAT_EQ(unprepared.items[1][0].x, 1.0f);
    uscalerescale(unprepared, 0, 4);  // an old scale of 0 counts as 1: unprepared bins still stay
    EXPECT_FLOAT_EQ(unprepared.items[1][0].x, 1.0f);
}
