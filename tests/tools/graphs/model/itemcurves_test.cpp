// The model curves of one item over the measure grid, in both stored
// precisions: hand-worked values of a three-category scale with thresholds
// -1 and 1, whose terms at measure 0 are 1, e and 1.
#include "tools/graphs/model/itemcurves.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

using namespace kelvor::graphmodel;

namespace {

// The first index of each curve kind for top categories 2 and 4.
constexpr std::array<std::int64_t, 9> kLow = {0, 2, 5, 6, 8, 9, 12, 14, 18};
constexpr std::array<std::int64_t, 9> kLow4 = {0, 2, 7, 8, 12, 13, 18, 22, 30};

template <typename Stored>
struct Curves {
    std::map<std::pair<std::int64_t, std::int64_t>, Stored> cells;  // (point, index) → value
    CurveTops<Stored> tops;
};

// Three points at -1, 0 and 1 logit on an axis of 2 units a logit, x moved by
// half a unit.
template <typename Stored, typename Status>
Curves<Stored> curves(int top, std::vector<Stored> thresholds, bool pairs,
                      const std::array<std::int64_t, 9>& low = kLow) {
    const std::vector<Status> status(thresholds.size(), 1);
    const ItemScale<Stored, Status> item{0, top, thresholds, status};
    std::vector<double> probabilities(thresholds.size(), 9.0);
    const CurveLayout<Stored, std::array<std::int64_t, 9>> layout{3, low, pairs, 10, Stored(0.5)};
    Curves<Stored> run;
    run.tops = itemCurves(item, MeasureGrid{2, -2, 2}, layout, Stored(88), std::span<double>(probabilities),
                          ArithmeticRules{}, [&](std::int64_t point, std::int64_t index, Stored v) {
                              EXPECT_TRUE(run.cells.emplace(std::pair{point, index}, v).second) << index;
                          });
    return run;
}

template <typename Stored, typename Status>
void everycurveatmeasurezero() {
    const Curves<Stored> run = curves<Stored, Status>(2, {0, -1, 1}, true);
    const double e = std::exp(1.0), sum = 2 + e, p0 = 1 / sum, p1 = e / sum, info = p1 + 4 * p0 - 1;
    const std::vector<std::pair<std::int64_t, double>> expected = {
        {1, 0.5},                                                         // x
        {2, p0},           {3, p1},           {4, p0},                    // P(k)
        {5, 11},                                                          // bottom 10 + expected score 1
        {6, p0},           {7, p0 + p1},                                  // cumulative
        {8, info},                                                        // information
        {9, p0 * info},    {10, p1 * info},   {11, p0 * info},            // category information
        {12, e / (1 + e)}, {13, 1 / (1 + e)},                             // conditional
        {14, p0},          {15, 1 - p0},      {16, p0 + p1},   {17, p0},  // Thurstone pairs
    };
    for (const auto& [index, value] : expected) {
        ASSERT_TRUE(run.cells.count({2, index})) << index;
        EXPECT_NEAR(double(run.cells.at({2, index})), value, 1e-6) << index;
    }
    EXPECT_EQ(run.cells.size(), 3 * expected.size());
    EXPECT_NEAR(double(run.cells.at({1, 1})), -1.5, 1e-6);
    EXPECT_NEAR(double(run.cells.at({3, 1})), 2.5, 1e-6);
    // Symmetric scale: the expected score runs 10 + 1 ± the same amount.
    EXPECT_NEAR(double(run.cells.at({1, 5}) + run.cells.at({3, 5})), 22, 1e-5);
    // Information below 1 everywhere leaves both tops at 1.
    EXPECT_EQ(run.tops.information, 1);
    EXPECT_EQ(run.tops.categoryInformation, 1);
}

}  // namespace

TEST(ItemCurves, EveryCurveAtMeasureZeroInBothPrecisions) {
    everycurveatmeasurezero<double, std::int64_t>();
    everycurveatmeasurezero<float, std::int32_t>();
}

TEST(ItemCurves, WithoutThurstonePairsNothingGoesToTheirIndices) {
    const Curves<float> run = curves<float, std::int32_t>(2, {0, -1, 1}, false);
    for (std::int64_t index = kLow[7]; index < kLow[8]; ++index) EXPECT_FALSE(run.cells.count({2, index})) << index;
    EXPECT_EQ(run.cells.size(), 3u * 13u);
}

TEST(ItemCurves, TopsAreTheLargestInformationUnrounded) {
    // Five equally likely categories at measure 0: variance 2, category
    // information 2/5.
    const Curves<double> run = curves<double, std::int64_t>(4, {0, 0, 0, 0, 0}, true, kLow4);
    EXPECT_NEAR(run.tops.information, 2, 1e-12);
    EXPECT_EQ(run.tops.categoryInformation, 1);
}

TEST(ItemCurves, ProbabilitiesTooShortForTheTopReadAsZero) {
    // A vector that holds no category: every probability 0, no read past it.
    std::vector<double> none;
    const std::vector<float> thresholds = {0};
    const std::vector<std::int32_t> status = {1};
    const ItemScale<float, std::int32_t> item{0, 0, thresholds, status};
    const CurveLayout<float, std::array<std::int64_t, 9>> layout{2, kLow, true, 0, 0};
    std::map<std::int64_t, float> cells;
    itemCurves(item, MeasureGrid{1, 0, 1}, layout, 88.0f, std::span<double>(none), ArithmeticRules{},
               [&](std::int64_t, std::int64_t index, float v) { cells[index] = v; });
    EXPECT_EQ(cells.at(kLow[1]), 0);
    EXPECT_EQ(cells.at(kLow[2]), 0);
    EXPECT_EQ(cells.at(kLow[4]), 0);
}
