#include "analysis/report/meansdrows.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/core/errorreporter.h"
#include "analysis/core/reportlines.h"
#include "analysis/report/reliability.h"
#include "analysis/report/summarysets.h"
#include "analysis/state/settings.h"
#include "tests/analysis/core/keptfailures.h"
#include "tests/analysis/core/storetest.h"

using namespace kelvor;
using test::StoreRun;

namespace {

// The report lines the rows wrote.
std::vector<std::string> written(StoreRun& r, const MeanSdSets& sets, const MeanSdLayout& layout,
                                 std::int16_t facet = 0, std::int16_t group = 0) {
    const std::string path = r.dir + "/report.txt";
    EXPECT_TRUE(openreport(r.a, path));
    RunFailures failures(r.a);
    for (const std::string& line : meansdlines(r.a.settings, failures, sets, layout, facet, group))
        RunReport(r.a).line(line);
    closereport(r.a);
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> lines;
    std::string text = all.str();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Tables 5 and 11: a label field, five 5-wide fields, a label field.
const char* const kObservationPicture = "&|\\   \\ \\   \\ \\   \\ \\   \\ \\   \\| &";
const std::vector<double> kRespMean = {2.5, 2.5, 2.4, 0.1, 0.05};
const std::vector<double> kRespSd = {1, 0.5, 0.25, 0.2, 1.2};

}  // namespace

TEST(MeanSdRows, ObservationRows) {
    struct Case {
        double weight;
        bool weighted;
        std::int32_t elementwidth;
        std::int16_t lefthand;
        std::vector<std::string> lines;
    };
    const std::string mean = "| 2.50  2.50  2.40   .10   .05|";
    const std::string pop = "| 1.00   .50   .25   .20  1.20|";
    const Case cases[] = {
        // Sample factor of 4: sqrt(4/3) = 1.1547.
        {4,
         false,
         19,
         0,
         {mean + " Mean (Count: 4)", pop + " S.D. (Population)", "| 1.15   .58   .29   .23  1.39| S.D. (Sample)"}},
        // A total weight of 1: no sample row.
        {1, false, 19, 0, {mean + " Mean (Count: 1)", pop + " S.D. (Population)"}},
        // 1.5: factor sqrt(3) = 1.7321.
        {1.5,
         false,
         19,
         0,
         {mean + " Mean (Count:  1.5)", pop + " S.D. (Population)", "| 1.73   .87   .43   .35  2.08| S.D. (Sample)"}},
        // Weighted responses, and labels too long for the element part.
        {4,
         true,
         19,
         0,
         {mean + " Mean (Weighted: 4)", pop + " S.D. (Population)", "| 1.15   .58   .29   .23  1.39| S.D. (Sample)"}},
        {4,
         true,
         10,
         0,
         {mean + " Mean (Wtd: 4)", pop + " S.D. (Population)", "| 1.15   .58   .29   .23  1.39| S.D. (Sample)"}},
        {123456,
         false,
         19,
         0,
         {mean + " Mean (Cnt: 123456)", pop + " S.D. (Population)", "| 1.00   .50   .25   .20  1.20| S.D. (Sample)"}},
        // Left-hand= Yes: the labels lead.
        {1, false, 19, -1, {"Mean (Count: 1)" + mean + " ", "S.D. (Population)" + pop + " "}},
    };
    for (const Case& c : cases) {
        StoreRun r;
        r.a.settings.lefthand = c.lefthand;
        MeanSdSets sets;
        sets.respweight = c.weight;
        sets.respweighted = c.weighted;
        sets.respmean = kRespMean;
        sets.respsd = kRespSd;
        const MeanSdLayout layout{kObservationPicture, c.elementwidth, false, false};
        EXPECT_EQ(written(r, sets, layout), c.lines) << c.weight;
    }
}

TEST(MeanSdRows, MeasurementReportRows) {
    // Score, count, observed and fair averages; measure and S.E.; infit and
    // outfit; correlation, its blank expected column, two agreement columns;
    // the group column; the label.
    const std::string picture =
        "&|####### ####### ##.## ##.##|\\    \\ \\   \\|##.## ##.# ##.## ##.#|\\   \\!& &|g^^^^s|&";
    StoreRun r;
    Settings& s = r.a.settings;
    s.uscale = 10;
    s.umean = 50;
    s.udecimals = 2;
    s.ptbiserial = PointCorrelation::measure;
    s.interrater = {1};
    s.glabel =
        "\x01"
        "1\x02"
        "3\x03"
        "Raters B\x04";
    const std::vector<double> scoremean = {30, 10, 0.45, 3, 2.95}, scoresd = {6, 2, 0.1, 0.5, 0.25};
    const std::vector<double> measuremean = {0.5, 0.25}, measuresd = {0.25, 0.05};
    const std::vector<double> estimmean = {0, 0, 1.02, -0.1, 0.98, 0.2}, estimsd = {0, 0, 0.2, 1.5, 0.3, 1.0};
    MeanSdSets sets;
    sets.scorecount = 4;
    sets.scoremean = scoremean;
    sets.scoresd = scoresd;
    sets.measurecount = 5;
    sets.measuremean = measuremean;
    sets.measuresd = measuresd;
    sets.estimcount = 3;
    sets.estimmean = estimmean;
    sets.estimsd = estimsd;
    const MeanSdLayout layout{picture, 20, true, false};

    // Agreement columns of the inter-rater facet hold five blanks each.
    const std::string tail =
        " "
        "     "
        " "
        "     "
        "|     3|";
    // Sample factors: estimable sqrt(3/2) = 1.2247, score sqrt(4/3) = 1.1547,
    // measures sqrt(5/4) = 1.1180.
    const std::vector<std::string> expected = {
        "|     30      10  3.00  2.95| 55.00  2.50| 1.02  -.1   .98   .2|  .45" + tail + "Mean (Count: 4) [Raters B]",
        "|      6       2   .50   .25|  2.50   .50|  .20  1.5   .30  1.0|  .10" + tail + "S.D. (Population) [Raters B]",
        "|      7       2   .58   .29|  2.80   .56|  .24  1.8   .37  1.2|  .12" + tail + "S.D. (Sample) [Raters B]",
    };
    EXPECT_EQ(written(r, sets, layout, 1, 3), expected);

    // Group 0 and another facet: six blanks, no label, empty agreement columns.
    StoreRun r2;
    r2.a.settings = s;
    const std::vector<std::string> lines = written(r2, sets, layout, 2, 0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "|     30      10  3.00  2.95| 55.00  2.50| 1.02  -.1   .98   .2|  .45  |      |Mean (Count: 4)");
}

TEST(MeanSdRows, BiasReportRows) {
    // Observed score, expected score, count, observed minus expected average,
    // bias size, S.E., t, infit, outfit.
    const std::string picture = "&|####### ####### #######|\\    \\|\\    \\ \\   \\ \\    \\|##.## ##.##|&";
    StoreRun r;
    r.a.settings.uscale = 1;
    r.a.settings.udecimals = 2;
    const std::vector<double> scoremean = {20, 8, 18.4, 0.25, 0.125}, scoresd = {4, 0, 3.6, 0.5, 0};
    std::vector<double> estimmean(13, 0.0), estimsd(13, 0.0);
    estimmean[0] = 0.3;
    estimmean[1] = 0.2;
    estimmean[2] = 1.1;
    estimmean[4] = 0.9;
    estimmean[8] = 1.75;
    MeanSdSets sets;
    sets.scorecount = 1;
    sets.scoremean = scoremean;
    sets.scoresd = scoresd;
    sets.estimcount = 1;
    sets.estimmean = estimmean;
    sets.estimsd = estimsd;
    const MeanSdLayout layout{picture, 20, true, true};
    const std::vector<std::string> lines = written(r, sets, layout);
    // One term: no sample row.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "|     20      18       8|   .25|   .30   .20   1.75| 1.10   .90|Mean (Count: 1)");
    EXPECT_EQ(lines[1], "|      4       4       0|   .50|   .00   .00    .00|  .00   .00|S.D. (Population)");
}

namespace {

// Four responses' Mean/S.D. sets: a mean row, a population and a sample row.
MeanSdSets fourresponses() {
    MeanSdSets sets;
    sets.respweight = 4;
    sets.respmean = kRespMean;
    sets.respsd = kRespSd;
    return sets;
}

}  // namespace

TEST(MeanSdRows, APictureWithoutTheFieldsStopsUnwritten) {
    StoreRun r;
    const MeanSdSets sets = fourresponses();
    const MeanSdLayout layout{"&| &", 19, false, false};
    // The failure itself is reported; no row is.
    const std::vector<std::string> lines = written(r, sets, layout);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("Mean ("), std::string::npos) << line;
        EXPECT_EQ(line.find("S.D."), std::string::npos) << line;
        EXPECT_NE(line.find("Failure (12)!"), std::string::npos) << line;
    }
    EXPECT_TRUE(r.stopped());
}

TEST(MeanSdRows, SampleFactor) {
    EXPECT_FLOAT_EQ(samplefactor(4), 1.1547005f);
    EXPECT_FLOAT_EQ(samplefactor(1.5), 1.7320508f);
    EXPECT_EQ(samplefactor(1), 0.0f);
    EXPECT_EQ(samplefactor(0), 0.0f);
}

// Three measured elements through the running sums, as the element lines
// feed them: scores 10, 20, 30; measures 1, 2, 4 logits; infit .8, 1, 1.2.
// Mean measure 7/3, population S.D. sqrt(14/9), sample S.D. sqrt(7/3); the
// scores' S.D.s are sqrt(200/3) and 10, the infits' sqrt(.08/3) and .2.
// Shown with Uscale=10 and Umean=50.
TEST(MeanSdRows, ThreeElementsAsNumbers) {
    Settings settings;
    settings.uscale = 10;
    settings.umean = 50;
    settings.ptbiserial = PointCorrelation::none;
    SummarySets sums;
    clearsums(sums);
    const double scores[] = {10, 20, 30}, measures[] = {1, 2, 4}, infits[] = {0.8, 1.0, 1.2};
    for (int i = 0; i < 3; ++i) {
        sums.score.values = {scores[i], 5, 0, scores[i] / 5, scores[i] / 5};
        runningfivestats(sums.score);
        for (auto [set, mse] : {std::pair{&sums.estim, &sums.estimmse}, std::pair{&sums.measure, &sums.measuremse}}) {
            std::fill(set->values.begin(), set->values.end(), 0.0);
            set->values[0] = measures[i];
            set->values[1] = 0.5;
            set->values[2] = infits[i];
            runningmeasurestats(*set, *mse);
        }
    }
    const MeanSdSets sets = finishsets(sums);
    const std::vector<MeanSdRow> rows = meansdvalues(settings, sets, MeanSdLayout{"", 20, true, false});

    struct Case {
        MeanSdKind kind;
        bool single;
        double score, measure, se, infit;
    };
    const Case cases[] = {
        {MeanSdKind::mean, false, 20, 50 + 10 * 7.0 / 3.0, 5, 1},
        {MeanSdKind::population, false, std::sqrt(200.0 / 3.0), 10 * std::sqrt(14.0 / 9.0), 0, std::sqrt(0.08 / 3.0)},
        {MeanSdKind::sample, true, 10, 10 * std::sqrt(7.0 / 3.0), 0, 0.2},
    };
    ASSERT_EQ(rows.size(), std::size(cases));
    EXPECT_EQ(rows[0].count, 3);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MeanSdRow& row = rows[i];
        const Case& c = cases[i];
        EXPECT_EQ(row.kind, c.kind) << i;
        EXPECT_EQ(row.single, c.single) << i;
        ASSERT_EQ(row.values.size(), 10u) << i;  // no correlation column
        EXPECT_NEAR(row.values[0], c.score, 1e-4) << i;
        EXPECT_NEAR(row.values[4], c.measure, 1e-4) << i;
        EXPECT_NEAR(row.values[5], c.se, 1e-3) << i;  // a constant S.E.: its S.D. held at sqrt(1E-9)
        EXPECT_NEAR(row.values[6], c.infit, 1e-6) << i;
    }
}

TEST(MeanSdRows, APictureShortOfFieldsEndsTheLinesAtThatRow) {
    Settings s;
    const MeanSdSets sets = fourresponses();
    // Three of the five value fields: the mean row runs out at its fourth value.
    const MeanSdLayout layout{"&|\\   \\ \\   \\ \\   \\| &", 19, false, false};
    test::KeptFailures failures;
    EXPECT_TRUE(meansdlines(s, failures, sets, layout, 0, 0).empty());
    ASSERT_EQ(failures.seen.size(), 1u);
    EXPECT_EQ(failures.seen[0].substr(0, 3), "12 ");  // a text field was wanted
}
