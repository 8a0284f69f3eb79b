// Table 7 as a whole: one facet worked through by hand, line by line; then
// the sub-tables that Arrange=, T7LGS=, groups and Inter-rater= ask for.
#include "analysis/report/measurementreport.h"

#include <cstring>
#include <gtest/gtest.h>

#include "analysis/data/runstore.h"
#include "tests/analysis/core/table7fixture.h"

using namespace kelvor;
using test::Elem;

namespace {

// Table 7 as the run writes it, with the run's sinks.
void writetable7(test::Table7Fixture& f, const std::string& codes) {
    // The pass control is made anew for each call, while the report belongs to the fixture. A
    // second call in the same test therefore adds its lines after those of the first.
    RunPassControl control(f.a);
    measurementreport(
        {f.report, control, f.a.report, f.a.settings, f.a.arrays, f.a.tables, f.a.interratertotals, f.a.run}, codes);
}

// The count is held at 10 and the S.E. at .4, and the fair sum equals the score. Observed and fair
// average therefore print alike: a score of 20 gives 20 / 10 = 2.00 in both columns.
ElementStats person(float score, float infit, double infitz, float outfit, float outfitz, float ptcorr) {
    ElementStats st = test::measured(score, 10, 0.4f, infit, infitz, outfit, outfitz);
    st.fairsum = score;
    st.discrimination = 1;
    st.ptcorr = ptcorr;
    st.ptcorrexp = 0.4f;
    return st;
}

// An element with an extreme score has totals but no fit, fair sum or correlations. Its row shows
// 30 / 10 = 3.00 as the observed average, .00 as the fair average, and the word Maximum in place
// of the fit columns.
ElementStats maximum() {
    ElementStats st;
    st.tscore = 30;
    st.tcount = 10;
    st.se = 1.5f;
    st.weight = 1;
    return st;
}

// The fourth value is the element's status: -1 for a measured element, -3 for a maximum. The fifth
// is the measure, so the four measures are 1, 0, -1 and 3 with a mean of .75. Most expected
// numbers below rest on this set, so changing a value here means working them out again.
std::vector<Elem> examinees() {
    return {{1, 1, "Anna", -1, 1.0f, person(20, 1.2f, 1.0, 1.1f, 0.5f, 0.5f)},
            {1, 2, "Bert", -1, 0.0f, person(15, 0.8f, -1.0, 0.9f, -0.5f, 0.3f)},
            {1, 3, "Cleo", -1, -1.0f, person(10, 1.0f, 0.0, 1.0f, 0.0f, 0.1f)},
            {1, 4, "Dora", -3, 3.0f, maximum()}};
}

// Gives the last column of a row. The text must not exceed 20 characters, because the subtraction
// is unsigned and a longer text would ask for a string of enormous length.
std::string cell(const std::string& text) { return " " + text + std::string(20 - text.size(), ' ') + "|"; }

// Keeps the order of the report, so comparing the result checks the sequence of the sub-tables as
// well as their headings.
std::vector<std::string> titles(const std::vector<std::string>& lines) {
    std::vector<std::string> t;
    for (const std::string& l : lines)
        if (l.rfind("Table 7.", 0) == 0) t.push_back(l);
    return t;
}

}  // namespace

// Compares the complete output, blank lines and frames included, so a shift of one column anywhere
// fails here.
TEST(MeasurementReport, OneFacetWorkedByHand) {
    test::Table7Fixture f;
    f.build({"Examinees"}, examinees());
    writetable7(f, "mN");
    // Both frames are 115 characters wide, like the closing rule. In the middle frame 32 + 14 + 22
    // + 6 + 13 + 21 dashes and five plus signs make the 113 between the bars.
    const std::string top = "+" + std::string(113, '-') + "+";
    const std::string mid = "|" + std::string(32, '-') + "+" + std::string(14, '-') + "+" + std::string(22, '-') + "+" +
                            std::string(6, '-') + "+" + std::string(13, '-') + "+" + std::string(21, '-') + "|";
    // The separation lines can be followed from the sums. Populn with extremes: 2.1875 - .6825 =
    // 1.505, whose root is 1.23; divided by the RMSE of .826 this gives separation 1.48, then
    // strata (4 x 1.485 + 1) / 3 = 2.31 and reliability 1.505 / 2.1875 = .69. Without extremes the
    // variance of 1, 0, -1 is .6667 and the error .16, which gives .71, 1.78, 2.71 and .76.
    const std::vector<std::string> expected = {
        "",
        "",
        "Table 7.1.1  Examinees Measurement Report  (arranged by mN).",
        "",
        top,
        "|  Total   Total   Obsvd  Fair(M)|   -    Model | Infit      Outfit    |Estim.|"
        " Correlation |" +
            std::string(21, ' ') + "|",
        "|  Score   Count  Average Average|Measure  S.E. | MnSq ZStd  MnSq ZStd |Discrm|"
        " PtMea PtExp | N Examinees         |",
        mid,
        // Maximum first in a descending order, then by measure.
        "|    30      10      3.00    .00 |(  3.00  1.50)|Maximum               |      |"
        "   .00   .00 |" +
            cell("4 Dora"),
        "|    20      10      2.00   2.00 |   1.00   .40 | 1.20  1.0  1.10   .5 | 1.00 |"
        "   .50   .40 |" +
            cell("1 Anna"),
        "|    15      10      1.50   1.50 |    .00   .40 |  .80 -1.0   .90  -.5 | 1.00 |"
        "   .30   .40 |" +
            cell("2 Bert"),
        "|    10      10      1.00   1.00 |  -1.00   .40 | 1.00   .0  1.00   .0 | 1.00 |"
        "   .10   .40 |" +
            cell("3 Cleo"),
        mid,
        // Scores and fit of the three measured elements; measures of all four.
        "|    15.0    10.0    1.50   1.50 |    .75   .68 | 1.00   .0  1.00   .0 |      |"
        "   .30       |" +
            cell("Mean (Count: 3)"),
        "|     4.1      .0     .41    .41 |   1.48   .48 |  .16   .8   .08   .4 |      |"
        "   .16       |" +
            cell("S.D. (Population)"),
        "|     5.0      .0     .50    .50 |   1.71   .55 |  .20  1.0   .10   .5 |      |"
        "   .20       |" +
            cell("S.D. (Sample)"),
        top,
        // Variance 2.1875 of 1, 0, -1, 3 against the mean square error .6825.
        "   With extremes, Model, Populn: RMSE .83  Adj (True) S.D. 1.23  Separation 1.48  "
        "Strata 2.31  Reliability .69",
        "   With extremes, Model, Sample: RMSE .83  Adj (True) S.D. 1.49  Separation 1.81  "
        "Strata 2.75  Reliability .77",
        "Without extremes, Model, Populn: RMSE .40  Adj (True) S.D. .71  Separation 1.78  "
        "Strata 2.71  Reliability .76",
        "Without extremes, Model, Sample: RMSE .40  Adj (True) S.D. .92  Separation 2.29  "
        "Strata 3.39  Reliability .84",
        // (4.125 - .3333^2 / 4.7986) x 4 = 16.41 with 3 d.f.
        "With extremes, Model, Fixed (all same) chi-squared:  16.4  d.f.: 3  "
        "significance (probability): .00",
        // True variance 2.9167 - .6825^2 = 2.4509: weights .3830 (x3) and .2127.
        "With extremes, Model,  Random (normal) chi-squared:  2.4  d.f.: 2  "
        "significance (probability): .30",
        std::string(115, '-'),
    };
    const auto lines = f.lines();
    // A wrong number of lines must end the test here, since the loop below indexes both lists with
    // the same counter.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
    EXPECT_TRUE(f.host.shows("Table 7.1.1  Examinees Measurement Report  (arranged by mN)"));
}

// Three arrangements print from the same statistics, so a value clamped or scaled in place for one
// listing would spoil the next one and whatever reads the arrays later.
TEST(MeasurementReport, PrintingNeverChangesTheStatistics) {
    test::Table7Fixture f;
    std::vector<Elem> elems = examinees();
    elems[0].st.displacement = 25;  // beyond the 10 logits the column shows
    f.build({"Examinees"}, elems);
    // A copy by value, taken after the build and before any printing, since the table works on the
    // array itself.
    const std::vector<ElementStats> before = f.a.arrays.elemstats;
    writetable7(f, "mN,fN,N");
    ASSERT_EQ(f.a.arrays.elemstats.size(), before.size());
    // Bytes are compared instead of fields, so a new field is covered without a change here, and
    // even a 0 turned into -0 would be noticed.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(std::memcmp(&f.a.arrays.elemstats[i], &before[i], sizeof(ElementStats)), 0) << i;
    const auto lines = f.lines();
    // The displacement column shows the clamped value with the facet's sign.
    bool found = false;
    // The stored 25 is cut to 10 and printed as -10.00, while the comparison above has shown that
    // the stored value stays 25.
    for (const std::string& l : lines)
        if (l.find("|-10.00 |") != std::string::npos) found = true;
    EXPECT_TRUE(found);
    EXPECT_EQ(titles(lines).size(), 3u);
}

namespace {

// Two facets, of which the first is grouped: Anna and Bert in group 1, Cleo and the extreme Dora
// in group 2. Group 2 thus has one element with a usable measure, which is the edge case the tests
// below lean on. The elements of the second facet get no group.
struct GroupsFixture : test::Table7Fixture {
    GroupsFixture() {
        std::vector<Elem> elems = examinees();
        elems[0].group = 1;
        elems[1].group = 1;
        elems[2].group = 2;
        elems[3].group = 2;
        elems.push_back({2, 1, "Item", -1, 0, person(12, 1, 0, 1, 0, 0.2f)});
        elems.push_back({2, 2, "Other", -1, 0.5f, person(14, 1, 0, 1, 0, 0.2f)});
        build({"Examinees", "Items"}, elems);
        // The literal is split because a hex escape takes in every hex digit that follows it: both
        // "1" and the "B" of Boys would otherwise be swallowed by the control character before
        // them. Just one group gets a name, so group 2 appears without brackets.
        a.settings.glabel = std::string("\x01") +
                            "1\x02"
                            "1\x03"
                            "Boys\x04";
    }
};

}  // namespace

// A digit in front of an arrangement ties it to that facet. "1N" is therefore used for Examinees
// alone, and Items has "mN" as its first and only listing, numbered 7.2.1.
TEST(MeasurementReport, ArrangementsAndGroups) {
    GroupsFixture f;
    writetable7(f, "1N,mN");
    const auto lines = f.lines();
    // The numbers read as facet, arrangement and group. The whole facet comes first in both
    // arrangements, then group 1 in both, then group 2 once, then the summary of groups, and the
    // next facet last.
    const std::vector<std::string> expected = {
        "Table 7.1.1  Examinees Measurement Report  (arranged by 1N).",
        "Table 7.1.2  Examinees Measurement Report  (arranged by mN).",
        "Table 7.1.1.1 [Boys]  Examinees Measurement Report  (arranged by 1N).",
        "Table 7.1.2.1 [Boys]  Examinees Measurement Report  (arranged by mN).",
        // One element with observations outside extremes: its first item only.
        "Table 7.1.1.2  Examinees Measurement Report.",
        // Summary of groups; its count is the one the last listing held.
        "Table 7.1.2  Examinees Measurement Report  (arranged by N).",
        "Table 7.2.1  Items Measurement Report  (arranged by mN).",
    };
    EXPECT_EQ(titles(lines), expected);
    // The group line shows only the bars, with the group named.
    bool groupline = false;
    // The name " Group 1 [Boys]" takes 15 characters, and 17 blanks fill it up to the 32 of the
    // first block, so the bar stays in line with the frame.
    for (const std::string& l : lines)
        if (l.rfind("| Group 1 [Boys]" + std::string(17, ' ') + "|", 0) == 0) groupline = true;
    EXPECT_TRUE(groupline);
}

TEST(MeasurementReport, SummaryOfGroupsListsNoElements) {
    GroupsFixture f;
    f.a.settings.t7lgs = "S";
    writetable7(f, "mN");
    const auto lines = f.lines();
    // The count left from the last group (one element) names no arrangement.
    EXPECT_EQ(titles(lines), std::vector<std::string>{"Table 7.1.1  Examinees Measurement Report."});
    // Mean rows for all elements, then group 1 and group 2, each after a mid
    // frame; the first follows the headings directly.
    std::vector<std::size_t> means;
    // Row positions are collected rather than whole lines compared, because the distances between
    // the summary rows are what shows where the frames stand.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("Mean (Count:") != std::string::npos) means.push_back(i);
    ASSERT_EQ(means.size(), 3u);
    EXPECT_EQ(lines[means[0] - 2].substr(0, 9), "|  Score ");
    EXPECT_EQ(means[1] - means[0], 4u);  // the two S.D. rows and a mid frame between
    // The counts leave out Dora, whose score is extreme: 3 of the 4 examinees, both elements of
    // group 1, and 1 of the 2 in group 2. The row for all elements has a blank group number.
    const std::string place[] = {"|       | Mean (Count: 3)     |", "|     1 | Mean (Count: 2)     | [Boys]",
                                 "|     2 | Mean (Count: 1)     |"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(lines[means[k] - 1].substr(0, 4), "|---") << k;
        EXPECT_NE(lines[means[k]].find(place[k]), std::string::npos) << lines[means[k]];
    }
    // The group column adds seven characters and a bar to the usual 115, which makes 123.
    EXPECT_EQ(lines.back(), std::string(123, '-'));
    for (const std::string& l : lines) EXPECT_EQ(l.find("Anna"), std::string::npos);
}

// The letters of T7LGS= choose the parts: L the listing of all elements, G the listings by group,
// S the summary of groups. Codes set for a single facet can narrow that choice further.
TEST(MeasurementReport, T7lgsAndFacetCodes) {
    struct Case {
        std::string lgs, codes;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"L", "", {"Table 7.1.1  Examinees Measurement Report  (arranged by 1mN)."}},
        {"G",
         "",
         {"Table 7.1.1.1 [Boys]  Examinees Measurement Report  (arranged by 1mN).",
          "Table 7.1.1.2  Examinees Measurement Report."}},
        // "N" in the facet's codes: the first listing only.
        {"LGS", "N", {"Table 7.1.1  Examinees Measurement Report  (arranged by 1mN)."}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, as the report would otherwise still hold the titles of the
        // case before.
        GroupsFixture f;
        f.a.settings.t7lgs = c.lgs;
        f.a.arrays.facetcodes[1] = c.codes;
        writetable7(f, "1mN");
        EXPECT_EQ(titles(f.lines()), c.titles) << c.lgs << c.codes;
    }
    // All in one group: listed only for "G", without a group number.
    test::Table7Fixture f;
    // Both calls below write into one report, so the single title expected is the total for "LS"
    // and "G" together. The group number 3 must not appear in it.
    std::vector<Elem> elems = examinees();
    for (Elem& e : elems) e.group = 3;
    f.build({"Examinees"}, elems);
    f.a.settings.t7lgs = "LS";
    writetable7(f, "N");
    f.a.settings.t7lgs = "G";
    writetable7(f, "N");
    EXPECT_EQ(titles(f.lines()),
              std::vector<std::string>{"Table 7.1.1  Examinees Measurement Report  (arranged by N)."});
}

TEST(MeasurementReport, InterRaterFacet) {
    struct Case {
        double opportunities, exact, expected;
        std::string line;
    };
    // The percentages are shares of the opportunities: 90 / 200 = 45.0 and 70.5 / 200 = 35.25.
    // With no opportunities the line ends after the count, so nothing is divided by zero.
    const Case cases[] = {
        // 35.25% is halfway between two tenths and goes down.
        {200, 90, 70.5,
         "Inter-Rater agreement opportunities: 200  Exact agreements: 90 =  45.0%  Expected:  70.5 =  35.2%"},
        {0, 0, 0, "Inter-Rater agreement opportunities: 0"},
    };
    for (const Case& c : cases) {
        test::Table7Fixture f;
        f.build({"Examinees"}, examinees());
        f.a.settings.interrater = {1};
        f.a.interratertotals.opportunityweight = c.opportunities;
        f.a.interratertotals.exactagreement = c.exact;
        f.a.interratertotals.expectedagreement = c.expected;
        // One percentage per element in the order of the build, so Anna has 50 observed and 35
        // expected, and the extreme Dora has 0.
        f.a.interratertotals.observedpercent = {50, 40, 30, 0};
        f.a.interratertotals.expectedpercent = {35, 35, 35, 0};
        writetable7(f, "N");
        const auto lines = f.lines();
        // Guards the index below: the size is unsigned, and subtracting 2 from a shorter report
        // would wrap around.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], c.line);
        int notinterrater = 0;
        for (const std::string& l : lines)
            if (l.find("Reliability (not inter-rater) ") != std::string::npos) ++notinterrater;
        // Four separation lines carry the remark: with and without extremes, each for population
        // and sample.
        EXPECT_EQ(notinterrater, 4);
        // Eight lines of blanks, title, headings and frames come before the first element, and
        // arrangement N puts Anna there.
        EXPECT_NE(lines[8].find("|  50.0   35.0 |"), std::string::npos) << lines[8];
    }
}

TEST(MeasurementReport, OmitsFacetsWithoutLabelsAndStops) {
    struct Case {
        const char* name;
        std::string arrange;
        // A plain function pointer is enough because the lambdas capture nothing; each one changes
        // a single condition of an otherwise printable table.
        void (*setup)(Analysis&);
    };
    const Case cases[] = {
        {"facet without labels", "N", [](Analysis& a) { a.arrays.labelwidth[1] = 0; }},
        {"arrangement names another facet only", "2N", [](Analysis&) {}},
        {"arrangement without a code", ",,", [](Analysis&) {}},
        {"run stopping", "N", [](Analysis& a) { a.run.runstate = RunState::stopping; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Table7Fixture f;
        f.build({"Examinees"}, examinees());
        // Runs after the build, so that the change is made to the finished arrays and is what the
        // table finds.
        c.setup(f.a);
        writetable7(f, c.arrange);
        // Nothing at all may be written, not even the blank lines that come before a title.
        EXPECT_EQ(f.lines(), std::vector<std::string>{});
    }
}

TEST(MeasurementReport, PriorityInTheHeadingAndUnobservedElements) {
    test::Table7Fixture f;
    std::vector<Elem> elems = examinees();
    elems.push_back({1, 5, "Eve", 1, 0.25f, ElementStats{}});  // anchored, never observed
    f.build({"Examinees"}, elems);
    // With priority steps in use the title ends with the priority of the facet, here the 2 set for
    // facet 1. The other tests leave the steps alone and expect no such ending.
    f.a.tables.inputs.prioritysteps = 1;
    f.a.arrays.facetpriority[1] = 2;
    writetable7(f, "N");
    f.a.settings.omitunobserved = YesNo::no;
    writetable7(f, "N");
    const auto lines = f.lines();
    // Two equal titles, one from each call: leaving out Eve does not alter the heading.
    EXPECT_EQ(titles(lines), std::vector<std::string>(2,
                                                      "Table 7.1.1  Examinees Measurement Report  (arranged by N)."
                                                      " Estimation priority: 2."));
    int eve = 0;
    for (const std::string& l : lines)
        if (l.find(" 5 Eve ") != std::string::npos) {
            ++eve;
            // The first 49 characters cover the score and measure blocks with their bars. The A of
            // the anchored measure stands where the bar between the two blocks usually is, and the
            // fair average and the S.E. are blank because there were no observations.
            EXPECT_EQ(l.substr(0, 49), "|     0       0       .00        A    .25       |");
            EXPECT_NE(l.find("|Anchored"), std::string::npos);
        }
    EXPECT_EQ(eve, 1);  // only when unobserved elements are not omitted
}
