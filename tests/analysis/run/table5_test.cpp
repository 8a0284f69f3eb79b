// Table 5, the measurable data summary, line for line on hand-worked data.
#include "analysis/report/table5.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "analysis/core/reportfile.h"
#include "analysis/run/fitpass.h"
#include "tests/analysis/run/fittest.h"

using namespace kelvor;
using test::FitRun;

namespace {

// Three answers 1, 1, 0 at probabilities .25, .75, .5 (the hand-worked run):
// datum mean 2/3, S.D. sqrt(2/9) = .471 (variance .222); residuals .75, .25,
// -.5 with mean 1/6 and variance .264; squared standardized residuals 3,
// 1/3, 1 (chi-square 4.33). Persons: 1 estimated, items: 3, so the items are
// the largest facet and one parameter is free.
TEST(Table5, HandWorkedSummaryLines) {
    FitRun r;
    r.handworked();
    ASSERT_EQ(fitphase(r.a), Flow::go);
    const std::vector<std::string> expected = {
        "Estimable observations = 3, Free parameters = 1, Degrees of freedom = 2",
        "Global Pearson chi-squared = 4.33, probability = .1125",
        "",
        "                                         Count   Mean   S.D.",
        "Responses non-extreme estimable    =         3   0.67   0.47",
        "Count of measurable responses      =         3",
        "Raw-score variance of observations   =  0.222 100.00%",
        // The residuals spread more than the data: printed as computed.
        "Variance explained by Rasch measures = -0.042 -18.75%",
        "Variance of residuals                =  0.264 118.75%",
    };
    EXPECT_EQ(r.linesfrom("Estimable observations", 20), expected);
    EXPECT_NEAR(r.a.fit.sdobserved, std::sqrt(2.0 / 9.0), 1e-5);
    EXPECT_TRUE(r.reported("Table 5. Measurable Data Summary."));
    EXPECT_TRUE(r.showedline("Table 5. Measurable Data Summary"));
}

TEST(Table5, SymmetricDesign) {
    FitRun r;
    r.symmetric();
    ASSERT_EQ(r.estimate(), Flow::go);
    ASSERT_EQ(fitphase(r.a), Flow::go);
    EXPECT_TRUE(r.reported("Estimable observations = 50, Free parameters = 5, Degrees of freedom = 45"));
    EXPECT_TRUE(r.reported("Responses non-extreme estimable    =        50   0.60   0.49"));
    EXPECT_TRUE(r.reported("Count of measurable responses      =        50"));
    EXPECT_EQ(r.countlines("All Responses"), 0u);  // one row only
    EXPECT_TRUE(r.reported("Raw-score variance of observations   =  0.240 100.00%"));
    EXPECT_TRUE(r.finite());
}

TEST(Table5, WeightedCountWithThreeDecimals) {
    FitRun r;
    r.symmetric(1.5f);
    ASSERT_EQ(r.estimate(), Flow::go);
    ASSERT_EQ(fitphase(r.a), Flow::go);
    EXPECT_TRUE(r.reported("Count of measurable responses (wtd)=       75.000"));
    EXPECT_TRUE(r.reported("Estimable observations = 75, Free parameters = 5, Degrees of freedom = 70"));
    EXPECT_TRUE(r.reported("Responses non-extreme estimable    =        50   0.60   0.49"));
}

// Item 3 excluded: its observation (answer 0) has status -2.
TEST(Table5, AllResponsesOverTwoRows) {
    FitRun r;
    r.handworked();
    r.a.arrays.elemstatus[static_cast<std::size_t>(r.slot(2, 3))] = 0;
    ASSERT_EQ(fitphase(r.a), Flow::go);
    const std::vector<std::string> expected = {
        "Responses with invalid elements    =         1   0.00   0.00",
        "Responses non-extreme estimable    =         2   1.00   0.00",
        "All Responses                      =         3   0.67   0.47",
        "Count of measurable responses      =         3",
    };
    EXPECT_EQ(r.linesfrom("Responses with", 4), expected);
    EXPECT_TRUE(r.reported("Estimable observations = 2, Free parameters = 1, Degrees of freedom = 1"));
}

// The same runs as numbers, before any text: the rows a window or a
// spreadsheet would take.
TEST(Table5, RowsAsNumbers) {
    struct Case {
        const char* what;
        bool withoutitem3;
        ChiSquareDf freedom;
        std::vector<ResponseRow> responses;
        std::optional<ResponseRow> all;
    };
    const double sd = std::sqrt(2.0 / 9.0);
    const Case cases[] = {
        {"hand-worked", false, {3, 1, 2}, {{1, 3, 2.0 / 3.0, sd}}, std::nullopt},
        // Without item 3 its answer 0 is a row of its own, and one line sums both.
        {"item 3 excluded", true, {2, 1, 1}, {{-2, 1, 0, 0}, {1, 2, 1, 0}}, ResponseRow{0, 3, 2.0 / 3.0, sd}},
    };
    for (const Case& c : cases) {
        FitRun r;
        r.handworked();
        if (c.withoutitem3) r.a.arrays.elemstatus[static_cast<std::size_t>(r.slot(2, 3))] = 0;
        ASSERT_EQ(fitphase(r.a), Flow::go) << c.what;
        const Table5Rows rows = table5rows(r.a.arrays, r.a.fit, r.a.tables.sums);
        EXPECT_EQ(rows.freedom.observations, c.freedom.observations) << c.what;
        EXPECT_EQ(rows.freedom.parameters, c.freedom.parameters) << c.what;
        EXPECT_EQ(rows.freedom.df, c.freedom.df) << c.what;
        auto same = [&](const ResponseRow& got, const ResponseRow& want) {
            EXPECT_EQ(got.status, want.status) << c.what;
            EXPECT_EQ(got.count, want.count) << c.what;
            EXPECT_NEAR(got.mean, want.mean, 1e-12) << c.what;
            EXPECT_NEAR(got.sd, want.sd, 1e-12) << c.what;
        };
        ASSERT_EQ(rows.responses.size(), c.responses.size()) << c.what;
        for (std::size_t i = 0; i < c.responses.size(); ++i) same(rows.responses[i], c.responses[i]);
        ASSERT_EQ(rows.all.has_value(), c.all.has_value()) << c.what;
        if (c.all) same(*rows.all, *c.all);
        EXPECT_FALSE(rows.weighted);
        EXPECT_EQ(rows.measurable, 3) << c.what;
    }

    // Chi-square 3 + 1/3 + 1; variances 2/9 observed, 19/72 residual, so the
    // measures explain -1/24: -18.75% and 118.75% of the whole.
    FitRun r;
    r.handworked();
    ASSERT_EQ(fitphase(r.a), Flow::go);
    const Table5Rows rows = table5rows(r.a.arrays, r.a.fit, r.a.tables.sums);
    EXPECT_NEAR(rows.chisquare, 13.0 / 3.0, 1e-6);  // summed in single precision
    EXPECT_NEAR(rows.observed, 2.0 / 9.0, 1e-6);
    EXPECT_NEAR(rows.residual.variance, 19.0 / 72.0, 1e-6);
    EXPECT_NEAR(rows.explained.variance, -1.0 / 24.0, 1e-6);
    EXPECT_NEAR(rows.residual.percent, 118.75, 1e-3);
    EXPECT_NEAR(rows.explained.percent, -18.75, 1e-3);
}

TEST(Table5, RowOfAStatusWithoutLabel) {
    FitRun r;
    r.handworked();
    ASSERT_EQ(fitphase(r.a), Flow::go);
    addresponsedatum(r.a.fit, 0, 4);
    RunReport report(r.a);
    tablefive(report, r.a.settings, r.a.arrays, r.a.tables, r.a.fit);
    EXPECT_TRUE(r.reported("Responses type: 0                  =         1   4.00   0.00"));
}

TEST(Table5, NoObservationsAtAll) {
    FitRun r;
    r.handworked();
    r.a.store.obscount = 0;
    r.a.tables.layout = {};
    RunReport report(r.a);
    tablefive(report, r.a.settings, r.a.arrays, r.a.tables, r.a.fit);
    EXPECT_TRUE(r.reported("Count of measurable responses      =         0"));
    EXPECT_TRUE(r.reported("Raw-score variance of observations   =  0.000 100.00%"));
    EXPECT_TRUE(r.reported("Variance explained by Rasch measures =  0.000   0.00%"));
    EXPECT_EQ(r.countlines("Responses "), 0u);
    EXPECT_TRUE(r.finite());
}

TEST(Table5, SwitchedOffKeepsTheSavedSummary) {
    FitRun r;
    r.handworked();
    r.a.settings.tables = "11110";
    ASSERT_EQ(fitphase(r.a), Flow::go);
    EXPECT_EQ(r.countlines("Table 5."), 0u);
    EXPECT_TRUE(r.reported("Table 4. Unexpected Responses - appears after Table 8."));
    EXPECT_TRUE(r.a.fit.summarysaved);
    EXPECT_DOUBLE_EQ(r.a.fit.savedsummary.wtotal, 3.0);
}

TEST(Table5, Table4NoteFollowsItsSwitch) {
    FitRun r;
    r.handworked();
    r.a.settings.tables = "0000";
    ASSERT_EQ(fitphase(r.a), Flow::go);
    EXPECT_EQ(r.countlines("Table 4."), 0u);
    EXPECT_TRUE(r.reported("Table 5. Measurable Data Summary."));
}

// Free parameters and degrees of freedom: S estimated elements outside the
// largest facet, T structure parameters, K other facets with anchored
// elements that have responses.
struct DfCase {
    std::int16_t type, top, status0;
    bool anchored;
    double wtotal;
    double free, df;
};

TEST(Table5, FreeParametersAndDegreesOfFreedom) {
    // Four persons and two items: the persons are the largest facet, S = 2
    // (1 when item 1 is anchored, which makes K = 1).
    const DfCase cases[] = {
        {0, 3, 0, false, 10, 2 + 2, 10 - 2 - 2},         // rating scale 0..3: two thresholds
        {0, 3, 0, true, 10, 1 + 2 - 1, 10 - 2 - 1 - 1},  // K subtracted in both
        {1, 4, 0, false, 10, 2 + 1, 10 - 1 - 2},         // binomial: its discrimination
        {1, 4, -1, false, 10, 2, 10 - 2},                // anchored discrimination
        {0, 1, 0, false, 1, 2, 1},                       // held to 1
    };
    for (const DfCase& c : cases) {
        FitRun r;
        r.dichotomous(4, 2, {{1, 1, 1}});
        ModelArrays& m = r.a.arrays;
        m.modeltype = {static_cast<ScaleKind>(c.type)};
        m.scaletop = {c.top};
        m.catstatus[0][0] = c.status0;
        if (c.anchored) {
            m.elemstatus[static_cast<std::size_t>(r.slot(2, 1))] = 1;
            r.stats(2, 1).count = 1;
        }
        r.a.tables.sums.resp.wtotal = c.wtotal;
        const ChiSquareDf d = chisquaredf(r.a.arrays, r.a.fit, r.a.tables.sums);
        EXPECT_EQ(d.observations, c.wtotal);
        EXPECT_EQ(d.parameters, c.free) << c.type << " " << c.top;
        EXPECT_EQ(d.df, c.df) << c.type << " " << c.top;
    }
}

TEST(Table5, PictureNumbers) {
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    };
    const Case cases[] = {
        {0.5, 7, 2, "   0.50"},       {2.0 / 3.0, 7, 2, "   0.67"}, {0.125, 7, 2, "   0.13"},
        {-0.125, 7, 2, "  -0.13"},    {-0.001, 7, 2, "   0.00"},    {50, 10, 0, "        50"},
        {75, 13, 3, "       75.000"}, {118.75, 7, 2, " 118.75"},    {123456789, 5, 0, "123456789"},
    };
    for (const Case& c : cases) EXPECT_EQ(picturenumber(c.value, c.width, c.decimals), c.text) << c.value;
}

}  // namespace
