/*
 * Labels, measures and subset notes of a small run are written out as specification lines and
 * compared with the expected text. The listing goes to the anchor file, which must be closed
 * before it is read back; the block of Esubtotals can go there or to the report. The run in the
 * fixture holds all the state, so each test changes its arrays and settings first and then calls
 * the writer.
 */
#include "analysis/report/labelslisting.h"

#include <gtest/gtest.h>

#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/data/subsets.h"
#include "analysis/report/speclines.h"
#include "analysis/report/table1.h"
#include "tests/analysis/spec/specoutputfixture.h"

using namespace kelvor;
using test::SpecOutputFixture;

namespace {

// Writes the listing for one option and returns its lines. The file is opened under kAnchorFile,
// and since the open files belong to the run, a second RunFiles on the same run can close it.
std::vector<std::string> listing(SpecOutputFixture& f, const std::string& option) {
    const std::string file = f.openfile("labels.txt", kAnchorFile);
    RunReport report(f.a);
    RunFiles files(f.a);
    labelslisting({report, files, false}, f.a.arrays, f.a.estim.subsets, f.a.settings, f.a.labels, option);
    RunFiles(f.a).close(kAnchorFile);
    return SpecOutputFixture::filelines(file);
}

}  // namespace

TEST(LabelsListing, AnchorFlagReplacesTheFacetCodesAndMeasuresAreInUserUnits) {
    SpecOutputFixture f;
    const std::vector<std::string> expected = {
        "Labels =", "1,Persons,A", " 1=Ann,1.25", " 2=Bob,-.5", "*", "2,Items,A", " 1=Item 1,.75,2", "*",
    };
    EXPECT_EQ(listing(f, "A"), expected);

    // A blank option keeps each facet's own code: "G" for facet 2 and none for facet 1. Measures
    // are shown as umean + uscale * logits, so 1.25 gives 50 + 10 * 1.25 = 62.5 and -.5 gives 45.
    SpecOutputFixture g;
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
    // The priority follows the facet code in the heading, as "A, 2".
    m.facetpriority[1] = 2;
    m.nulllabel[1] = "Nobody";
    m.nulllabel[2] = "0";  // the null element's own number: not listed
    f.a.settings.keepzero = 0;
    // A facet without a label gets no block at all, not even its heading.
    m.facetlabel[2].clear();
    const std::vector<std::string> expected = {
        "Labels =", "1,Persons,A, 2", " 0=Nobody ; Null element", " 1=Ann,1.25", " 2=Bob,-.5", "*",
    };
    EXPECT_EQ(listing(f, "A"), expected);
}

TEST(LabelsListing, SubsetNumbersOnlyWhenTheDataFormSeveralSubsets) {
    SpecOutputFixture f;
    // Subsets 5, 7 and 9 are roots, numbered 3, 2 and 1; subset 8 was merged into 7.
    SubsetTable& t = f.a.estim.subsets;
    subsetsize(t, 10);
    // A link of -1 marks a root; any other link leads towards one.
    for (int n : {5, 7, 9}) t.subsetlinks[n] = -1;
    t.subsetlinks[8] = 7;
    t.nsubsets = 3;
    t.subsetrenumber = {0, 0, 0, 0, 0, 3, 0, 2, 0, 1, 0};
    ModelArrays& m = f.a.arrays;
    // Element 1 is in subsets 5 and 9, renumbered 3 and 1, and shows "1 3". Element 2 is in 8,
    // which leads to root 7 and so shows 2. Element 3 has no codes and gets no note.
    m.elemsubsetcode = {u"", {subsetencode(5), subsetencode(9)}, {subsetencode(8)}, u""};
    m.elemsubsetflag = {0, -1, -1, -1};
    std::vector<std::string> lines = listing(f, "A");
    EXPECT_EQ(lines[2], " 1=Ann,1.25 ; in subset: 1 3");
    EXPECT_EQ(lines[3], " 2=Bob,-.5 ; in subset: 2");
    EXPECT_EQ(lines[6], " 1=Item 1,.75,2");
    // The element keeps its codes in their own order.
    EXPECT_EQ(m.elemsubsetcode[1], (std::u16string{subsetencode(5), subsetencode(9)}));

    // With a single subset the note is left out, although the elements still hold their codes.
    t.nsubsets = 1;
    lines = listing(f, "A");
    EXPECT_EQ(lines[2], " 1=Ann,1.25");
}

TEST(LabelsListing, SubsetListPutsTheNumbersInAscendingOrder) {
    const std::vector<std::int32_t> renumber = {0, 4, 1, 3, 2};
    auto codes = [](std::initializer_list<int> numbers) {
        std::u16string s;
        for (int n : numbers) s += subsetencode(n);
        return s;
    };
    struct Case {
        std::u16string codes;
        const char* text;
        std::u16string after;
    };
    // The codes are sorted by their new numbers, not by their own. Codes 1 and 2 are renumbered 4
    // and 1, so the text is " 1 4" and the codes are left as 2, 1.
    const Case cases[] = {
        {codes({}), "", codes({})},
        {codes({3}), " 3", codes({3})},
        {codes({1, 2}), " 1 4", codes({2, 1})},
        {codes({1, 3, 4, 2}), " 1 2 3 4", codes({2, 4, 3, 1})},
    };
    for (const Case& c : cases) {
        // subsetlist reorders the string it is given, so it works on a copy of the constant case.
        std::u16string in = c.codes;
        EXPECT_EQ(subsetlist(in, renumber), c.text);
        EXPECT_EQ(in, c.after);
    }
}

TEST(LabelsListing, EsubtotalsBlockToTheAnchorFileOrTheReport) {
    SpecOutputFixture f;
    ModelArrays& m = f.a.arrays;
    m.nfacets = 3;
    // Rows and columns are indexed from 1 to nfacets, so three facets need four of each.
    m.esubtotals.assign(4, std::vector<std::int16_t>(4, 0));

    RunReport report(f.a);
    RunFiles files(f.a);
    // The screen mode is read at each call, so a later change to it takes effect without a new
    // lambda.
    auto esubtotals = [&](std::int32_t destination) {
        esubtotalslines({report, files, f.a.report.screenmode != 0}, f.a.arrays, f.a.labels, destination);
    };
    // Absent: neither the heading nor "*".
    std::string file = f.openfile("esub.txt", kAnchorFile);
    esubtotals(1010);
    RunFiles(f.a).close(kAnchorFile);
    EXPECT_TRUE(SpecOutputFixture::filelines(file).empty());

    f.a.labels.esubtotalsflag = true;
    // Slot 0 holds the target facet and the later slots its reference facets, with zeros skipped.
    // Row 2 stays all zero and gives no line.
    m.esubtotals[1] = {1, 0, 2, 3};
    m.esubtotals[3] = {3, 0, 0, 0};  // a target without reference facets
    file = f.openfile("esub.txt", kAnchorFile);
    esubtotals(1010);
    RunFiles(f.a).close(kAnchorFile);
    const std::vector<std::string> expected = {"Esubtotals for target facet by reference facet= ", "1 = 2,  3", "3",
                                               "*"};
    EXPECT_EQ(SpecOutputFixture::filelines(file), expected);

    // Any other destination: the report (here the screen).
    f.a.report.screenmode = 1;
    f.host.lines.clear();
    esubtotals(1004);
    // The heading, two target lines and the closing "*".
    ASSERT_EQ(f.shown().size(), 4u);
    EXPECT_EQ(f.shown()[1], "1 = 2,  3");
}

TEST(LabelsListing, TableOneCarriesTheEsubtotalsBlock) {
    SpecOutputFixture f;
    f.a.spec.specfile = f.path("spec.txt");
    f.a.spec.datafiles = "data.txt";
    f.a.labels.esubtotalsflag = true;
    f.a.arrays.esubtotals[1] = {1, 0, 2};
    const std::string report = f.path("report.txt");
    ASSERT_TRUE(openreport(f.a, report));
    RunReport sink(f.a);
    tableone({sink, f.a.report, f.a.settings, f.a.arrays, f.a.spec, f.a.labels, f.a.run});
    // The report must be closed before its text is read back.
    closereport(f.a);
    const std::string text = test::readfile(report);
    // In the report the heading ends right after "=", whereas the anchor file keeps a blank there.
    const std::size_t block = text.find("Esubtotals for target facet by reference facet=\r\n1 = 2\r\n*\r\n");
    ASSERT_NE(block, std::string::npos);
    EXPECT_LT(text.find("Delements = "), block);
    EXPECT_GT(text.find("Non-centered ="), block);
}
