// The bias dialog: first opening, the checks, the codes and the settings
// it stores, the element target.
#include "analysis/dialogs/biaschoices.h"

#include <gtest/gtest.h>

#include "analysis/core/defaults.h"
#include "analysis/dialogs/dialogstate.h"
#include "analysis/report/numbertexts.h"
#include "tests/analysis/core/storetest.h"

using namespace kelvor;

namespace {

// Three facets: persons 1-2 (numbers 11, 12), raters 3-4 (21, 22), items 5-6.
struct BiasRun : test::StoreRun {
    DialogState d;
    BiasRun() {
        setdefaults(a);
        layout({2, 2, 2}, {1, 2, 3});
        // Facets and elements count from 1, so entry 0 of both lists is a filler. Element 4, for
        // example, is the second rater and carries number 22.
        a.arrays.facetlabel = {"", "Persons", "Raters", "Items"};
        a.arrays.elemnumber = {0, 11, 12, 21, 22, 31, 32};
    }
};

TEST(BiasLoad, FirstOpeningPassesmN) {
    BiasRun r;
    // With biasarrange untouched, the load ticks facet 1 above and facet 2 below and picks
    // descending size.
    const BiasChoices c = biasload(r.a.settings, r.a.arrays, r.d);
    EXPECT_EQ(c.facets, (std::vector<std::string>{"1 Persons", "2 Raters", "3 Items"}));
    EXPECT_EQ(c.upper, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(c.lower, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(c.reportfacet, 1);
    EXPECT_TRUE(c.descend && c.measure && !c.ascend && !c.number);
    const BiasRequest q = biasoptions(r.a.settings, r.a.arrays, r.d, c);
    EXPECT_EQ(q.codes, "mN");
    // The ticks count from 0 but the request holds facet numbers: upper[0] and lower[1] become 1
    // and 2.
    EXPECT_EQ(q.selection.facets, (std::vector<std::int16_t>{1, 2}));
    EXPECT_EQ(q.selection.biastarget, -1);
}

TEST(BiasLoad, UnchangedRequestPassesTheSameCodes) {
    BiasRun r;
    // The codes of the last request are turned back into ticks. The small m stands for descending
    // size, and the N directly after it does not tick Number.
    r.d.biasarrange = "mN";
    const BiasChoices c = biasload(r.a.settings, r.a.arrays, r.d);
    EXPECT_TRUE(c.descend && c.measure);
    EXPECT_FALSE(c.ascend || c.number);
    EXPECT_EQ(biasoptions(r.a.settings, r.a.arrays, r.d, c).codes, "mN");
    // The capital M means ascending, and it is the separate ",N" that ticks Number.
    r.d.biasarrange = "MN,N";
    const BiasChoices both = biasload(r.a.settings, r.a.arrays, r.d);
    EXPECT_TRUE(both.ascend && both.measure && both.number && !both.descend);
}

TEST(BiasOptions, AscendingSizeAndNumber) {
    BiasRun r;
    BiasChoices c = biasload(r.a.settings, r.a.arrays, r.d);
    c.ascend = true, c.descend = false, c.number = true;
    EXPECT_EQ(biasoptions(r.a.settings, r.a.arrays, r.d, c).codes, "MN,N");
    // The codes are also kept in the dialog state, which is where the next biasload finds them.
    EXPECT_EQ(r.d.biasarrange, "MN,N");
}

TEST(BiasOptions, Messages) {
    struct Case {
        std::vector<bool> upper, lower;
        bool ascend, descend, measure;
        const char* message;
    };
    // Each row breaks one rule and keeps the others. The second row, for example, ticks facet 1 in
    // both lists while the order choices are complete.
    const Case cases[] = {
        {{false, false, false}, {false, true, false}, false, true, true, "Please check a Facet in upper list"},
        {{true, false, false},
         {true, false, false},
         false,
         true,
         true,
         "Please check different facets in upper and lower list"},
        {{true, false, false}, {false, false, false}, false, true, true, "Please check a Facet in lower list"},
        {{true, false, false}, {false, true, false}, false, false, true, "Please select Ascend/Descend"},
        {{true, false, false}, {false, true, false}, true, false, false, "Please select Measure/Number/... order"},
    };
    for (const Case& k : cases) {
        BiasRun r;
        BiasChoices c = biasload(r.a.settings, r.a.arrays, r.d);
        c.upper = k.upper, c.lower = k.lower, c.ascend = k.ascend, c.descend = k.descend, c.measure = k.measure;
        // A marker value: had biasoptions stored anything before its checks, the 9 would turn up
        // in the settings below.
        c.zsize = "9";
        const BiasRequest q = biasoptions(r.a.settings, r.a.arrays, r.d, c);
        EXPECT_EQ(q.codes, "");
        EXPECT_EQ(q.message.text, k.message);
        EXPECT_EQ(q.message.caption, "Bias/Interaction");
        EXPECT_EQ(q.message.helpcontext, 316);
        EXPECT_NE(r.a.settings.zscoresize, 9.0f);  // nothing stored after a message
    }
}

TEST(BiasLoad, OneFacetChecksItInBothLists) {
    BiasRun r;
    // With a single facet both lists can only tick that one, so the choices as loaded are refused
    // until there is a second facet to choose.
    r.layout({2}, {1});
    r.a.arrays.facetlabel = {"", "Persons"};
    const BiasChoices c = biasload(r.a.settings, r.a.arrays, r.d);
    EXPECT_EQ(c.upper, std::vector<bool>{true});
    EXPECT_EQ(c.lower, std::vector<bool>{true});
    EXPECT_EQ(biasoptions(r.a.settings, r.a.arrays, r.d, c).message.text,
              "Please check different facets in upper and lower list");
}

TEST(BiasOptions, StoresTheOtherChoices) {
    BiasRun r;
    r.a.settings.barchart = 2;  // a Table 6 "All" choice
    BiasChoices c = biasload(r.a.settings, r.a.arrays, r.d);
    // The sign is stored with the size, but the dialog shows the size without it: -0.5 in the
    // settings loads again as 0.5.
    c.zsize = "-0.5";
    c.zsig = "1.96";
    // A typed zero is a value of its own and is stored as 0, not taken for an empty box.
    c.iterations = "0";
    c.table14 = false;
    c.excel13 = true;
    c.ability = false;
    biasoptions(r.a.settings, r.a.arrays, r.d, c);
    const Settings& s = r.a.settings;
    EXPECT_FLOAT_EQ(s.zscoresize, -0.5f);
    EXPECT_FLOAT_EQ(s.zscoresig, 1.96f);
    EXPECT_EQ(s.iterations, 0);
    EXPECT_EQ(s.pairwisetable, 0);
    // The Excel choice goes to the dialog state, while the other choices here go to the run's
    // settings.
    EXPECT_EQ(r.d.biasplot13, -1);
    EXPECT_EQ(s.biasdirection, -1);
    EXPECT_EQ(s.barchart, 1);
    EXPECT_EQ(biasload(r.a.settings, r.a.arrays, r.d).zsize, plainnumber(0.5f));
}

TEST(BiasOptions, ElementTarget) {
    BiasRun r;
    BiasChoices c = biasload(r.a.settings, r.a.arrays, r.d);
    // The arguments are the upper list and a position counted from 0, so position 1 is facet 2.
    biaslistclick(c, true, 1);  // raters become the report facet
    EXPECT_EQ(c.reportfacet, 2);
    // The load ticked facet 2 below. It has to move to facet 1 now that facet 2 is the report
    // facet, or the request would stop with the "different facets" message.
    c.lower = {true, false, false};
    // Blanks around the number are ignored. The target is the element's index, not its number: 22
    // stands at index 4 of elemnumber.
    c.element = " 22 ";
    BiasRequest q = biasoptions(r.a.settings, r.a.arrays, r.d, c);
    EXPECT_EQ(q.selection.biastarget, 4);
    EXPECT_FALSE(q.selection.targetunmatched);
    // Number 12 does exist, as element 2, but the search covers only the report facet. The request
    // still goes through, marked as unmatched and with no target.
    c.element = "12";  // a person's number, not a rater's
    q = biasoptions(r.a.settings, r.a.arrays, r.d, c);
    EXPECT_TRUE(q.selection.targetunmatched);
    EXPECT_EQ(q.selection.biastarget, -1);
}

}  // namespace
