// The Table 4, 6, 7 and 8 dialogs' choices: what loads, what is stored and
// which codes the writers get.
#include "analysis/dialogs/tablechoices.h"

#include <gtest/gtest.h>
#include <limits>

#include "analysis/core/defaults.h"
#include "tests/analysis/core/storetest.h"

using namespace kelvor;

namespace {

struct LimitCase {
    const char* typed;
    std::int32_t stored;
};

TEST(T4Options, LimitKeepsOrTakesTheTypedWholeNumber) {
    // Empty text, 0 and text without a number keep the old limit of 50. Otherwise the sign is
    // dropped, halves go to the even number (2.5 to 2, 3.5 to 4), digits before a letter still
    // count, and a value too large is held at the 32-bit maximum.
    const LimitCase cases[] = {
        {"", 50},   {"0", 50},   {"-7", 7},   {"2.5", 2},
        {"3.5", 4}, {"abc", 50}, {"12x", 12}, {"1e30", std::numeric_limits<std::int32_t>::max()}};
    for (const LimitCase& c : cases) {
        Settings s;
        s.t4max = 50;
        // The three texts are the threshold, the sort order and the limit, in that order.
        t4options(s, {"3", "u", c.typed});
        EXPECT_EQ(s.t4max, c.stored) << c.typed;
    }
}

TEST(T4Options, ThresholdIsAbsoluteAndSortTextUnchanged) {
    Settings s;
    // The brackets, the mixed case and the trailing blank of the sort text must all survive, since
    // the setting is compared exactly.
    t4options(s, {"-2.5", "(Z,u) ", "10"});
    EXPECT_FLOAT_EQ(s.unexpected, 2.5f);
    EXPECT_EQ(s.usort, "(Z,u) ");
}

struct YardCase {
    const char* yardstick;
    const char* width;
    const char* height;
    const char* lowest;
    const char* highest;
    bool bymeasure;
};

TEST(T6Load, YardstickFillsTheSizeBoxes) {
    // The parts are width, height, lowest, highest and Measure or End; surrounding brackets are
    // ignored and a missing part loads as 0. The width loses its sign and fraction (-3 gives 3,
    // 2.7 gives 2), while the height keeps its 1.5.
    const YardCase cases[] = {
        {"(3,4,-2,5,Measure)", "3", "4", "-2", "5", true},
        {"", "0", "0", "0", "0", false},
        {"2.7,1.5", "2", "1.5", "0", "0", false},
        {"-3,2,1,4,End", "3", "2", "1", "4", false},
    };
    for (const YardCase& c : cases) {
        Settings s;
        s.yardstick = c.yardstick;
        // The second argument is the number of subsets; it decides whether the subset box is
        // visible and has no bearing on the sizes.
        const RulersChoices t = loadrulerschoices(s, 1);
        EXPECT_EQ(t.width, c.width) << c.yardstick;
        EXPECT_EQ(t.height, c.height) << c.yardstick;
        EXPECT_EQ(t.lowest, c.lowest) << c.yardstick;
        EXPECT_EQ(t.highest, c.highest) << c.yardstick;
        EXPECT_EQ(t.bymeasure, c.bymeasure) << c.yardstick;
    }
}

TEST(T6Options, StoresYardstickBarchartAndSubsets) {
    Settings s;
    RulersChoices c;
    c.width = "3", c.height = "4", c.lowest = "-2", c.highest = "5";
    // Two boxes share one setting: 0 for no barchart, 1 for the barchart alone, 2 when "all" is
    // checked as well.
    c.barchart = c.barchartall = true;
    // The box says "show" but the setting says "omit", so a checked box is stored as N.
    c.showunobserved = true;
    t6options(s, c);
    EXPECT_EQ(s.yardstick, "3,4,-2,5,End");
    EXPECT_EQ(s.barchart, 2);
    EXPECT_EQ(lettertext(s.omitunobserved), "N");
    EXPECT_EQ(s.subsets, 0);  // the box is hidden with one subset
    // Empty size boxes keep their commas, so End stays the fifth part. The barchart setting falls
    // back from 2 to 0, because the write-back replaces what an earlier one stored.
    t6options(s, RulersChoices{});
    EXPECT_EQ(s.yardstick, ",,,,End");
    EXPECT_EQ(s.barchart, 0);
    // The choices still hold the sizes and the barchart box from above; only the boxes set here
    // differ.
    c.bymeasure = true;
    c.subsetsvisible = c.subsetreport = true;
    c.barchartall = false;
    t6options(s, c);
    EXPECT_EQ(s.yardstick, "3,4,-2,5,Measure");
    EXPECT_EQ(s.barchart, 1);
    EXPECT_EQ(s.subsets, 1);
}

TEST(T6Load, SubsetBoxShownOnlyWithSubsets) {
    Settings s;
    // The setting is on in both loads, so only the subset count, 1 or 3, makes the difference.
    s.subsets = 1;
    s.barchart = 2;
    EXPECT_FALSE(loadrulerschoices(s, 1).subsetsvisible);
    const RulersChoices c = loadrulerschoices(s, 3);
    EXPECT_TRUE(c.subsetsvisible && c.subsetreport && c.barchart && c.barchartall);
}

// A run with three facets, the second not reported.
struct T7Run : test::StoreRun {
    // The label width of 0 is what keeps facet 2 out of the list, although it has a label. Facet 3
    // is the one marked as inter-rater.
    T7Run() {
        setdefaults(a);
        layout({2, 2, 2}, {1, 2, 3});
        a.arrays.facetlabel = {"", "Persons", "Hidden", "Items"};
        a.arrays.labelwidth = {0, 7, 0, 5};
        a.settings.interrater = {3};
    }
};

TEST(T7Load, ListsReportedFacetsWithInterRaterNote) {
    T7Run r;
    const MeasurementReportsChoices c = loadmeasurementchoices(r.a.settings, r.a.arrays);
    // Facet 3 stands at position 2 because the hidden facet leaves no gap, so a list position is
    // not a facet number.
    EXPECT_EQ(c.facets.items, (std::vector<std::string>{"All", "1 Persons", "3 Items (inter-rater)"}));
    EXPECT_EQ(c.facets.checked, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(c.descend && c.measure && !c.ascend);
}

struct T7Case {
    std::size_t item;  // 0 All, 1 facet 1, 2 facet 3
    bool ascend;
    char order;
    const char* codes;
};

TEST(T7Options, ArrangementCodes) {
    // A code is the facet number (nothing for All), then the order letter, small when descending
    // and capital when ascending, then N. Ascending number order needs no letter of its own: facet
    // 1 gives 1N, while facet 3 descending gives 3nN.
    const T7Case cases[] = {{0, false, 'M', "mN"},
                            {0, true, 'F', "FN"},
                            {1, true, 'N', "1N"},
                            {2, false, 'N', "3nN"},
                            {2, true, 'A', "3AN"}};
    T7Run r;
    for (const T7Case& c : cases) {
        MeasurementReportsChoices t = loadmeasurementchoices(r.a.settings, r.a.arrays);
        // Loading checks All, so the marks are cleared first to leave exactly one item on.
        t.facets.checked.assign(3, false);
        t.facets.checked[c.item] = true;
        t.ascend = c.ascend;
        t.descend = !c.ascend;
        t.measure = c.order == 'M', t.number = c.order == 'N', t.label = c.order == 'A', t.fit = c.order == 'F';
        EXPECT_EQ(t7options(r.a.settings, t).text, c.codes) << c.codes;
    }
}

TEST(T7Options, FacetTwoInLabelOrder) {
    MeasurementReportsChoices t;
    // The item is at position 1 but the code starts with 2: the number is read from the item's
    // text.
    t.facets = {{"All", "2 Raters"}, {false, true}};
    t.ascend = true, t.descend = false, t.measure = false, t.label = true;
    Settings s;
    EXPECT_EQ(t7options(s, t).text, "2AN");
}

TEST(T7Options, Messages) {
    Settings s;
    MeasurementReportsChoices t;
    // Each step leaves one choice missing, first the facet, then the direction, then the order, so
    // each message has a single cause.
    t.facets = {{"All"}, {false}};
    OptionResult o = t7options(s, t);
    EXPECT_EQ(o.text, "");
    EXPECT_EQ(o.message.text, "Please check Facet");
    EXPECT_EQ(o.message.caption, "Table 7");
    EXPECT_EQ(o.message.helpcontext, 56);
    t.facets.checked = {true};
    t.descend = false;
    EXPECT_EQ(t7options(s, t).message.text, "Please select Ascend/Descend");
    t.descend = true;
    t.measure = false;
    EXPECT_EQ(t7options(s, t).message.text, "Please select Measure/Number/... order");
}

// The function runs after the list has toggled the box, so it sees the new marks and the item
// clicked. The steps build on each other's marks. A second facet is unchecked again in favour of
// the one already on, the last facet cannot be switched off, and switching All off checks it again
// and clears the facets.
TEST(TableListClick, OneFacetAtATime) {
    CheckList l{{"All", "1 A", "2 B"}, {false, true, false}};
    l.checked[2] = true;  // the click toggled facet 2 on beside facet 1
    tablelistclick(l, 2);
    EXPECT_EQ(l.checked, (std::vector<bool>{false, true, false}));
    l.checked[1] = false;  // unchecking the only checked facet
    tablelistclick(l, 1);
    EXPECT_EQ(l.checked, (std::vector<bool>{false, true, false}));
    l.checked[0] = true;  // checking "All" changes nothing else
    tablelistclick(l, 0);
    EXPECT_EQ(l.checked, (std::vector<bool>{true, true, false}));
    l.checked[0] = false;  // clicking a checked "All" clears the facets
    tablelistclick(l, 0);
    EXPECT_EQ(l.checked, (std::vector<bool>{true, false, false}));
}

struct T8Case {
    std::vector<bool> checked;
    bool n, b, c;
    const char* text;
    const char* message;
};

TEST(T8Options, OptionTextsAndMessages) {
    // The letters come in the order N, B, C for the boxes checked. A single structure adds a plus
    // sign and its number between commas, as in NB+,2, while All adds nothing. When a choice is
    // missing the text stays empty and only the message is filled.
    const T8Case cases[] = {
        {{true, false, false, false}, true, true, true, "NBC", ""},
        {{false, false, true, false}, true, true, false, "NB+,2,", ""},
        {{false, false, false, true}, false, false, true, "C+,3,", ""},
        {{true, false, false, false}, false, false, false, "", "Please select numbers/barcharts/curves"},
        {{false, false, false, false}, true, true, true, "", "Please choose structure"},
    };
    for (const T8Case& c : cases) {
        ScaleStatisticsChoices t;
        t.structures = {{"All", "1 R", "2 R,1", "3 ?,?,R"}, c.checked};
        t.numbers = c.n, t.barcharts = c.b, t.curves = c.c;
        const OptionResult o = t8options(t);
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(o.message.text, c.message);
        if (!o.message.text.empty()) {
            EXPECT_EQ(o.message.caption, "Table 8");
        }
    }
}

}  // namespace
