// plotmill32's window offscreen on count scales: categories named by their
// counts, and a Poisson scale's legend listing only the curves that show on
// the chart, in a band that leaves the plot most of the chart.
#include <QtCharts/QChartView>
#include <algorithm>
#include <gtest/gtest.h>

#include "tests/tools/graphs/standard/window/openwindow.h"
#include "tools/graphs/standard/engine/copies.h"

using namespace kelvor::plotmill32;
using namespace kelvor::plotmill32::test;
using namespace kelvor::graphtest;

namespace {

std::string probability(int k) { return "Category probability: " + std::to_string(k); }
// The names of countscale()'s categories: "k nk", category 1 unlabelled.
std::string labelled(int k) { return k == 1 ? probability(1) : probability(k) + " n" + std::to_string(k); }

}  // namespace

TEST_F(WindowTest, CountCategoriesAreNamedByTheirCounts) {
    // Minikel's hand-over of a binomial-trials scale on counts 0..4.
    GraphWindow& w = open(countscales("count-binomial-scales"), 1);
    std::vector<std::string> names;
    for (int k = 0; k <= 4; ++k) names.push_back(probability(k));
    EXPECT_EQ(legendnames(w), names);
}

TEST_F(WindowTest, APoissonLegendListsOnlyTheCurvesThatShow) {
    // Poisson counts with discrimination 1 over x -3..3: category k peaks
    // at e^B = k, so categories up to 20 peak inside the range; beyond it
    // the highest each reaches is at B = 3, e^-20 20^k / k!: .0054 for 31,
    // above a pixel of any plot up to 180 pixels high, and .00035 for 36,
    // below a pixel of any plot under 2800 pixels.
    GraphWindow& w = open(countscale(2, 1, 60), 1);
    const std::vector<std::string> names = legendnames(w);
    for (int k : {0, 1, 20, 31}) EXPECT_NE(std::find(names.begin(), names.end(), labelled(k)), names.end()) << k;
    for (int k : {36, 45, 60}) EXPECT_EQ(std::find(names.begin(), names.end(), labelled(k)), names.end()) << k;
    EXPECT_LT(names.size(), 37u);
    // Every curve is still drawn and in the data copy.
    EXPECT_EQ(chartcurvenames(s->chart).size(), 61u);
    EXPECT_EQ(drawn(w).series().size(), 61);
    // The legend's band takes no more than a third of the chart.
    const double height = w.chartWidget()->view()->height();
    EXPECT_LE(drawn(w).legend()->geometry().height(), height / 3 + 1);
    EXPECT_GE(drawn(w).plotArea().height(), height / 3);
}
