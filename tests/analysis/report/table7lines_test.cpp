// Table 7 element lines: measured, extreme, anchored and unmeasurable
// elements, the optional columns, and what each line adds to the sets.
#include "analysis/report/table7lines.h"

#include <cmath>
#include <gtest/gtest.h>

#include "analysis/report/table7columns.h"
#include "analysis/state/interraterstate.h"
#include "analysis/state/settings.h"
#include "analysis/state/tablestate.h"
#include "tests/analysis/core/keptfailures.h"
#include "tests/analysis/core/table7fixture.h"

using namespace kelvor;
using test::Elem;

namespace {

// The fit values show a wrong cut or a mixed-up column: 1.96 and -1.96 would round to 2.0 in size
// but are cut to 1.9, and their signs tell infit from outfit. The fair average comes from fairsum
// over the count, 24.3 / 10 = 2.43.
ElementStats anna() {
    ElementStats st = test::measured(25, 10, 0.456f, 1.05f, 1.96, 0.98f, -1.96f);
    st.fairsum = 24.3f;
    st.discrimination = 0.95f;
    st.ptcorr = 0.45f;
    st.ptcorrexp = 0.40f;
    return st;
}

// Only the totals are filled, so the line's average is 20 / 10 = 2.00, while the fair average
// stays .00 because fairsum is left alone.
ElementStats bert() {  // a maximum score: nothing outside extreme scores
    ElementStats st;
    st.tscore = 20;
    st.tcount = 10;
    st.se = 1.85f;
    st.ptcorr = 0.10f;
    st.ptcorrexp = 0.20f;
    st.weight = 1;
    return st;
}

// A test changes settings, arrays and layout flags first, then calls layout(), then line() for
// each element. Lines and sets build up in the one fixture, so a test that needs empty sets needs
// a new one.
struct LinesFixture : test::Table7Fixture {
    LinesFixture() {
        // Each entry gives facet, element number, name, status, measure and statistics. The
        // statuses -1, -3, 1 and 4 lead to the four kinds of line: measured, maximum, anchored and
        // unmeasurable. Cleo and Dora have empty statistics, so they also test a count of zero.
        build({"Examinees"}, {{1, 1, "Anna", -1, 1.234f, anna()},
                              {1, 2, "Bert", -3, 3.5f, bert()},
                              {1, 3, "Cleo", 1, -0.5f, {}},
                              {1, 4, "Dora", 4, 0, {}}});
    }
    // The column picture is worked out from the settings, arrays and layout flags as they stand at
    // this call. A flag set afterwards would not be in the picture that the lines are written
    // from.
    void layout() {
        a.tables.layout.elementhead = "N Examinees ";
        a.tables.layout.columnpicture = columnlayout(a.settings, a.arrays, a.tables.inputs, a.tables.layout, 1);
    }
    // One element's row, its sets and, unless listing, its line, as the
    // measurement report builds them.
    void line(int e, bool listing = false) {
        const ElementRow row =
            elementrow(a.settings, a.arrays, a.interratertotals, a.tables.inputs, e, 1,
                       elementcelltext(a.arrays, a.settings.utf8encoded, 1, e, a.tables.layout.elementwidth));
        // The sets are filled before the listing check, so an element whose line is not written
        // still counts in the summaries.
        addtosets(a.tables.sums, row);
        if (!listing) writeelementline(report, a.settings, a.arrays, a.tables.layout, row);
    }
};

// Gives the 22 characters of an element cell: a blank, the text padded to 20 columns, and the bar.
// The text may have at most 20 characters, because the subtraction is unsigned and would wrap to a
// huge padding length.
std::string cell(const std::string& text) { return " " + text + std::string(20 - text.size(), ' ') + "|"; }

}  // namespace

TEST(Table7Lines, EveryKindOfElement) {
    LinesFixture f;
    f.layout();
    for (int e = 1; e <= 4; ++e) f.line(e);
    const auto lines = f.lines();
    // The assertion form ends the test here when a line is missing, so the indexing below cannot
    // run past the end of the vector.
    ASSERT_EQ(lines.size(), 4u);
    // The standardized fits are cut, not rounded: 1.96 shows as 1.9.
    EXPECT_EQ(lines[0],
              "|    25      10      2.50   2.43 |   1.23   .46 | 1.05  1.9   .98 -1.9 |"
              "  .95 |   .45   .40 |" +
                  cell("1 Anna"));
    // An extreme score has its measure and error in parentheses, and the status word takes the
    // place of all four fit columns.
    EXPECT_EQ(lines[1],
              "|    20      10      2.00    .00 |(  3.50  1.85)|Maximum               |"
              "      |   .10   .20 |" +
                  cell("2 Bert"));
    // With no observations the average prints as .00 instead of dividing by a zero count. The
    // anchored measure still shows, flagged A, but without an error.
    EXPECT_EQ(lines[2],
              "|     0       0       .00        A   -.50       |Anchored              |"
              "      |   .00   .00 |" +
                  cell("3 Cleo"));
    EXPECT_EQ(lines[3],
              "|     0       0       .00        |              |Unmeasurable          |"
              "      |   .00   .00 |" +
                  cell("4 Dora"));
}

TEST(Table7Lines, StatusWordsAndCuts) {
    EXPECT_EQ(statusword(1), "Anchored");
    // An anchored and a freely measured element share status size 1 and get the same word. It
    // shows only where the fit columns are not printed, as on Cleo's line, and not on Anna's.
    EXPECT_EQ(statusword(-1), "Anchored");
    EXPECT_EQ(statusword(-2), "Minimum");
    EXPECT_EQ(statusword(3), "Maximum");
    EXPECT_EQ(statusword(4), "Unmeasurable");
    EXPECT_EQ(statusword(-5), "One datum");
    EXPECT_EQ(statusword(7), "Unknown");
    EXPECT_FLOAT_EQ(truncatezstd(1.96f), 1.9f);
    EXPECT_FLOAT_EQ(truncatezstd(-1.96f), -1.9f);
    // The nearest float to 1.3 lies just below it. Ten times that value in double precision is
    // 12.9999995, which would cut to 12, while the single-precision product rounds to 13.
    EXPECT_FLOAT_EQ(truncatezstd(1.3f), 1.3f);  // not 1.2: cut in single precision
    // The cut goes toward zero, so -0.5 tenths becomes 0 and not -1 tenth.
    EXPECT_DOUBLE_EQ(truncatezstd(-0.05), 0.0);
}

// Anna enters all three sets, Bert only the measure set, and Cleo and Dora none. The estim means
// are therefore Anna's own values, which shows what each slot holds.
TEST(Table7Lines, ExtremesEnterOnlyTheSetWithExtremes) {
    LinesFixture f;
    f.layout();
    for (int e = 1; e <= 4; ++e) f.line(e);
    const SummarySets& s = f.a.tables.sums;
    EXPECT_EQ(s.estim.count, 1);
    EXPECT_EQ(s.measure.count, 2);
    EXPECT_EQ(s.score.count, 1);  // only elements with observations outside extreme scores
    EXPECT_NEAR(s.estim.means[0], 1.234, 1e-6);
    EXPECT_NEAR(s.estim.means[2], 1.05, 1e-6);
    EXPECT_NEAR(s.estim.means[3], 1.96, 1e-6);
    EXPECT_NEAR(s.estim.means[5], -1.96, 1e-6);
    // Slot 12 holds the squared error, 0.2079, and slot 9 its inverse, 4.809.
    EXPECT_NEAR(s.estim.means[12], 0.456 * 0.456, 1e-6);
    EXPECT_NEAR(s.estim.means[9], 1 / (0.456 * 0.456), 1e-4);
    // Mean of the two measures and their squared deviations: (1.234 - 3.5)^2 / 2.
    EXPECT_NEAR(s.measure.means[0], (1.234 + 3.5) / 2, 1e-6);
    // The sums hold squared deviations from the mean, not raw squares. Both measures lie 1.133
    // from the mean 2.367, so the sum is 2 x 1.2837 = 2.567.
    EXPECT_NEAR(s.measure.sums[0], 2.266 * 2.266 / 2, 1e-5);
    // Slot 11 averages the squared ratio of measure to error: 7.323 for Anna and 3.579 for Bert,
    // so about 5.451.
    EXPECT_NEAR(s.measure.means[11], (1.234 * 1.234 / (0.456 * 0.456) + 3.5 * 3.5 / (1.85 * 1.85)) / 2, 1e-3);
    EXPECT_NEAR(s.measuremse, (0.456 * 0.456 + 1.85 * 1.85) / 2, 1e-5);
    EXPECT_EQ(s.measure.means[2], 0);  // fit columns stay out of the set with extremes
    // Score set: total score, total count, correlation, average, fair average.
    EXPECT_NEAR(s.score.means[0], 25, 1e-6);
    EXPECT_NEAR(s.score.means[3], 2.5, 1e-6);
    EXPECT_NEAR(s.score.means[4], 2.43, 1e-5);
}

TEST(Table7Lines, ListingFlagComputesWithoutWriting) {
    LinesFixture f;
    f.layout();
    for (int e = 1; e <= 4; ++e) f.line(e, true);
    EXPECT_TRUE(f.lines().empty());
    EXPECT_EQ(f.a.tables.sums.measure.count, 2);
}

TEST(Table7Lines, OptionalColumnsAndTheRecordStaysAsItWas) {
    LinesFixture f;
    // This is a reference into the arrays, not a copy, so the last check of the test sees the very
    // record that the line was built from.
    ElementStats& st = f.a.arrays.elemstats[1];
    st.displacement = 12.5f;
    st.weight = 2;
    f.a.arrays.elemgroup[1] = 3;
    f.a.arrays.facetcodes[1] = "G";
    f.a.settings.ptbiserial = PointCorrelation::none;
    f.a.settings.interrater = {1};
    // Agreement percents are indexed from the facet's first element, so element 1 reads entry 0. A
    // value of 45.25 prints as 45.3, the half being rounded up.
    f.a.interratertotals.observedpercent = {45.25f, 0, 0, 0};
    f.a.interratertotals.expectedpercent = {38.5f, 0, 0, 0};
    f.a.tables.inputs.nsubsets = 2;
    f.a.tables.inputs.subsettexts = {"", " 1 2", "", "", ""};
    // The flag -1 makes the line end with the subset note, whose numbers come from the element's
    // own entry in subsettexts. An element flagged 0 gets no note.
    f.a.arrays.elemsubsetflag[1] = -1;
    TableLayout& t = f.a.tables.layout;
    t.showdispl = true;
    t.showweight = true;
    t.commongroup = -1;
    f.a.arrays.elemstatus[1] = 1;  // anchored, in group 3 of a group-anchored facet
    // The picture is made only now, after the correlation, agreement, group, displacement and
    // weight choices above, since each of them adds or drops columns.
    f.layout();
    f.line(1);
    // Displacement held to 10 logits and shown with the facet's sign (negative facet).
    EXPECT_EQ(f.lines()[0],
              "|    25      10      2.50   2.43 G   1.23   .46 | 1.05  1.9   .98 -1.9 |"
              "  .95 |-10.00 |  45.3   38.5 |     3 |  2.00 |" +
                  cell("1 Anna") + " in subset: 1 2");
    // The limit of 10 and the change of sign apply to the printed value only; the stored
    // displacement must come through unchanged.
    EXPECT_EQ(st.displacement, 12.5f);
}

// The element cell moves to the front of the line. With the exclude choice there is a single
// correlation column, so Bert's .10 shows without his expected .20.
TEST(Table7Lines, LeftHandCellFirst) {
    LinesFixture f;
    f.a.settings.lefthand = -1;
    f.a.settings.ptbiserial = PointCorrelation::exclude;
    f.layout();
    f.line(2);
    EXPECT_EQ(f.lines()[0],
              "| 2 Bert              |    20      10      2.00    .00 |(  3.50  1.85)|"
              "Maximum               |      |   .10 |");
}

TEST(Table7Lines, ZeroErrorsAndCountsGiveNoInfinities) {
    LinesFixture f;
    f.a.arrays.elemstats[1].se = 0;
    f.a.arrays.elemstats[1].tcount = 0;
    f.layout();
    f.line(1);
    const SummarySets& s = f.a.tables.sums;
    for (double v : s.estim.means) EXPECT_TRUE(std::isfinite(v));
    for (double v : s.score.means) EXPECT_TRUE(std::isfinite(v));
    // An error of 0 would make the inverse square infinite. It is held at 1e9 instead, so one such
    // element cannot turn the set's means into infinities.
    EXPECT_NEAR(s.estim.means[9], 1e9, 1);
}

namespace {

struct BiasFixture : test::Table7Fixture {
    BiasFixture() {
        build({"Examinees", "Items"}, {{1, 1, "Anna", -1, 0, {}}, {2, 1, "Item", -1, 0, {}}});
        a.settings.biasmode = -1;
        a.tables.layout.elementhead = "Sq Examinees Items";
        a.tables.layout.biaselementhead = "Examinees";
        a.tables.layout.columnpicture = columnlayout(a.settings, a.arrays, a.tables.inputs, a.tables.layout, 0);
        a.tables.layout.celltext = "1 Anna 1 Item";
    }
};

// The numbers give results that are easy to check: (12 - 10.5) / 6 = .25 for the average, 6 - 1 =
// 5 degrees of freedom, and t 1.875 printed as 1.88.
BiasTermValues term(std::int32_t status, float size) {
    BiasTermValues v;
    v.status = status;
    v.observed = 12;
    v.expected = 10.5f;
    v.count = 6;
    v.size = size;
    v.se = 0.4f;
    v.t = 1.875f;
    v.infit = 1.1f;
    v.outfit = 0.9f;
    v.probability = 0.1196f;
    return v;
}

}  // namespace

TEST(Table7Lines, BiasTermLines) {
    BiasFixture f;
    biaselementline(f.report, f.a.settings, f.a.tables, term(-1, 0.75f), false);
    // The last cell of a bias line is taken from celltext in the shared layout, so the test sets
    // it before each further call.
    f.a.tables.layout.celltext = "1 Anna 1 Item";
    biaselementline(f.report, f.a.settings, f.a.tables, term(3, 0.75f), false);
    f.a.tables.layout.celltext = "1 Anna 1 Item";
    BiasTermValues none;
    none.status = 4;
    biaselementline(f.report, f.a.settings, f.a.tables, none, false);
    // Observed 12 against 10.5 expected in 6: average .25; d.f. 5.
    const std::string numbers =
        "|   12      10.50     6  "
        "   "
        "   .25"
        "|";
    const std::string tail =
        "  1.88"
        "     5"
        " "
        ".1196"
        " |"
        "  1.1"
        " "
        "   .9"
        " |" +
        cell("1 Anna 1 Item");
    // The two numeric lines differ only in the mark after the size: status 3 puts "<" where status
    // -1 leaves a blank. The unmeasurable term keeps its counts, and the word replaces the other
    // numbers.
    EXPECT_EQ(f.lines(), (std::vector<std::string>{
                             numbers + " " + "   .75" + " " + "  .40" + " " + tail,
                             numbers + " " + "   .75" + "<" + "  .40" + " " + tail,
                             "|    0        .00     0           | " + std::string("Unmeasurable") +
                                 std::string(32, ' ') + " |" + cell("1 Anna 1 Item"),
                         }));
    const SummarySets& s = f.a.tables.sums;
    // The term with status 3 counts here too, unlike an extreme element, which stays out of this
    // set. Only the unmeasurable term is left out.
    EXPECT_EQ(s.estim.count, 2);
    // For bias terms slot 9 holds the squared t, 3.516, and not the inverse squared error it holds
    // for elements.
    EXPECT_NEAR(s.estim.means[9], 1.875 * 1.875, 1e-6);
    EXPECT_NEAR(s.score.means[3], 0.25, 1e-6);
}

TEST(Table7Lines, BiasTermsBelowTheZscoreLimitsAreCountedNotListed) {
    BiasFixture f;
    // A size of 0.4 is under the limit of 0.5, so the line is held back, while the term still
    // enters the sets.
    f.a.settings.zscoresize = 0.5f;
    f.a.settings.zscoresig = 0;
    biaselementline(f.report, f.a.settings, f.a.tables, term(-1, 0.4f), false);
    EXPECT_TRUE(f.lines().empty());
    EXPECT_EQ(f.a.tables.sums.estim.count, 1);
    // The bias direction turns size and t round.
    BiasFixture g;
    g.a.settings.biasdirection = -1;
    g.a.settings.zscoresig = 2;
    biaselementline(g.report, g.a.settings, g.a.tables, term(-1, 0.75f), false);
    EXPECT_TRUE(g.lines().empty());  // |t| 1.875 is below 2
    EXPECT_NEAR(g.a.tables.sums.estim.means[0], -0.75, 1e-6);
    EXPECT_NEAR(g.a.tables.sums.estim.means[8], -1.875, 1e-6);
}

TEST(Table7Rows, NumbersOfEachKindOfElement) {
    // Three elements of facet 1 built from their parts alone: a measured
    // element of group 2 (group-anchor code "B"), a maximum score of group 2
    // in a facet whose code is "G", and an unmeasurable one.
    ModelArrays m;
    m.facetcodes = {"", "B"};
    m.facetlow = {0, 1};
    ElementStats st = test::measured(24, 10, 0.5f, 1, 0, 1, 0);
    st.tscore = 30;  // with its extreme-score observations
    st.tcount = 12;
    st.fairsum = 23;
    ElementStats top;
    top.tscore = 8;
    top.tcount = 2;
    // Entry 0 of each element array is a filler, because elements are numbered from 1.
    m.elemstats = {{}, st, top, {}};
    m.elemstatus = {0, 1, -3, 4};
    m.elemgroup = {0, 2, 2, 0};
    m.elemmeasure = {0, 0.75f, 2.5f, 0};
    m.elemsubsetflag = {0, -1, 0, 0};
    Settings s;
    s.interrater = {1};
    InterRaterStats ir;
    ir.observedpercent = {40, 55.5f, 60};
    ir.expectedpercent = {35, 50.25f, 45};
    Table7Inputs inputs;
    inputs.nsubsets = 2;
    inputs.subsettexts = {"", " 2", " 1", ""};

    // Observed average 24 / 10, fair average 23 / 10; with totals 30 / 12
    // and still 23 / 10 (the fair score is the record's own).
    ElementRow row = elementrow(s, m, ir, inputs, 1, 1, "1 Anna");
    EXPECT_EQ(row.kind, ElementKind::measured);
    EXPECT_EQ(row.cell, "1 Anna");
    EXPECT_EQ(row.flag, "B");
    EXPECT_FLOAT_EQ(row.score, 24);
    EXPECT_FLOAT_EQ(row.count, 10);
    EXPECT_FLOAT_EQ(row.average, 2.4f);
    EXPECT_FLOAT_EQ(row.fair, 2.3f);
    EXPECT_FLOAT_EQ(row.measure, 0.75f);
    EXPECT_TRUE(row.agreement);  // element 1 is the facet's second: k = 1 - facetlow = 0
    EXPECT_FLOAT_EQ(row.agreeobserved, 40);
    EXPECT_FLOAT_EQ(row.agreeexpected, 35);
    EXPECT_EQ(row.subsets, " in subset: 2");
    // Score and count now include the extreme-score observations, giving 30 / 12 = 2.5. The fair
    // average still divides by 10; dividing by 12 would give 1.92.
    s.totalscore = 1;
    row = elementrow(s, m, ir, inputs, 1, 1, "");
    EXPECT_FLOAT_EQ(row.score, 30);
    EXPECT_FLOAT_EQ(row.count, 12);
    EXPECT_FLOAT_EQ(row.average, 2.5f);
    EXPECT_FLOAT_EQ(row.fair, 2.3f);

    m.facetcodes[1] = "G";
    row = elementrow(s, m, ir, inputs, 2, 1, "");
    EXPECT_EQ(row.kind, ElementKind::extreme);
    EXPECT_EQ(row.flag, "G");
    EXPECT_FLOAT_EQ(row.average, 4);  // 8 / 2
    EXPECT_EQ(row.subsets, "");       // in the main subset

    row = elementrow(s, m, ir, inputs, 3, 1, "");
    EXPECT_EQ(row.kind, ElementKind::other);
    EXPECT_EQ(row.flag, kV);

    // The sets: the measured element in both 13-column sets and the score
    // set; the maximum in the set with extremes only; the other in none.
    SummarySets sums;
    for (std::int32_t e = 1; e <= 3; ++e) addtosets(sums, elementrow(s, m, ir, inputs, e, 1, ""));
    EXPECT_EQ(sums.estim.count, 1);
    EXPECT_EQ(sums.measure.count, 2);
    EXPECT_EQ(sums.score.count, 1);
    EXPECT_NEAR(sums.measure.means[0], (0.75 + 2.5) / 2, 1e-6);
    EXPECT_NEAR(sums.estim.means[9], 4, 1e-6);  // 1 / .5^2
    // The rows are rebuilt while totalscore is still 1, so the mean is 30 / 12 and not the 2.4 of
    // the first row.
    EXPECT_NEAR(sums.score.means[3], 2.5, 1e-6);
}

TEST(Table7Lines, APictureShortOfFieldsGivesOneFailureAndNoLine) {
    LinesFixture f;
    f.layout();
    const ElementRow row =
        elementrow(f.a.settings, f.a.arrays, f.a.interratertotals, f.a.tables.inputs, 1, 1, "1 Anna");
    // A copy is cut short so that the fixture's own layout stays whole for the second call, which
    // must succeed with the same row and add no failure.
    TableLayout cut = f.a.tables.layout;
    cut.linepicture = "|  ######  ######";  // number fields only: none for the (empty) left cell
    test::KeptFailures sink;
    std::string line;
    EXPECT_FALSE(elementline(f.a.settings, f.a.arrays, cut, sink, row, line));
    ASSERT_EQ(sink.seen.size(), 1u);  // the first missing field ends the line
    EXPECT_EQ(sink.seen[0], "12 Edit word missing for: ");
    EXPECT_TRUE(elementline(f.a.settings, f.a.arrays, f.a.tables.layout, sink, row, line));
    EXPECT_EQ(sink.seen.size(), 1u);
}
