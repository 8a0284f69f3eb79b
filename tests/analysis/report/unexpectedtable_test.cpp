/*
 * Checks the table of unexpected responses from its sort setting to its printed lines. usortgroup
 * is tested alone first: it takes one group at a time off the front of the sort text and turns it
 * into a code string. The table tests then fill the list through the fixture, let
 * unexpectedresponses write one sub-table for each group, and compare the recorded lines. Settings
 * such as usort and t4max must be in place before the table is written.
 */
#include "analysis/report/unexpectedtable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/report/unexpected.h"
#include "tests/analysis/core/table7fixture.h"

using namespace kelvor;
using namespace kelvor::test;

namespace {

// The text is given without its outer parentheses, which the test adds. groups and codes hold one
// entry for each call of usortgroup, in order.
struct GroupCase {
    std::string text;
    std::int32_t positions;
    std::vector<std::string> groups;
    std::vector<std::string> codes;
};

class UsortGroupTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(UsortGroupTest, GroupsAndCodes) {
    const GroupCase& c = GetParam();
    std::string text = "(" + c.text + ")";
    std::vector<std::string> groups, codes;
    // Each call shortens the text by the group it returns, and the loop ends when nothing is left.
    // The bound of 10 keeps a text that does not shrink from looping forever. An empty setting
    // arrives as "()" and still yields one empty group.
    while (!text.empty() && groups.size() < 10) {
        std::string code, group;
        usortgroup(text, code, group, c.positions);
        groups.push_back(group);
        codes.push_back(code);
    }
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(codes, c.codes);
}

// Each sort key fills three characters, padded with dots, and the positions not named follow in
// ascending order to break ties: "3,u" with 3 positions gives 3, u, 1, 2. An empty group gets no
// keys at all. In "-2,cat,Y,e" the sign is dropped, "cat" counts by its first letter and Y becomes
// R.
INSTANTIATE_TEST_SUITE_P(
    Usort, UsortGroupTest,
    ::testing::Values(GroupCase{"u", 3, {"u"}, {"u..1..2..3.."}},
                      GroupCase{"(Z),(3,u)", 3, {"Z", "3,u"}, {"Z..1..2..3..", "3..u..1..2.."}},
                      GroupCase{"", 3, {""}, {""}}, GroupCase{"()", 3, {""}, {""}},
                      GroupCase{"u,U,s", 2, {"u,U,s"}, {"u..z..1..2.."}},  // u and U: the first acts
                      GroupCase{"9,x,q", 2, {"9,x,q"}, {"x..1..2.."}},     // beyond the positions; no letter
                      GroupCase{"-2,cat,Y,e", 3, {"-2,cat,Y,e"}, {"2..c..R..e..1..3.."}},
                      GroupCase{"12", 12, {"12"}, {"12.1..2..3..4..5..6..7..8..9..10.11."}}));

// Two facets, examinees (Ann, Ben) and raters (Bob); the list filled directly.
struct Table4Fixture : Table7Fixture {
    Table4Fixture() {
        build({"Ex", "Rater"}, {{1, 1, "Ann", 1, 0.0f, {}}, {1, 2, "Ben", 1, 0.0f, {}}, {2, 1, "Bob", 1, 0.0f, {}}});
        ModelArrays& m = a.arrays;
        m.datafacets = 2;
        // The position arrays are written right after this call, so it has to come first, with
        // datafacets already set.
        sizeentered(m);
        m.positionfacet[1] = m.activefacet[1] = 1;
        m.positionfacet[2] = m.activefacet[2] = 2;
        m.activepositions = 2;
        a.settings.unexpected = 3;
        a.settings.t4max = 100;
        a.settings.usort = "u";
        // Set equal to the settings above, since no estimation run fills the list here.
        a.unexpectedlist.lastunexpected = 3;
        a.unexpectedlist.lastt4max = 100;
    }
    void offer(std::int32_t examinee, std::int16_t value, float expected, float stres, std::int32_t sequence) {
        // Elements are numbered through all facets: Ann is 1, Ben 2 and Bob 3, although Bob prints
        // as number 1 of his own facet.
        const std::int32_t elements[] = {0, examinee, 3};
        UnexpectedEntry e;
        e.datum = value;
        e.value = value;
        e.expected = expected;
        e.residual = stres;
        e.observation = sequence;
        e.elements = elements;
        e.positions = 2;
        unexpectedinsert(a.unexpectedlist, e, a.settings.t4max);
    }
    std::vector<std::string> table() {
        unexpectedresponses(a);
        return lines();
    }
    // Rows with the one-digit categories used here start with two spaces after the bar; the
    // headings and the empty-list message have one, so they are left out.
    static std::vector<std::string> datalines(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind("|  ", 0) == 0) out.push_back(l);
        return out;
    }
};

const std::string kHead = "| Cat  Score  Exp.  Resd StRes| N Ex  N Rat        | Sequence";
// Ben's category 1 against 3.96 expected leaves -2.96, printed as -3.0; his standardized residual
// of -3.04 prints as -3.0 too.
const std::string kBen = "|  1     1     4.0  -3.0 -3.0 | 2 Ben 1 Bob        | 7";
const std::string kAnn = "|  5     5     2.0   3.0  3.0 | 1 Ann 1 Bob        | 12";

// The list itself ranks Ben first, as 3.04 is larger than 3.01, so finding Ann first shows that
// the table sorts again on the rounded values.
TEST(Table4, DefaultSortComparesTheResidualAsPrinted) {
    Table4Fixture f;
    f.offer(2, 1, 3.96f, -3.04f, 7);  // the larger residual, but both print 3.0
    f.offer(1, 5, 2.0f, 3.01f, 12);
    const std::vector<std::string> lines = f.table();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Table 4.1 Unexpected Responses (2 residuals sorted by u)."),
              lines.end());
    // Equal as printed: element 1 of the first position comes first.
    EXPECT_EQ(Table4Fixture::datalines(lines), (std::vector<std::string>{kAnn, kBen}));
    // The headings open and close the table.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kHead), 2);
    // The next line reads the last but one entry, so a shorter table must stop the test here.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], kHead);
    EXPECT_EQ(lines.back().substr(0, 2), "+-");
}

TEST(Table4, TwoGroupsGiveTwoSubTables) {
    Table4Fixture f;
    f.a.settings.usort = "(Z),(3,u)";
    f.offer(2, 1, 3.96f, -3.04f, 7);
    f.offer(1, 5, 2.0f, 3.01f, 12);
    const std::vector<std::string> lines = f.table();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Table 4.1 Unexpected Responses (2 residuals sorted by Z)."),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Table 4.2 Unexpected Responses (2 residuals sorted by 3,u)."),
              lines.end());
    // Z puts Ben's -3.04 before Ann's 3.01. The model has two positions, so the 3 in "3,u" names
    // none of them; u then ties at 3.0 and Ann's lower element number decides. The heading still
    // shows the group as typed.
    EXPECT_EQ(Table4Fixture::datalines(lines), (std::vector<std::string>{kBen, kAnn, kAnn, kBen}));
}

// Both standardized residuals are 3.5 and Ann is offered first, so Ben can lead only through the
// unrounded residual, sorted upwards.
TEST(Table4, ResidualSortsAtFullPrecision) {
    Table4Fixture f;
    f.a.settings.usort = "R";
    f.offer(1, 5, 2.02f, 3.5f, 1);  // residual 2.98
    f.offer(2, 5, 2.04f, 3.5f, 2);  // residual 2.96: first, though both print 3.0
    const std::vector<std::string> data = Table4Fixture::datalines(f.table());
    ASSERT_EQ(data.size(), 2u);
    EXPECT_NE(data[0].find("2 Ben"), std::string::npos);
    EXPECT_NE(data[1].find("1 Ann"), std::string::npos);
}

TEST(Table4, EmptyOrUnsortedGroupIsDataOrder) {
    for (const std::string usort : {"", "()"}) {
        Table4Fixture f;
        f.a.settings.usort = usort;
        f.offer(1, 5, 2.0f, 3.01f, 12);
        f.offer(2, 1, 3.96f, -3.04f, 7);
        const std::vector<std::string> lines = f.table();
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "Table 4.1 Unexpected Responses (2 residuals sorted by order in data)."),
                  lines.end());
        // Rows follow the order of the offers: Ann leads although her sequence number 12 is above
        // Ben's 7 and her residual is the smaller one.
        EXPECT_EQ(Table4Fixture::datalines(lines), (std::vector<std::string>{kAnn, kBen}));
    }
}

TEST(Table4, AnNAnywhereInUsortGivesNoTable) {
    // The letter counts in either case, and inside one group it also suppresses the tables of the
    // others, as in "(u),(n)".
    for (const std::string usort : {"N", "(u),(n)", "Z,N"}) {
        Table4Fixture f;
        f.a.settings.usort = usort;
        f.offer(1, 5, 2.0f, 3.01f, 12);
        EXPECT_TRUE(f.table().empty()) << usort;
    }
}

TEST(Table4, T4MaxZeroShowsOnlyTheStatusLine) {
    Table4Fixture f;
    f.a.settings.t4max = 0;
    EXPECT_TRUE(f.table().empty());
    EXPECT_TRUE(f.showsPart("Table 4 not output. T4maximum = 0"));
}

TEST(Table4, EmptyListLineClosesAtTheFrame) {
    Table4Fixture f;
    const std::vector<std::string> lines = f.table();
    // The 3 in the message is the limit from settings.unexpected, and the padding brings the
    // closing bar to the width of the frame.
    const std::string empty = "| *** No unexpected observation with StRes >= 3    |";
    auto at = std::find(lines.begin(), lines.end(), empty);
    // Both assertions must hold before the line after the message is read through at + 1.
    ASSERT_NE(at, lines.end());
    ASSERT_NE(at + 1, lines.end());
    EXPECT_EQ((at + 1)->substr(0, 2), "+-");
    EXPECT_EQ(at + 2, lines.end());  // no closing headings
    EXPECT_EQ(empty.size(), (at + 1)->size());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Table 4.1 Unexpected Responses (0 residuals sorted by u)."),
              lines.end());
}

TEST(Table4, LargeT4MaxHoldsOnlyTheEntriesKept) {
    Table4Fixture f;
    f.a.settings.t4max = 2000000000;
    // The limit is raised before the offer because the list fixes its capacity at the first
    // insert.
    f.a.unexpectedlist.lastt4max = f.a.settings.t4max;
    f.offer(1, 5, 2.0f, 3.01f, 12);
    // One entry needs two places, the unused index 0 and slot 1.
    EXPECT_LE(f.a.unexpectedlist.unexpectedresidual.size(), 2u);
    EXPECT_EQ(Table4Fixture::datalines(f.table()).size(), 1u);
}

}  // namespace
