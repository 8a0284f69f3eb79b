// Esubtotals=: the reference table read from the specification, the element
// pairing table kept during the fit pass, and its listing.
#include "analysis/spec/esubtotals.h"

#include <gtest/gtest.h>

#include "analysis/core/reportlines.h"
#include "tests/analysis/core/reportfixture.h"
#include "tests/analysis/run/spectesting.h"

using namespace kelvor;

namespace {

// Three facets at three positions, 14 element indexes.
struct PairingFixture : test::ReportFixture {
    // The order matters: sizefacets() works from nfacets, and esubtotalscreate() comes last
    // because it depends on the flag and the sizes set before it.
    PairingFixture() {
        a.arrays.nfacets = 3;
        sizefacets(a.arrays);
        a.arrays.elemslots = 14;
        a.arrays.activepositions = 3;
        a.arrays.activefacet = {0, 1, 2, 3};
        a.arrays.currentelements = {0, 0, 0, 0};
        a.labels.esubtotalsflag = true;
        esubtotalscreate(a.labels, a.arrays);
    }
    // Each element is entered in the rows of the others: (5, 12, 13) puts 12 and 13 in row 5, 5
    // and 13 in row 12, and 5 and 12 in row 13. A 0 stands for a position without an element.
    void observe(std::int32_t e1, std::int32_t e2, std::int32_t e3) {
        a.arrays.currentelements = {0, e1, e2, e3};
        esubtotalsadd(a.labels, a.arrays);
    }
    // Opens, writes and closes the report on each call, so a test can list the table between
    // observations. EXPECT is used because ASSERT needs a function that returns void.
    std::string listing() {
        EXPECT_TRUE(openreport(a, path("r.txt")));
        for (const std::string& line : elementlists(a.labels, a.arrays)) RunReport(a).line(line);
        closereport(a);
        return test::readfile(path("r.txt"));
    }
};

// Stands in for a Facets= line. It returns the same run, so that run() can be chained to it.
test::SpecRun& withfacets(test::SpecRun& r, int facets) {
    r.a.arrays.nfacets = static_cast<std::int16_t>(facets);
    sizefacets(r.a.arrays);
    return r;
}

}  // namespace

// A row has one cell per facet: 0 for no partner, the element index for a single one, -1 for
// several. An element's own facet stays 0.
TEST(Esubtotals, ElementsObservedWithOneOrSeveralOthers) {
    PairingFixture f;
    f.observe(5, 12, 13);
    f.observe(5, 12, 14);
    f.observe(6, 12, 0);  // no element at position 3
    const std::string list = f.listing();
    // Element 5 only with 12 of facet 2, with several of facet 3.
    EXPECT_NE(list.find(" 5= 0, 12,-1,\r\n"), std::string::npos) << list;
    // Element 12 with 5 and 6 of facet 1, with 13 and 14 of facet 3.
    EXPECT_NE(list.find(" 12=-1, 0,-1,\r\n"), std::string::npos) << list;
    EXPECT_NE(list.find(" 13= 5, 12, 0,\r\n"), std::string::npos) << list;
    EXPECT_NE(list.find(" 6= 0, 12, 0,\r\n"), std::string::npos) << list;
    // One line per element index.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 14);
}

// Facet 2's cell in row 1 goes 4, 4, then -1 when 7 arrives; the last 4 does not bring it back.
TEST(Esubtotals, SameElementKeepsItsCellAnotherMakesItSeveralForGood) {
    PairingFixture f;
    f.observe(1, 4, 0);
    f.observe(1, 4, 0);
    EXPECT_NE(f.listing().find(" 1= 0, 4, 0,\r\n"), std::string::npos);
    f.observe(1, 7, 0);
    f.observe(1, 4, 0);
    EXPECT_NE(f.listing().find(" 1= 0,-1, 0,\r\n"), std::string::npos);
}

TEST(Esubtotals, FeatureOffKeepsNoTableAndListsNothing) {
    PairingFixture f;
    f.a.labels.esubtotalsflag = false;
    // Created again because the fixture already built the full table with the feature on.
    esubtotalscreate(f.a.labels, f.a.arrays);
    EXPECT_EQ(f.a.labels.esubtotaltable.size(), 1u);
    f.observe(1, 4, 5);
    EXPECT_EQ(f.a.labels.esubtotaltable[0], 0);
    EXPECT_EQ(f.listing(), "");
}

// With 14 elements there is no row 99, but 99 is still entered as a partner in row 4: first under
// facet 1, then under facet 2.
TEST(Esubtotals, RowsOutsideTheTableAreNotWritten) {
    PairingFixture f;
    f.observe(99, 4, 0);
    f.observe(4, 99, 0);
    EXPECT_NE(f.listing().find(" 4= 99, 99, 0,\r\n"), std::string::npos);
}

TEST(EsubtotalsRead, EntriesOnTheKeywordLineAndOnListLines) {
    test::SpecRun r;
    // No asterisk closes this list, so the Title= line must both end it and still be obeyed.
    ASSERT_EQ(withfacets(r, 3).run("Esubtotals = 2, 1, 3\n1, 2\nTitle = t\n"), Flow::go);
    // Cell 0 holds the facet itself and cell k holds k when facet k is a reference: "2, 1, 3"
    // gives 2, 1, 0, 3.
    EXPECT_EQ(r.a.arrays.esubtotals[2], (std::vector<std::int16_t>{2, 1, 0, 3}));
    EXPECT_EQ(r.a.arrays.esubtotals[1], (std::vector<std::int16_t>{1, 0, 2, 0}));
    EXPECT_TRUE(r.a.labels.esubtotalsflag);
    EXPECT_EQ(r.a.settings.title, "t 2024-01-02 03:04:05");

    test::SpecRun s;
    // Values may be sums: 1+1 is read as facet 2.
    ASSERT_EQ(withfacets(s, 3).run("Esubtotals =\n1, 2\n3, 1+1\n*\nTitle = t\n"), Flow::go);
    EXPECT_EQ(s.a.arrays.esubtotals[1], (std::vector<std::int16_t>{1, 0, 2, 0}));
    EXPECT_EQ(s.a.arrays.esubtotals[3], (std::vector<std::int16_t>{3, 0, 2, 0}));
    EXPECT_EQ(s.a.settings.title, "t 2024-01-02 03:04:05");
}

// Facet 9 of 4 is dropped without an error. No reference is left, so the feature stays off and
// even cell 0 of the row stays 0.
TEST(EsubtotalsRead, ReferenceFacetsOutOfRangeArePassedOver) {
    test::SpecRun r;
    ASSERT_EQ(withfacets(r, 4).run("Esubtotals =\n3, 9\n*\n"), Flow::go);
    EXPECT_FALSE(r.a.labels.esubtotalsflag);
    EXPECT_EQ(r.a.arrays.esubtotals[3], (std::vector<std::int16_t>{0, 0, 0, 0, 0}));
}

// Unlike a reference, the facet an entry is for must be valid: 0, 4 of 3 facets, or text halts the
// run. An entry before the facets are known halts with another error.
TEST(EsubtotalsRead, Refusals) {
    struct Case {
        const char* spec;
        int facets;
        int error;
        long long line;
    };
    const Case cases[] = {
        {"Title = t\nEsubtotals = 2, 1\n", 0, 34, 2},
        {"Esubtotals = 4, 1\n", 3, 54, 1},
        {"Esubtotals = 2, 1\n0, 1\n", 3, 54, 2},
        {"Esubtotals = x, 1\n", 3, 54, 1},
    };
    for (const Case& c : cases) {
        test::SpecRun r;
        // 0 leaves the facets unset, as if no Facets= line had come.
        if (c.facets > 0) withfacets(r, c.facets);
        EXPECT_EQ(r.run(c.spec), Flow::halt) << c.spec;
        EXPECT_EQ(r.a.run.errornumber, c.error) << c.spec;
        EXPECT_EQ(r.a.spec.linecount, c.line) << c.spec;
    }
}
