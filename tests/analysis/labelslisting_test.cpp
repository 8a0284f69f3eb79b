/*
 * Checks the text of the Labels= and Esubtotals blocks by writing them out and comparing whole
 * lines. Each test starts from a fixture holding two labelled facets, Persons and Items, and
 * changes the settings or arrays that matter before the block is written. The labels tests go
 * through a helper that returns the anchor file's lines, while the Esubtotals test also reads what
 * reaches the screen. The subset tests also look at the stored codes, because building the text
 * reorders them.
 */
#include <gtest/gtest.h>

#include "analysis/report/labelslisting.h"
#include "analysis/report/speclines.h"
#include "specoutputfixture.h"

using namespace kelvor;
using test::SpecOutputFixture;

namespace {

// The file is closed before it is read back, so the lines compared are the finished output. An
// option of "A" puts that code on each facet heading, and a blank one leaves the facet's own code.
std::vector<std::string> listing(SpecOutputFixture& f, const std::string& option) {
    const std::string file = f.openfile("labels.txt", kAnchorFile);
    labelslisting(f.a, option);
    closefile(f.a, kAnchorFile);
    return SpecOutputFixture::filelines(file);
}

}  // namespace

TEST(LabelsListing, AnchorFlagReplacesTheFacetCodesAndMeasuresAreInUserUnits) {
    SpecOutputFixture f;
    const std::vector<std::string> expected = {
        "Labels =", "1,Persons,A", " 1=Ann,1.25", " 2=Bob,-.5", "*", "2,Items,A", " 1=Item 1,.75,2", "*",
    };
    EXPECT_EQ(listing(f, "A"), expected);

    SpecOutputFixture g;
    // User units are umean + uscale x measure: Ann's 1.25 becomes 50 + 10 x 1.25 = 62.5, Bob's -.5
    // becomes 45 and Item 1's .75 becomes 57.5.
    g.a.settings.umean = 50;
    g.a.settings.uscale = 10;
    g.a.arrays.facetcodes[2] = "G";
    g.a.labels.labelsflag = "N";
    const std::vector<std::string> own = {
        "Labels = Nobuild", "1,Persons", " 1=Ann,62.5", " 2=Bob,45", "*", "2,Items,G", " 1=Item 1,57.5,2", "*",
    };
    EXPECT_EQ(listing(g, " "), own);
}

TEST(LabelsListing, PriorityNullElementAndUnlabelledFacet) {
    SpecOutputFixture f;
    ModelArrays& m = f.a.arrays;
    m.facetpriority[1] = 2;
    m.nulllabel[1] = "Nobody";
    m.nulllabel[2] = "0";  // the null element's own number: not listed
    f.a.settings.keepzero = 0;
    // An empty facet label drops the facet's whole block: heading, elements and closing "*".
    m.facetlabel[2].clear();
    const std::vector<std::string> expected = {
        "Labels =", "1,Persons,A, 2", " 0=Nobody ; Null element", " 1=Ann,1.25", " 2=Bob,-.5", "*",
    };
    EXPECT_EQ(listing(f, "A"), expected);
}

TEST(LabelsListing, SubsetNumbersOnlyWhenTheDataFormSeveralSubsets) {
    SpecOutputFixture f;
    SubsetNumbers& s = f.a.specout.subsets;
    s.nsubsets = 3;
    // Indexed by stored code: 5 becomes 3, 7 becomes 2 and 9 becomes 1. Ann's codes 5 and 9
    // therefore print as "1 3", and Item 1, with no codes, gets no remark.
    s.renumber = {0, 0, 0, 0, 0, 3, 0, 2, 0, 1};
    s.elemcodes = {{}, {5, 9}, {7}, {}};
    f.a.arrays.elemsubsetflag = {0, -1, -1, -1};
    std::vector<std::string> lines = listing(f, "A");
    EXPECT_EQ(lines[2], " 1=Ann,1.25 ; in subset: 1 3");
    EXPECT_EQ(lines[3], " 2=Bob,-.5 ; in subset: 2");
    EXPECT_EQ(lines[6], " 1=Item 1,.75,2");
    EXPECT_EQ(s.elemcodes[1], (std::vector<std::int32_t>{9, 5}));

    SpecOutputFixture g;
    g.a.specout.subsets = s;
    // With a single subset the remark is left out, although the elements still carry their codes.
    g.a.specout.subsets.nsubsets = 1;
    g.a.arrays.elemsubsetflag = {0, -1, -1, -1};
    lines = listing(g, "A");
    EXPECT_EQ(lines[2], " 1=Ann,1.25");
}

TEST(LabelsListing, SubsetListPutsTheNumbersInAscendingOrder) {
    const std::vector<std::int32_t> renumber = {0, 4, 1, 3, 2};
    struct Case {
        std::vector<std::int32_t> codes;
        const char* text;
        std::vector<std::int32_t> after;
    };
    const Case cases[] = {
        {{}, "", {}},
        {{3}, " 3", {3}},
        {{1, 2}, " 1 4", {2, 1}},
        {{1, 3, 4, 2}, " 1 2 3 4", {2, 4, 3, 1}},
    };
    for (const Case& c : cases) {
        // A copy, because subsetlist sorts its argument in place by the renumbered values: codes
        // 1, 3, 4, 2 stand for 4, 3, 2, 1 and end up as 2, 4, 3, 1.
        std::vector<std::int32_t> codes = c.codes;
        EXPECT_EQ(subsetlist(codes, renumber), c.text);
        EXPECT_EQ(codes, c.after);
    }
}

TEST(LabelsListing, EsubtotalsBlockToTheAnchorFileOrTheReport) {
    SpecOutputFixture f;
    ModelArrays& m = f.a.arrays;
    m.nfacets = 3;
    m.esubtotals.assign(4, std::vector<std::int16_t>(4, 0));

    // Absent: neither the heading nor "*".
    std::string file = f.openfile("esub.txt", kAnchorFile);
    esubtotalslines(f.a, 1010);
    closefile(f.a, kAnchorFile);
    EXPECT_TRUE(SpecOutputFixture::filelines(file).empty());

    f.a.labels.esubtotalsflag = "Y";
    // The nonzero entries after the first are the reference facets, so this row prints "1 = 2,
    // 3". Row 2 stays all zero and gets no line.
    m.esubtotals[1] = {1, 0, 2, 3};
    m.esubtotals[3] = {3, 0, 0, 0};  // a target without reference facets
    file = f.openfile("esub.txt", kAnchorFile);
    esubtotalslines(f.a, 1010);
    closefile(f.a, kAnchorFile);
    const std::vector<std::string> expected = {
        "Esubtotals for target facet by reference facet= ", "1 = 2,  3", "3", "*"};
    EXPECT_EQ(SpecOutputFixture::filelines(file), expected);

    // Any other destination: the report (here the screen).
    f.a.report.screenmode = 1;
    // Clears what was shown earlier, so that the four lines counted below are the heading, two
    // targets and "*" of this call alone.
    f.host.lines.clear();
    esubtotalslines(f.a, 1004);
    ASSERT_EQ(f.shown().size(), 4u);
    EXPECT_EQ(f.shown()[1], "1 = 2,  3");
}
