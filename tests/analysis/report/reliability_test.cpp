// The closing block of the measurement tables: S.D.s and the frame before
// the summary rows, separation and reliability lines in every case, and the
// fixed and random chi-squared tests, against hand-worked numbers.
#include "analysis/report/reliability.h"

#include <cmath>
#include <gtest/gtest.h>

#include "analysis/report/observationheading.h"
#include "tests/analysis/core/table7fixture.h"

using namespace kelvor;
using test::Elem;

// The probability is the upper tail, so a larger chi-square gives a smaller one. A negative value
// counts as 0, and with 0 d.f. the probability is 1.00 whatever the value.
TEST(Reliability, ChiSquareText) {
    struct Case {
        double value, df;
        std::string text;
        double valueafter, dfafter;
    };
    const Case cases[] = {
        // Upper tails: chi-square 10 with 4 d.f. is .040, 3.84 with 1 is .050.
        {10, 4, " chi-squared:  10.0  d.f.: 4  significance (probability): .04", 10, 4},
        {3.84, 1, " chi-squared:  3.8  d.f.: 1  significance (probability): .05", 3.84, 1},
        {2, 1, " chi-squared:  2.0  d.f.: 1  significance (probability): .16", 2, 1},
        {-3, 5, " chi-squared:  .0  d.f.: 5  significance (probability): 1.00", 0, 5},
        {4, 0, " chi-squared:  4.0  d.f.: 0  significance (probability): 1.00", 4, 0},
    };
    for (const Case& c : cases) {
        // Copies are passed because the routine takes both by reference and may correct them. The
        // caller then goes on with the corrected value, as the case of -3 becoming 0 shows.
        double value = c.value, df = c.df;
        EXPECT_EQ(chisquaretext(value, df), c.text) << c.value << " " << c.df;
        EXPECT_EQ(value, c.valueafter);
        EXPECT_EQ(df, c.dfafter);
    }
}

// Observed and error are variances. For 1 and .25 the true variance is .75: its root .87 over the
// RMSE .50 gives separation 1.73, strata is (4 x 1.73 + 1) / 3 = 2.64, and reliability is .75 / 1.
TEST(Reliability, SeparationLines) {
    struct Case {
        float observed, error;
        int udecimals;
        float uscale;
        bool interrater;
        std::string line;
        float errorafter;
    };
    // The scale of 10 in the second case multiplies the RMSE and the adjusted S.D. but not the
    // ratios. With no error, 10 / sqrt(1E-9) is about 316228 and prints as 316E3; its strata of
    // about 421637 is cut, not rounded, to 421E3. A separation of 0 still gives strata 1 / 3 =
    // .33.
    const Case cases[] = {
        {1.0f, 0.25f, 2, 1, false, "L: RMSE .50  Adj (True) S.D. .87  Separation 1.73  Strata 2.64  Reliability .75",
         0.25f},
        {1.0f, 0.25f, 1, 10, true,
         "L: RMSE 5.0  Adj (True) S.D. 8.7  Separation 1.73  Strata 2.64  Reliability "
         "(not inter-rater) .75",
         0.25f},
        // Observed below error: no true spread.
        {0.1f, 0.2f, 2, 1, false, "L: RMSE .45  Adj (True) S.D. .00  Separation .00  Strata .33  Reliability .00",
         0.2f},
        // No error at all: held to 1E-9; a separation too wide is cut with its E mark.
        {100.0f, 0.0f, 2, 1, false,
         "L: RMSE .00  Adj (True) S.D. 10.00  Separation 316E3  Strata 421E3  Reliability 1.00", 1e-9f},
        {0.0f, 0.0f, 2, 1, false, "L: RMSE .00  Adj (True) S.D. .00  Separation .00  Strata .33  Reliability .00",
         1e-9f},
    };
    for (const Case& c : cases) {
        test::Table7Fixture f;
        f.a.settings.udecimals = static_cast<std::int16_t>(c.udecimals);
        f.a.settings.uscale = c.uscale;
        // The line is asked for facet 2, so listing 2 brings in the "not inter-rater" remark and
        // listing 0 leaves it out.
        f.a.settings.interrater = {static_cast<std::int16_t>(c.interrater ? 2 : 0)};
        // The error goes in by reference and comes back raised to 1E-9 if it was 0, which is what
        // the last check of the loop looks at.
        float error = c.error;
        RunReport(f.a).line(separationline(f.a.settings, 2, c.observed, error, "L"));
        EXPECT_EQ(f.lines(), std::vector<std::string>{c.line});
        EXPECT_FLOAT_EQ(error, c.errorafter);
    }
}

namespace {

// Sets as the element lines would leave them: count, mean S.E.^2 (column 12)
// and the population S.D. of the measures.
void setsums(StatSet& set, std::array<double, 13>& sd, double count, double meanse2, double sd0) {
    // Only the entries the closing block reads are filled. The sample S.D. is worked out from the
    // population S.D. and the count, so these two must belong together.
    set.count = count;
    set.means[12] = meanse2;
    sd[0] = sd0;
}

}  // namespace

// The measure set includes the extremes and the estim set does not. Sample lines widen the
// variance by n / (n - 1): with extremes 2 x 4 / 3 - .5 = 2.167, whose root is 1.47, and without
// them 1 x 3 / 2 - .25 = 1.25, whose root is 1.12.
TEST(Reliability, BlockWithAndWithoutExtremes) {
    test::Table7Fixture f;
    // The frame is made from this picture, each x becoming a plus sign.
    f.a.tables.layout.columnpicture = "x---x";
    SummarySets& s = f.a.tables.sums;
    // Set to -1 for element rows. With 0, for observation rows, the block writes nothing, as the
    // next test shows.
    s.elementsummary = -1;
    setsums(s.measure, s.measuresd, 4, 0.5, std::sqrt(2.0));
    setsums(s.estim, s.estimsd, 3, 0.25, 1.0);
    reliabilityblock(f.report, f.a.settings, f.a.tables, 1, 0);
    const std::vector<std::string> expected = {
        "+---+",
        "   With extremes, Model, Populn: RMSE .71  Adj (True) S.D. 1.22  Separation 1.73  "
        "Strata 2.64  Reliability .75",
        "   With extremes, Model, Sample: RMSE .71  Adj (True) S.D. 1.47  Separation 2.08  "
        "Strata 3.11  Reliability .81",
        "Without extremes, Model, Populn: RMSE .50  Adj (True) S.D. .87  Separation 1.73  "
        "Strata 2.64  Reliability .75",
        "Without extremes, Model, Sample: RMSE .50  Adj (True) S.D. 1.12  Separation 2.24  "
        "Strata 3.31  Reliability .83",
    };
    EXPECT_EQ(f.lines(), expected);
}

TEST(Reliability, BlockCases) {
    struct Case {
        const char* what;
        double estimcount, measurecount;
        std::int16_t standarderror, biasmode, elementsummary;
        std::vector<std::string> lines;
    };
    // Equal counts in the two sets mean that there are no extremes, so one pair of lines appears
    // without the "With extremes" prefix. A single element or bias term has no spread to test and
    // yields no output, not even the frame.
    const Case cases[] = {
        {"no extremes",
         3,
         3,
         0,
         0,
         -1,
         {"+---+", "Model, Populn: RMSE .50  Adj (True) S.D. .87  Separation 1.73  Strata 2.64  Reliability .75",
          "Model, Sample: RMSE .50  Adj (True) S.D. 1.12  Separation 2.24  Strata 3.31  Reliability .83"}},
        {"Real errors",
         3,
         3,
         1,
         0,
         -1,
         {"+---+", "Real, Populn: RMSE .50  Adj (True) S.D. .87  Separation 1.73  Strata 2.64  Reliability .75",
          "Real, Sample: RMSE .50  Adj (True) S.D. 1.12  Separation 2.24  Strata 3.31  Reliability .83"}},
        {"one element", 1, 1, 0, 0, -1, {}},
        {"observation rows", 3, 3, 0, 0, 0, {}},
        // Table 13: the sum of the squared t of 4 terms is 10.
        {"bias terms",
         4,
         0,
         0,
         -1,
         -1,
         {"+---+", "Fixed (all = 0) chi-squared:  10.0  d.f.: 4  significance (probability): .04"}},
        {"one bias term", 1, 0, 0, -1, -1, {}},
    };
    for (const Case& c : cases) {
        test::Table7Fixture f;
        f.a.tables.layout.columnpicture = "x---x";
        f.a.settings.standarderror = c.standarderror;
        f.a.settings.biasmode = c.biasmode;
        SummarySets& s = f.a.tables.sums;
        s.elementsummary = c.elementsummary;
        setsums(s.estim, s.estimsd, c.estimcount, 0.25, 1.0);
        setsums(s.measure, s.measuresd, c.measurecount, 0.25, 1.0);
        // The mean of the squared t; times the count of 4 it gives the chi-square of 10 in the
        // bias case.
        s.estim.means[9] = 2.5;
        reliabilityblock(f.report, f.a.settings, f.a.tables, 1, 0);
        EXPECT_EQ(f.lines(), c.lines) << c.what;
    }
}

TEST(Reliability, RandomChiSquare) {
    test::Table7Fixture f;
    ElementStats se;
    se.se = 0.5f;
    // Statuses -1 and -2 take part. The other three elements all have measure 9, far from the
    // rest, so letting one in would be plain to see: the chi-square would rise from 2 to 83 - 81 /
    // 4 = 62.75.
    f.build({"Raters"}, {{1, 1, "a", -1, -1, se, 1},
                         {1, 2, "b", -1, 0, se, 1},
                         {1, 3, "c", -2, 1, se, 1},
                         {1, 4, "d", -4, 9, se, 1},    // excluded
                         {1, 5, "e", 0, 9, se, 1},     // not in the analysis
                         {1, 6, "f", -1, 9, se, 2}});  // another group
    // A leftover count, put here to show that old sums do not leak into the test.
    f.a.tables.sums.estim.count = 5;
    // w = 1 / (.25 + .75) = 1 for each of -1, 0, 1: chi-square 3 x 2/3 = 2 with 1 d.f.
    RunReport(f.a).line(randomchisquare(f.a.settings, f.a.arrays, f.a.tables.sums, 1, 0.75f, "Model", 1, 6));
    EXPECT_EQ(f.lines(), std::vector<std::string>{"Model,  Random (normal) chi-squared:  2.0  d.f.: 1  "
                                                  "significance (probability): .16"});
    EXPECT_EQ(f.a.tables.sums.estim.count, 0);  // the sets were cleared first
    // The three elements that took part; the d.f. are this count less 2.
    EXPECT_EQ(f.a.tables.sums.score.count, 3);
}

TEST(Reliability, SummaryRowsSetTheDeviations) {
    test::Table7Fixture f;
    // Must come first, since it sets up the column layout from which the rows and the frame are
    // drawn.
    observationheading(f.a.settings, f.a.arrays, f.a.tables.layout, "Table 5");
    SummarySets& s = f.a.tables.sums;
    // Each S.D. is the root of a sum over its count: sqrt(2 / 2) = 1 here and sqrt(1 / 4) = .5 for
    // the score set. The response set divides by its total weight instead of a count.
    s.estim.count = 2;
    s.estim.sums[0] = 2;
    s.estim.sums[5] = 0;
    s.score.count = 4;
    s.score.sums[1] = 1;
    s.resp.wtotal = 4;
    s.resp.wsums[3] = 1;
    // Passed by reference: while it is 1 no frame is written before the rows, and the call sets it
    // to 0 so that later rows are set apart by one.
    std::int32_t first = 1;
    summaryrows(f.report, f.a.settings, f.a.tables, 1, 0, first);
    EXPECT_EQ(first, 0);
    EXPECT_DOUBLE_EQ(s.estimsd[0], 1);
    EXPECT_NEAR(s.estimsd[5], std::sqrt(1e-9), 1e-12);  // never 0
    EXPECT_DOUBLE_EQ(s.scoresd[1], 0.5);
    EXPECT_DOUBLE_EQ(s.respsd[3], 0.5);
    EXPECT_EQ(s.measuresd[0], 0);  // a set without a count is left alone
    // The same sums must give the same rows again, now with the frame in front.
    summaryrows(f.report, f.a.settings, f.a.tables, 1, 0, first);
    // Observation rows of four responses; the sample S.D. is .5 x sqrt(4/3).
    const std::vector<std::string> rows = {
        "|  .00   .00   .00   .00  .00 | Mean (Count: 4)    |",
        "|  .00   .00   .00   .50  .00 | S.D. (Population)  |",
        "|  .00   .00   .00   .58  .00 | S.D. (Sample)      |",
    };
    std::vector<std::string> expected = rows;
    expected.push_back("|" + std::string(29, '-') + "+" + std::string(20, '-') + "|");
    expected.insert(expected.end(), rows.begin(), rows.end());
    EXPECT_EQ(f.lines(), expected);
}
