// What clicks on the chart do to the chart model: the curve of a series, the
// footnote of a click, the display states of a double click.
#include "tools/graphs/standard/engine/chartclicks.h"

#include <gtest/gtest.h>

#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/engine/axiscontrols.h"
#include "tools/graphs/standard/engine/graphstate.h"

using namespace kelvor::plotmill32;
using kelvor::plotmill32::test::RecordingHost;

namespace {

// A chart of `curves` curves named "one", "two", ... on graph type `type`.
GraphState curves(std::int32_t count, std::int32_t type = 1) {
    GraphState s;
    s.ytype = type;
    s.chart.setcolumns(2 * count);
    s.chart.setrows(2);
    static const char* names[] = {"one", "two", "three", "four", "five", "six"};
    for (std::int32_t k = 1; k <= count; ++k) s.curvenames.push_back(names[k - 1]);
    return s;
}

}  // namespace

TEST(ChartClicks, TheCurveOfASeries) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 3}, {6, 4}, {7, 4}};
    for (const auto& [series, curve] : cases) EXPECT_EQ(seriescurve(series), curve) << series;
}

TEST(ChartClicks, AClickNamesTheCurveInItsColour) {
    RecordingHost host;
    GraphState s = curves(3);
    s.chart.style(3).automaticcolor = false;
    s.chart.style(3).color = 0x123456;
    dolegend(host, s, 3);
    EXPECT_TRUE(s.chart.footnotevisible);
    EXPECT_EQ(s.chart.footnote, "two");
    EXPECT_EQ(s.chart.footnotepoints, 15);
    EXPECT_EQ(s.chart.footnotecolor, 0x123456u);
    // Past the names: an empty footnote, still shown.
    s.curvenames.resize(2);
    dolegend(host, s, 5);
    EXPECT_TRUE(s.chart.footnotevisible);
    EXPECT_EQ(s.chart.footnote, "");
    EXPECT_EQ(s.chart.footnotecolor, curvecolor(s.chart, 5));
    EXPECT_TRUE(host.failures.empty());
}

TEST(ChartClicks, DoubleClicksStepACurveToHidden) {
    RecordingHost host;
    GraphState s = curves(3);
    CurveStyle& points = s.chart.style(1);
    points.markers = true;
    points.markerwidth = kPointsMarkerWidth;
    // Points and line, points, line, hidden (coming back as a line).
    cycleseriesdisplay(host, s, 1);
    EXPECT_TRUE(points.markers && !points.line && !points.hidden);
    cycleseriesdisplay(host, s, 1);
    EXPECT_TRUE(!points.markers && points.line && !points.hidden);
    cycleseriesdisplay(host, s, 1);
    EXPECT_TRUE(points.hidden && points.line);
    // A line alone hides at once; the last one hidden brings every curve back.
    cycleseriesdisplay(host, s, 3);
    EXPECT_TRUE(s.chart.style(3).hidden);
    cycleseriesdisplay(host, s, 5);
    for (std::int32_t c : {1, 3, 5}) EXPECT_FALSE(s.chart.style(c).hidden) << c;
    EXPECT_TRUE(host.failures.empty());
    // Outside the chart: one report, nothing changed.
    cycleseriesdisplay(host, s, 9);
    EXPECT_EQ(host.failures.size(), 1u);
}

TEST(ChartClicks, TheExpectedScoreGraphsLastCurveTurnsTheZonesOff) {
    RecordingHost host;
    GraphState s = curves(3, 2);
    s.zones = true;
    cycleseriesdisplay(host, s, 3);
    EXPECT_TRUE(s.zones);
    cycleseriesdisplay(host, s, 5);
    EXPECT_FALSE(s.zones);
    GraphState other = curves(3, 3);
    other.zones = true;
    cycleseriesdisplay(host, other, 5);
    EXPECT_TRUE(other.zones);
}

TEST(ChartClicks, ResetShowsTheEmpiricalSeriesAgain) {
    GraphState s = curves(3);
    for (std::int32_t c : {1, 3, 5}) s.chart.style(c).hidden = true;
    s.firstseries = 3;
    s.lastseries = 5;
    resetseries(s);
    EXPECT_TRUE(s.chart.style(1).hidden);
    EXPECT_FALSE(s.chart.style(3).hidden);
    EXPECT_FALSE(s.chart.style(5).hidden);
}

TEST(ChartClicks, TheAxesCrossAtTheShownMinima) {
    GraphState s;
    s.ytype = 1;
    s.xtype = 1;
    s.yhold[1].ylowshown = 0.2f;
    s.xhold[1].xlowshown = -2;
    s.xhold[2].xlowshown = -7;
    setaxes(s);
    EXPECT_FALSE(s.chart.x.crossingautomatic);
    EXPECT_EQ(s.chart.x.crossing, 0.2f);
    EXPECT_EQ(s.chart.y.crossing, -2);
    s.xtype = 2;
    setaxes(s);
    EXPECT_EQ(s.chart.y.crossing, -7);
    // The randomness graphs leave the x axis's crossing to the chart.
    s.ytype = 8;
    setaxes(s);
    EXPECT_TRUE(s.chart.x.crossingautomatic);
}
