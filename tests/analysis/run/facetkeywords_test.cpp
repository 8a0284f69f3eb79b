// The facet, position and list keywords: Facets=, Entered-in-data=,
// Non-center=/Centered=, Positive=/Negative=, Inter-rater=, Model=, Dvalues=
// and Glabel=, what they set and how they refuse a line.
#include <functional>
#include <gtest/gtest.h>

#include "tests/analysis/run/spectesting.h"

using namespace kelvor;
using kelvor::test::SpecRun;

namespace {
using Shorts = std::vector<std::int16_t>;

// Writes a blank after every number, the last one too, and includes the unused entry 0. That is
// why the expected texts begin with "0 " and end in a blank.
std::string text(const Shorts& v) {
    std::string t;
    for (std::int16_t x : v) t += std::to_string(x) + " ";
    return t;
}
}  // namespace

TEST(FacetKeywords, WhatTheyDo) {
    // Each case picks the array it looks at, so one table covers counts, centring and orientation.
    struct Case {
        const char* spec;
        std::function<std::string(const ModelArrays&)> get;
        std::string expected;
    };
    // Number of facets, then number of data positions. A second value of 0 means as many positions
    // as facets, and fewer than 2 facets become 2.
    auto counts = [](const ModelArrays& m) { return std::to_string(m.nfacets) + "," + std::to_string(m.datafacets); };
    // Centered= marks the facets it does not list as non-centred: of 3 facets, "2Z" gives facet 2
    // the value 1 (centred with the extreme elements) and facets 1 and 3 the value -1.
    auto centring = [](const ModelArrays& m) { return text(m.noncenter); };
    // -1 is positive. Facet 1 alone is positive by default, and a list replaces that default:
    // "Positive = 2, 3" turns facet 1 negative, and "Negative = 1" gives the same result. A later
    // Facets= keeps an earlier choice, so "Negative = Y" leaves facet 1 negative.
    auto orientation = [](const ModelArrays& m) { return text(m.positive); };
    const Case cases[] = {
        {"Facets = 3", counts, "3,3"},
        {"Facets = 3, 4", counts, "3,4"},
        {"Facets = 2, 0", counts, "2,2"},
        {"Facets = 0", counts, "2,2"},
        // A list sizes the facets before Facets= does: at least 2, or the largest listed.
        {"Non-center = 3\nFacets = 3, 5", counts, "3,5"},
        {"Positive = 1", counts, "2,2"},  // the data positions from the default facet order
        {"Non-center = 3", centring, "0 0 0 -1 "},
        {"Facets = 3\nNon-center = 2", centring, "0 0 -1 0 "},
        {"Facets = 3\nCentered = 1", centring, "0 0 -1 -1 "},
        {"Facets = 3\nCentered = 2Z", centring, "0 -1 1 -1 "},
        {"Facets = 3\nCentered = 2z, 3", centring, "0 -1 1 0 "},
        {"Facets = 3", orientation, "0 -1 0 0 "},
        {"Facets = 3\nPositive = Y", orientation, "0 -1 -1 -1 "},
        {"Facets = 3\nPositive = No", orientation, "0 0 0 0 "},
        {"Facets = 3\nPositive =", orientation, "0 0 0 0 "},
        {"Facets = 3\nNegative = Yes", orientation, "0 0 0 0 "},
        {"Facets = 3\nNegative = N", orientation, "0 -1 -1 -1 "},
        {"Facets = 3\nPositive = 2, 3", orientation, "0 0 -1 -1 "},
        {"Facets = 3\nNegative = 1", orientation, "0 0 -1 -1 "},
        {"Negative = Y\nFacets = 2", orientation, "0 0 0 "},
    };
    for (const Case& c : cases) {
        // A new run for each case, so that no keyword carries over to the next.
        SpecRun r;
        EXPECT_EQ(r.run(c.spec), Flow::go) << c.spec;
        EXPECT_EQ(c.get(r.a.arrays), c.expected) << c.spec;
    }
}

// A 0 is a data position that belongs to no facet. Data positions keep it, active positions skip
// it: facet 2 is active position 2 but data position 3.
TEST(FacetKeywords, EnteredInDataPlacesTheFacets) {
    SpecRun r;
    ASSERT_EQ(r.run("Facets = 3\nEntered-in-data = 1, 0, 2, 3\n"), Flow::go);
    const ModelArrays& m = r.a.arrays;
    EXPECT_EQ(m.datafacets, 4);
    EXPECT_EQ(m.activepositions, 3);
    EXPECT_EQ(m.positionfacet, (Shorts{0, 1, 0, 2, 3}));
    EXPECT_EQ(m.entered, (Shorts{0, 1, 0, 2, 3}));
    EXPECT_EQ(Shorts(m.activefacet.begin() + 1, m.activefacet.begin() + 4), (Shorts{1, 2, 3}));
    EXPECT_EQ(Shorts(m.activeposition.begin() + 1, m.activeposition.begin() + 4), (Shorts{1, 3, 4}));
    // -1 means that the facets come in ascending order, zeros aside; 2, 1, 3 below gives 0.
    EXPECT_EQ(r.a.models.enteredinorder, -1);
    EXPECT_EQ(m.enteredrepeat, 0);
    EXPECT_EQ(m.lastfield, 6);  // three terms, scale, weight, one more
    // Facets= gave 3 positions: the 4 positions of Entered= are warned about.
    EXPECT_TRUE(r.shown(ScreenLine::red, " Entered= has 4 facet positions. This must match Data="));
    // The three active positions match the three facets, so only the first of the two warnings is
    // shown.
    EXPECT_FALSE(r.shown(ScreenLine::red, " Entered= has 3 active facet positions. This must match Models="));

    SpecRun order;
    ASSERT_EQ(order.run("Facets = 3\nEntered-in-data = 2, 1, 3\n"), Flow::go);
    EXPECT_EQ(order.a.models.enteredinorder, 0);
    for (const auto& l : order.host.lines) EXPECT_EQ(l.second.find("Entered="), std::string::npos) << l.second;

    // Facet 1 stands at two positions, which makes three positions, all active, for two facets;
    // both warnings are due.
    SpecRun repeat;
    ASSERT_EQ(repeat.run("Facets = 2\nEntered-in-data = 1, 2, 1\n"), Flow::go);
    EXPECT_EQ(repeat.a.arrays.enteredrepeat, -1);
    // Held for Table 1, in the order they came.
    const std::vector<std::string>& held = repeat.a.report.messages;
    // Stops the test before begin() + 3 could run past a shorter list.
    ASSERT_GE(held.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(held.begin(), held.begin() + 3),
              (std::vector<std::string>{"", " Entered= has 3 facet positions. This must match Data=",
                                        " Entered= has 3 active facet positions. This must match Models="}));

    // Only empty values: the line has no effect.
    SpecRun empty;
    ASSERT_EQ(empty.run("Facets = 2\nEntered-in-data = , ,\n"), Flow::go);
    EXPECT_EQ(empty.a.arrays.datafacets, 2);
}

TEST(FacetKeywords, EnteredAfterAModelGetsRoomForItsPositions) {
    // Model= fixed the default order of 2 positions; the 4 positions of
    // Entered-in-data= are not written past the tables of 2.
    SpecRun r;
    ASSERT_EQ(r.run("Facets = 2\nModel = ?,?,R\nEntered-in-data = 1, 0, 0, 2\n"), Flow::go);
    EXPECT_EQ(r.a.arrays.datafacets, 4);
    // The zeros take up positions 2 and 3, so facet 2 moves to position 4.
    EXPECT_EQ(r.a.arrays.positionfacet, (Shorts{0, 1, 0, 0, 2}));
}

TEST(FacetKeywords, InterRaterFacetsAreEnteredOnce) {
    struct Case {
        const char* spec;
        Shorts expected;
    };
    // A repeated facet is entered once. A leading 0 is kept alone and what follows it is dropped,
    // while a later 0 adds nothing.
    const Case cases[] = {
        {"Inter-rater = 3, 3, 2", {3, 2}}, {"Inter-rater = 2", {2}},       {"Inter-rater = 0, 3", {0}},
        {"Inter-rater = 2, 0", {2}},       {"Inter-rater = -2, 1.6", {2}},  // whole values: absolute, rounded; 2 is
                                                                            // there
    };
    for (const Case& c : cases) {
        SpecRun r;
        EXPECT_EQ(r.run(c.spec), Flow::go) << c.spec;
        EXPECT_EQ(r.a.settings.interrater, c.expected) << c.spec;
    }
}

TEST(FacetKeywords, DvaluesLines) {
    SpecRun r;
    ASSERT_EQ(r.run("Facets = 4\nDvalues =\n3, 1-4\n4, 2, 1, 2\n2, 1, $g\n*\nTitle = t\n"), Flow::go);
    const ModelArrays& m = r.a.arrays;
    // Each entry is stored without blanks and ends in \x01; the third keeps a comma for its empty
    // fourth value. The literals are split because a hex escape takes in every hex digit after it:
    // "\x01" joined to "4" would be another character.
    EXPECT_EQ(r.a.settings.dvalues,
              "3,1-4\x01"
              "4,2,1,2\x01"
              "2,1,$g,\x01");
    EXPECT_EQ(m.dvaluetext[3], "1-4");
    // "4, 2, 1, 2" gives facet 4 a part of facet 2's label: start 1, length 2.
    EXPECT_EQ(m.dvaluesource[4], 2);
    EXPECT_EQ(m.dvaluestart[4], 1);
    EXPECT_EQ(m.dvaluelength[4], 2);
    // Text in place of a start and length, here $g, is stored as start -1 and length 0.
    EXPECT_EQ(m.dvaluestart[2], -1);
    EXPECT_EQ(m.dvaluelength[2], 0);
    EXPECT_EQ(m.dvaluesranges, 1);
    EXPECT_EQ(r.a.settings.title, "t 2024-01-02 03:04:05");

    SpecRun one;
    // A value on the keyword line is the whole entry: no list follows, so Title= is read as a
    // keyword.
    ASSERT_EQ(one.run("Facets = 2\nDvalues = 2, 5\nTitle = t\n"), Flow::go);
    EXPECT_EQ(one.a.settings.dvalues, "2,5\x01");
    EXPECT_EQ(one.a.arrays.dvaluesranges, 0);
    EXPECT_EQ(one.a.settings.title, "t 2024-01-02 03:04:05");
}

// The second label for facet 1, group 2 is dropped. Facet 10 has a group 2 as well and must not be
// taken for facet 1, which the marks around each number make possible.
TEST(FacetKeywords, GlabelKeepsTheFirstLabelOfAGroup) {
    SpecRun r;
    ASSERT_EQ(r.run("Glabel =\n1, 2, first\n1, 2, second\n10, 2, other\n*\n"), Flow::go);
    EXPECT_EQ(r.a.settings.glabel,
              "\x01"
              "1\x02"
              "2\x03"
              "first\x04"
              "\x01"
              "10\x02"
              "2\x03"
              "other\x04");
}

TEST(FacetKeywords, ModelStatementsAreCountedAndChecked) {
    SpecRun r;
    ASSERT_EQ(r.run("Facets = 2\nModels =\n?,?,R\nX,?,D,2\n*\n"), Flow::go);
    // Holds the index of the last model, so two statements give 1.
    EXPECT_EQ(r.a.arrays.nmodels, 1);
    EXPECT_EQ(r.a.arrays.modelfields[1][1], "X");
    // The first index is the field and the second the model. With two facets the weight is field
    // 4, and a weight left out becomes "1".
    EXPECT_EQ(r.a.arrays.modelfields[4][0], "1");
    EXPECT_EQ(r.a.arrays.modelfields[4][1], "2");
}

// The line is the one where reading stopped, which may come after the cause: "Non-center = 3"
// fixes three facets, and the refusal falls on the later "Facets = 4".
TEST(FacetKeywords, RefusedLines) {
    struct Case {
        const char* spec;
        int error;
        long long line;
    };
    // In a Dvalues= entry, a bad facet or a wrong number of values gives 54, and a bad source,
    // start or length gives 59. A facet that names itself as source is refused here, on its own
    // line.
    const Case cases[] = {
        {"Facets = x", 22, 1},
        {"Facets = 256", 2, 1},
        {"Facets = 2.5", 28, 1},
        {"Facets = 2, y", 22, 1},
        {"Non-center = 3\nFacets = 4", 8, 2},
        {"Positive = 2, 5\nFacets = 4", 8, 2},
        {"Entered-in-data = 1, 2\nFacets = 3, 4", 34, 1},
        {"Non-center = 3\nEntered-in-data = 1, 2, 3, 0\nFacets = 3, 3", 8, 3},
        {"Facets = 2\nEntered-in-data = 1, 3", 2, 2},
        {"Facets = 2\nEntered-in-data = 0, 0", 2, 2},
        {"Facets = 2\nEntered-in-data = a, 1", 2, 2},
        {"Facets = 2\nNon-center = 3", 2, 2},
        {"Facets = 2\nCentered = x", 2, 2},
        {"Facets = 2\nNegative = 1, 9", 2, 2},
        {"Non-center = 300", 2, 1},
        {"Inter-rater = 40000", 2, 1},
        {"Facets = 2\nModel = ?,?,R,1,x,y", 5, 2},
        {"Facets = 2\nModel = ?,?", 11, 2},
        {"Facets = 2\nModel = ?,?,R,heavy", 60, 2},
        {"Facets = 2\nModels =\n?,?,R\n?,?,R,1.5E\n*", 60, 4},
        {"Dvalues = 1, 2", 34, 1},
        {"Facets = 3\nDvalues = 4, 1", 54, 2},
        {"Facets = 3\nDvalues = 0, 1", 54, 2},
        {"Facets = 3\nDvalues = 2", 54, 2},
        {"Facets = 3\nDvalues = 2, 1, 1, 1, 1", 54, 2},
        {"Facets = 3, 2\nDvalues = 3, 1", 54, 2},  // a facet with no data position
        {"Facets = 3\nDvalues =\n2, 1\n3, 3, 1, 2\n*", 59, 4},
        {"Facets = 3\nDvalues = 3, 4, 1, 2", 59, 2},
        {"Facets = 3\nDvalues = 3, 1, 0, 2", 59, 2},
        {"Facets = 3\nDvalues = 3, 1, 2, 40000", 59, 2},
        {"Glabel = 1, 2", 65, 1},
        {"Glabel =\n1, 2, a\n, 3, b\n*", 65, 3},
    };
    for (const Case& c : cases) {
        SpecRun r;
        EXPECT_EQ(r.run(c.spec), Flow::halt) << c.spec;
        EXPECT_EQ(r.a.run.errornumber, c.error) << c.spec;
        EXPECT_EQ(r.a.spec.linecount, c.line) << c.spec;
    }
}

// Facet 2 taking from 3 and 3 from 2 is a loop that no single line shows, so it is found only
// after reading ends. In the second case facet 3 has no data position to take a value from.
TEST(FacetKeywords, DvaluesReferencesAreCheckedOnceTheModelsAreSetUp) {
    struct Case {
        const char* spec;
        int error;
        const char* statement;  // the Dvalues= line at fault, not the last line read
        const char* message;
    };
    const Case cases[] = {
        {"Facets = 3\nData = d.txt\nDvalues =\n2, 3, 1, 1\n3, 2, 1, 1\n*", 68, "Specification is: 3, 2, 1, 1",
         "Error F68 in line 5: Dvalues= facets refer to themselves"},
        {"Facets = 3\nEntered-in-data = 1, 2, 0\nDvalues = 2, 3, 1, 1\nData = d.txt", 66,
         "Specification is: Dvalues = 2, 3, 1, 1", "Error F66 in line 3: Dvalues= references an undefined facet"},
    };
    for (const Case& c : cases) {
        SpecRun r;
        EXPECT_EQ(r.run(c.spec), Flow::halt) << c.spec;
        EXPECT_EQ(r.a.run.errornumber, c.error) << c.spec;
        // The line count would give the last line read, so the screen text is checked for the
        // statement and its line number instead.
        EXPECT_TRUE(r.shown(ScreenLine::red, c.statement)) << c.spec;
        EXPECT_TRUE(r.shown(ScreenLine::red, c.message)) << c.spec;
    }

    // A source position whose model takes no element range (an X term) takes one now.
    SpecRun ok;
    ASSERT_EQ(ok.run("Facets = 3\nModel = ?,?,X,R\nDvalues = 2, 3, 1, 1"), Flow::go);
    // Facet 3 is the source and gets -1; facet 2, which takes its value from it, gets 1.
    EXPECT_EQ(ok.a.arrays.rangeallowed[2], 1);
    EXPECT_EQ(ok.a.arrays.rangeallowed[3], -1);
}
