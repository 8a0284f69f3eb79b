/*
 * Checks the vertical rulers, on which elements stand at the height of their measures on a common
 * scale. RulerFixture joins a hand-built analysis to the ruler functions: a test builds the
 * elements, changes settings, draws with a Vertical= and a Yardstick= string, then inspects the
 * report lines or just the body between the heading frames. Other tests call the scale and
 * yardstick functions directly, without a drawing. The last ones set subset codes by hand and
 * check the element listing and the ruler of each subset.
 */
#include "analysis/rulers/verticalruler.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/data/subsets.h"
#include "analysis/rulers/rulerlayout.h"
#include "common/textutil.h"
#include "tests/analysis/core/table7fixture.h"

using namespace kelvor;
using namespace kelvor::test;

namespace {

ElementStats observed() { return measured(2, 4, 0.5f, 1, 0, 1, 0); }

struct RulerFixture : Table7Fixture {
    // Tests change settings and arrays after this member is made and expect the drawing to follow,
    // so it has to refer to the members of a and not copy them. The base class is constructed
    // first, so they exist by then.
    const RulerParts rulers{report, a.report, a.settings, a.arrays, a.models, a.estim.subsets, a.run};
    std::vector<std::string> drawn(const std::string& vertical, const std::string& yardstick) {
        verticalruler(rulers, vertical, yardstick, 0);
        std::vector<std::string> out;
        for (const std::string& l : lines()) out.push_back(rtrimblanks(l));
        return out;
    }
    // Lines between the heading frame below the heading and the one above the foot.
    static std::vector<std::string> body(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        int frames = 0;
        for (const std::string& l : lines) {
            // Frame lines are counted and dropped. Lines are kept while the count is 1, which
            // leaves out the heading above the first frame and the foot below the second.
            if (l.rfind("|-----+", 0) == 0) {
                ++frames;
                continue;
            }
            if (frames == 1) out.push_back(l);
        }
        return out;
    }
};

// Three facets with measures from -2 to 3 (facet 2 has two elements).
void threefacets(RulerFixture& f) {
    f.build({"Persons", "Raters", "Items"}, {{1, 1, "Al", 1, 3.0f, observed()},
                                             {1, 2, "Bo", 1, -2.0f, observed()},
                                             {2, 1, "R1", 1, 0.4f, observed()},
                                             {2, 2, "R2", 1, -0.4f, observed()},
                                             {3, 1, "I1", 1, 0.0f, observed()},
                                             {3, 2, "I2", 1, 1.0f, observed()}});
    // -1 stands for yes here: the heading then shows +Persons, while Raters, left as it was, shows
    // -Raters.
    f.a.arrays.positive[1] = -1;
}

TEST(VerticalRuler, EchoLineLinesAndTicks) {
    RulerFixture f;
    threefacets(f);
    // The yardstick asks for 4 lines per unit from -2 to 3, which makes 5 x 4 + 1 = 21 lines. A
    // measure stands on line (3 - measure) x 4, counted from 0 at the top.
    const std::vector<std::string> lines = f.drawn("1A,2*,3A,S", "0,4,-2,3");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Vertical = (1A,2*,3A,S) Yardstick (columns lines low high extreme)= 0,4,-2,3,End");
    const std::vector<std::string> body = RulerFixture::body(lines);
    ASSERT_EQ(body.size(), 21u);
    // Ticks every 4th line: 3 at the top, 0 on line 12, -2 at the bottom.
    EXPECT_EQ(body[0].substr(0, 7), "|   3 +");
    EXPECT_EQ(body[4].substr(0, 7), "|   2 +");
    // The line of measure 0 is marked with stars in place of the bar and the plus.
    EXPECT_EQ(body[12].substr(0, 7), "*   0 *");
    EXPECT_EQ(body[20].substr(0, 7), "|  -2 +");
    EXPECT_EQ(body[1].substr(0, 7), "|     |");
    // Al (3) at the top, Bo (-2) at the bottom, I2 (1) on line 8.
    EXPECT_NE(body[0].find("Al"), std::string::npos);
    EXPECT_NE(body[20].find("Bo"), std::string::npos);
    EXPECT_NE(body[8].find("I2"), std::string::npos);
    EXPECT_EQ(lines[1].substr(0, 1), "+");
    EXPECT_NE(lines[2].find("|Measr|+Persons"), std::string::npos);
    EXPECT_NE(lines[2].find("|-Raters"), std::string::npos);
}

// Elements extreme at the low (-2) and high (-3) end of the logits, drawn at
// the ruler's ends: the low end at the foot, or at the top when the user
// scale is reversed.
TEST(VerticalRuler, ExtremesGoToTheEndTheirMeasuresLieAt) {
    for (const float uscale : {1.0f, -1.0f}) {
        RulerFixture f;
        f.build({"Persons"}, {{1, 1, "Lo", -2, -9.0f, observed()},
                              {1, 2, "Mid", 1, 0.0f, observed()},
                              {1, 3, "Hi", -3, 9.0f, observed()}});
        f.a.arrays.positive[1] = -1;
        f.a.settings.uscale = uscale;
        // One line per unit from -2 to 2 gives five lines, with 0 on index 2. The measures -9 and
        // 9 lie beyond the ruler, so these elements go to its end lines. With uscale -1 a high
        // measure becomes a low user value, and the two ends change places.
        const std::vector<std::string> body = RulerFixture::body(f.drawn("1A", "0,1,-2,2"));
        ASSERT_EQ(body.size(), 5u) << uscale;
        EXPECT_NE(body.front().find(uscale > 0 ? "Hi" : "Lo"), std::string::npos) << uscale;
        EXPECT_NE(body.back().find(uscale > 0 ? "Lo" : "Hi"), std::string::npos) << uscale;
        EXPECT_NE(body[2].find("Mid"), std::string::npos) << uscale;
    }
}

TEST(VerticalRuler, NoTableForVerticalNAndTitleOtherwise) {
    RulerFixture f;
    threefacets(f);
    allfacetrulers(f.rulers, "N", "");
    allfacetrulers(f.rulers, "no", "");
    EXPECT_TRUE(f.lines().empty());
    RulerFixture g;
    threefacets(g);
    allfacetrulers(g.rulers, "Y", "");
    const std::vector<std::string> lines = g.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Table 6.0  All Facet Vertical \"Rulers\"."), lines.end());
}

TEST(VerticalRuler, FacetsOfOneMeasureAreOmittedAndNamed) {
    RulerFixture f;
    // P and R each have two different measures and stay. Both elements of Q are at 0 and S has a
    // single element, so neither has a spread to show, and the note names facets 2 and 4.
    f.build({"P", "Q", "R", "S"}, {{1, 1, "a", 1, 1.0f, observed()},
                                   {1, 2, "b", 1, -1.0f, observed()},
                                   {2, 1, "c", 1, 0.0f, observed()},
                                   {2, 2, "d", -1, 0.0f, observed()},
                                   {3, 1, "e", 1, 0.5f, observed()},
                                   {3, 2, "f", 1, 0.7f, observed()},
                                   {4, 1, "g", 1, 0.0f, observed()}});
    const std::vector<std::string> lines = f.drawn("Y", "");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].substr(0, 20), "Vertical = (1A,3A,S)");
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  "Facet omitted because all elements have the same measure. Use Vertical= to force display: 2 4"),
        lines.end());
}

TEST(VerticalRuler, EveryFacetOfOneMeasureStillSaysWhy) {
    RulerFixture f;
    f.build({"P", "Q"}, {{1, 1, "a", 1, 0.0f, observed()},
                         {1, 2, "b", 1, 0.0f, observed()},
                         {2, 1, "c", 1, 0.0f, observed()},
                         {2, 2, "d", 1, 0.0f, observed()}});
    const std::vector<std::string> lines = f.drawn("Y", "");
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  "Facet omitted because all elements have the same measure. Use Vertical= to force display: 1 2"),
        lines.end());
}

TEST(VerticalRuler, StarsAndCounts) {
    RulerFixture f;
    std::vector<Elem> elems;
    // Twelve elements at 1 and five at -1, drawn with one line per unit, give body lines for 1, 0
    // and -1.
    for (int i = 1; i <= 12; ++i) elems.push_back({1, i, "e" + std::to_string(i), 1, 1.0f, observed()});
    for (int i = 13; i <= 17; ++i) elems.push_back({1, i, "e" + std::to_string(i), 1, -1.0f, observed()});
    f.build({"P"}, elems);
    const std::vector<std::string> lines = f.drawn("1*,1C,#S", "0,1");
    const std::vector<std::string> body = RulerFixture::body(lines);
    ASSERT_EQ(body.size(), 3u);
    // 12 elements: 2 per star, width 6; 5 elements: two stars and a full stop.
    EXPECT_EQ(body[0], ascii("|   1 + ****** +  12 |"));
    EXPECT_EQ(body[2], ascii("|  -1 + **.    +   5 |"));
    bool note = false;
    // The foot states what a star is worth, without which the row cannot be read: 6 stars x 2 = 12
    // elements.
    for (const std::string& l : lines) note |= l.rfind("|Measr| * = 2  |", 0) == 0;
    EXPECT_TRUE(note);
}

TEST(VerticalRuler, LongLabelsContinueOnColonLines) {
    RulerFixture f;
    const std::string longlabel(100, 'x');
    f.build({"Persons"}, {{1, 1, longlabel, 1, 0.0f, observed()},
                          {1, 2, longlabel, 1, 0.0f, observed()},
                          {1, 3, longlabel, 1, 0.0f, observed()},
                          {1, 4, "y", 1, 1.0f, observed()}});
    const std::vector<std::string> lines = f.drawn("1A,#S", "0,1");
    const std::vector<std::string> body = RulerFixture::body(lines);
    ASSERT_EQ(body.size(), 3u);  // lines for 1 and 0, then one ":" line
    EXPECT_EQ(body[2].substr(0, 8), ":     : ");
    // The first label fills indexes 8 to 107, behind seven characters of scale and a blank, and
    // two blanks part it from the second label.
    EXPECT_EQ(body[1].find("x  x"), 107u);  // two labels of 100 on the line, the third below
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Metric maintained by + or |.  Spacing expanded with : to show all elements."),
              lines.end());
}

TEST(VerticalRuler, TooManyLinesAreCappedWithAWarningAndStillPlaced) {
    RulerFixture f;
    threefacets(f);
    f.a.report.messagesout = true;  // the output phase writes warnings straight to the report
    // A million lines per unit over 5 units would make 5,000,000 lines. The spacing is lowered to
    // fit the cap while the range stays whole, so Al is still on the first line and Bo on the
    // last.
    const std::vector<std::string> lines = f.drawn("1A,#S", "0,1000000,-2,3");
    ASSERT_FALSE(lines.empty());
    bool warned = false;
    for (const std::string& l : lines) warned |= l.find("Warning (46)! Vertical ruler held to 100000 lines") == 0;
    EXPECT_TRUE(warned);
    const std::vector<std::string> body = RulerFixture::body(lines);
    ASSERT_EQ(body.size(), static_cast<std::size_t>(kMostRulerLines) + 1);
    // Line numbers past 16 bits still sort and place: Bo on the last line.
    EXPECT_NE(body.back().find("Bo"), std::string::npos);
    EXPECT_NE(body.front().find("Al"), std::string::npos);
}

TEST(VerticalRuler, HugeUscaleIsCappedWithoutNaN) {
    RulerFixture f;
    threefacets(f);
    f.a.settings.uscale = 1e8f;
    // With no yardstick given the range comes from the measures: -2 to 3 times 1e8 is 5e8 user
    // units wide, so the same cap applies.
    const std::vector<std::string> lines = f.drawn("1A,#S", "");
    const std::vector<std::string> body = RulerFixture::body(lines);
    EXPECT_EQ(body.size(), static_cast<std::size_t>(kMostRulerLines) + 1);
    for (const std::string& l : lines) EXPECT_EQ(asciilower(l).find("nan"), std::string::npos);
}

struct DegenerateCase {
    std::string name;
    std::vector<Elem> elems;
};

class DegenerateRulerTest : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateRulerTest, DrawsWithoutNaN) {
    RulerFixture f;
    f.build({"P"}, GetParam().elems);
    // Naming facet 1 in the Vertical= string forces its column, so a facet whose elements share
    // one measure is drawn here and not omitted.
    const std::vector<std::string> lines = f.drawn("1A,#S", "");
    ASSERT_FALSE(lines.empty());
    for (const std::string& l : lines) {
        EXPECT_EQ(asciilower(l).find("nan"), std::string::npos) << l;
        EXPECT_EQ(asciilower(l).find("inf"), std::string::npos) << l;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Measures, DegenerateRulerTest,
    ::testing::Values(DegenerateCase{"AllEqual", {{1, 1, "a", 1, 1.0f, observed()}, {1, 2, "b", 1, 1.0f, observed()}}},
                      DegenerateCase{"OneElement", {{1, 1, "a", 1, 0.2f, observed()}}},
                      DegenerateCase{"AllExtreme",
                                     {{1, 1, "a", 2, -5.0f, observed()}, {1, 2, "b", 3, 5.0f, observed()}}}),
    [](const auto& info) { return info.param.name; });

TEST(RulerScale, DefaultsFromTheData) {
    RulerFixture f;
    f.build({"P"}, {{1, 1, "a", 1, 0.1f, observed()}, {1, 2, "b", 1, 0.4f, observed()}});
    RulerLayout r;
    r.columns = {RulerColumn{1, 'A', 0, 0}};
    EXPECT_TRUE(rulerscale(f.a.settings, f.a.arrays, r));
    // The measures 0.1 to 0.4 widen to the range 0 to 1. Fifty lines are divided among the units,
    // here 50 / 1, and the result is held to 10, so the last line is 1 x 10.
    EXPECT_EQ(r.low, 0);
    EXPECT_EQ(r.lines, 10);  // 50 per unit, lowered to 10
    EXPECT_EQ(r.last, 10);
    f.a.arrays.elemmeasure[1] = f.a.arrays.elemmeasure[2] = 1.0f;
    // A new layout is used because rulerscale has already filled in r; copying the columns keeps
    // both runs on the same facet.
    RulerLayout s;
    s.columns = r.columns;
    EXPECT_TRUE(rulerscale(f.a.settings, f.a.arrays, s));
    EXPECT_EQ(s.low, 0);
    EXPECT_EQ(s.last, 20);  // 0 to 2, 25 per unit lowered to 10
}

// measure is the flag of the last group read: the word Measure sets it, End or a missing field
// leaves it false. An empty value still yields one group with lines at 0, and 1e300 is held to
// 1e9.
struct YardCase {
    std::string value;
    std::vector<float> lines;
    bool measure;
};

class YardstickTest : public ::testing::TestWithParam<YardCase> {};

TEST_P(YardstickTest, Groups) {
    const YardCase& c = GetParam();
    const std::string enclosed = "(" + c.value + ")";
    std::vector<float> got;
    bool measure = false;
    std::size_t position = 0;
    Yardstick y;
    // yardstickgroup reads one group and has to move position into it, past the outer parenthesis.
    // In "((0,2),(0,5))" the first call starts at 0 and reads 2 from the group at index 1; the
    // search then finds index 7, whose group gives 5. If position stayed at 0, the first group
    // would be read twice.
    while (yardstickgroup(enclosed, position, y)) {
        got.push_back(y.lines);
        measure = y.measure;
        position = enclosed.find('(', position + 1);
        if (position == std::string::npos) break;
    }
    EXPECT_EQ(got, c.lines);
    EXPECT_EQ(measure, c.measure);
}

INSTANTIATE_TEST_SUITE_P(Values, YardstickTest,
                         ::testing::Values(YardCase{"", {0}, false}, YardCase{"0,0,0,0", {0}, false},
                                           YardCase{"(0,2),(0,5)", {2, 5}, false},
                                           YardCase{"0,4,-2,3,Measure", {4}, true},
                                           YardCase{"0,4,-2,3,End", {4}, false}, YardCase{"0,1e300", {1e9f}, false}));

// Elements of facet 1 in subsets 1 and 2 (codes 5 and 9).
struct SubsetFixture : RulerFixture {
    SubsetFixture() {
        std::vector<Elem> elems;
        for (int n : {1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14})
            elems.push_back({1, n, "p" + std::to_string(n), 1, n * 0.1f, observed()});
        for (int n : {20, 21}) elems.push_back({1, n, "q" + std::to_string(n), 1, n * 0.1f, observed()});
        build({"Examinees"}, elems);
        ModelArrays& m = a.arrays;
        // e counts element slots from 1 and is not the element number: slots 1 to 12 hold the
        // numbers 1 to 14 with their gaps and get code 5, slots 13 and 14 hold 20 and 21 and get
        // code 9.
        for (std::int32_t e = 1; e <= m.elemslots; ++e) {
            m.elemsubsetflag[e] = -1;
            m.elemsubsetcode[e] = std::u16string(1, subsetencode(e <= 12 ? 5 : 9));
        }
        SubsetTable& t = a.estim.subsets;
        // The codes index this table, so code 9 needs ten entries. It turns codes 5 and 9 into the
        // subset numbers 1 and 2 that the report shows.
        t.subsetrenumber.assign(10, 0);
        t.subsetrenumber[5] = 1;
        t.subsetrenumber[9] = 2;
        t.nsubsets = 2;
    }
};

TEST(DisjointRulers, ListingWithRunsThenOneRulerPerSubset) {
    SubsetFixture f;
    f.a.settings.subsets = 1;
    disjointrulers(f.rulers, "(N,#S)", "");
    const std::vector<std::string> lines = f.lines();
    // Longer runs of numbers are joined with a hyphen, as in 1-5, but a run of two, such as 7 8 or
    // 20 21, is written out.
    const std::vector<std::string> listing = {
        "Table 6.0.0  Disjoint Subset Element Listing.",   "", "Subset number: 1",
        "Facet: 1. Examinees  12 Elements: 1-5 7 8 10-14", "", "Subset number: 2",
        "Facet: 1. Examinees  2 Elements: 20 21",          "",
    };
    auto at = std::find(lines.begin(), lines.end(), listing[0]);
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(listing.size())), listing);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Table 6.0.1  Disjoint Subset 1 Vertical Summary."), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Table 6.0.2  Disjoint Subset 2 Vertical Summary."), lines.end());
    // The second subset's ruler shows only its own elements.
    auto second = std::find(lines.begin(), lines.end(), "Table 6.0.2  Disjoint Subset 2 Vertical Summary.");
    bool hasfirst = false;
    // Element 14 belongs to the first subset. The search starts at the title of the second ruler,
    // so its appearance in the first one does not count.
    for (auto i = second; i != lines.end(); ++i) hasfirst |= i->find(" 14") != std::string::npos;
    EXPECT_FALSE(hasfirst);
}

TEST(DisjointRulers, SubsetsLListsOnlyAndNWritesNothing) {
    SubsetFixture f;
    f.a.settings.subsets = 2;
    disjointrulers(f.rulers, "(N,#S)", "");
    disjointrulers(f.rulers, "n", "");
    const std::vector<std::string> lines = f.lines();
    // Both calls write to the same report, so a count of 1 also shows that the second call, with
    // n, added no listing.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Table 6.0.0  Disjoint Subset Element Listing."), 1);
    for (const std::string& l : lines) EXPECT_EQ(l.find("Vertical Summary"), std::string::npos);
}

}  // namespace
