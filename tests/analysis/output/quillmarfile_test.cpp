// The Quillmar control and data file: codes, cell rules, anchors and layout.
#include "analysis/output/quillmarfile.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace kelvor;
using Lines = std::vector<std::string>;

namespace {

// Makes a facet of span elements numbered from 1 again, whatever first is. Labels take the first
// letter of the facet's label, so "Persons" gives P1, P2, P3, with measures 0, 0.5 and 1.
// Observations name elements by the running number that starts at first.
QuillmarFacet facet(std::int16_t f, std::int32_t first, std::int32_t span, std::int32_t position,
                    const std::string& label) {
    QuillmarFacet q;
    q.facet = f;
    q.first = first;
    q.span = span;
    q.numberwidth = 1;
    q.labelwidth = 2;
    q.position = position;
    q.label = label;
    for (std::int32_t i = 0; i < span; ++i) {
        q.numbers.push_back(i + 1);
        q.labels.push_back(label.substr(0, 1) + std::to_string(i + 1));
        q.measures.push_back(0.5f * static_cast<float>(i));
    }
    return q;
}

// Observations (row element, column element, datum) with elements at positions 1 and 2.
QuillmarSource source(const std::vector<std::array<std::int32_t, 3>>& obs) {
    // The list is captured by copy because the returned function can outlive the argument obs
    // refers to. The leading 0 fills index 0, so that an element's index equals its facet's
    // position.
    return [obs](const std::function<void(const QuillmarObservation&)>& visit) {
        for (const auto& o : obs) visit(QuillmarObservation{{0, o[0], o[1]}, o[2]});
        return true;
    };
}

// Matches whole lines, so spacing and the trailing note count too.
bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Persons are elements 1 to 3 and items 4 and 5, so the observation {2, 5, 3} is datum 3 of person
// 2 on item 2.
QuillmarInput threebytwo() {
    QuillmarInput in;
    in.title = "Essays";
    in.rows = {facet(1, 1, 3, 1, "Persons")};
    in.columns = {facet(2, 4, 2, 2, "Items")};
    in.orderedscalecount = 1;
    return in;
}

}  // namespace

TEST(QuillmarFile, ThreeByTwoCells) {
    const Lines lines =
        quillmarlines(threebytwo(), "YF", source({{1, 4, 0}, {1, 5, 1}, {2, 4, 2}, {2, 5, 3}, {3, 4, 4}, {3, 5, 4}}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Title = Essays");
    EXPECT_EQ(lines[1], "item = Items  ; column identification");
    EXPECT_EQ(lines[2], "person = Persons  ; row identification");
    EXPECT_EQ(lines[3], "xwide = 1  ; width of datapoint");
    EXPECT_EQ(lines[4], "codes = \"01234\"  ; valid data codes");
    EXPECT_EQ(lines[5], "ni = 2  ; number of data columns");
    EXPECT_EQ(lines[6], "item1 = 1  ; starting column of data");
    // Data take columns 1 and 2 and a blank takes 3, so labels start at 4. Their length is 4 as
    // well: a one-digit number, a blank and a two-character label, as in "1 P1".
    EXPECT_EQ(lines[7], "name1 = 4  ; start of row labels");
    EXPECT_EQ(lines[8], "@pf1=$S1W4 ; 1 Persons");
    EXPECT_EQ(lines[9], "namelen = 4 ; row label length");
    EXPECT_TRUE(has(lines, "@if2=$S1W4 ; 2 Items"));
    EXPECT_TRUE(has(lines, "1 I1  ; item-column labels"));
    EXPECT_TRUE(has(lines, "2 I2"));
    EXPECT_TRUE(has(lines, "01 1 P1  ; row data + label"));
    EXPECT_TRUE(has(lines, "23 2 P2"));
    EXPECT_EQ(lines.back(), "44 3 P3");
}

TEST(QuillmarFile, CellRules) {
    // Person 1 meets item 1 twice, with 2 and then 3, and item 2 once, with 1. The first cell is
    // therefore 2, 3 or 2 + 3 = 5 by rule, while the second stays 1. The order of the list matters
    // for first and last.
    const auto obs = source({{1, 4, 2}, {1, 4, 3}, {1, 5, 1}});
    struct Case {
        std::string options, note, row;
    } cases[] = {
        {"YF", "; first data point in cell used", "21 1 P1  ; row data + label"},
        {"YL", "; last data point in cell used", "31 1 P1  ; row data + label"},
        {"YT", "; sum of data points in cell used", "51 1 P1  ; row data + label"},
    };
    for (const Case& c : cases) {
        const Lines lines = quillmarlines(threebytwo(), c.options, obs);
        EXPECT_TRUE(has(lines, c.note)) << c.options;
        EXPECT_TRUE(has(lines, c.row)) << c.options;
    }
    // With N as the second letter no data rows follow the column labels.
    const Lines none = quillmarlines(threebytwo(), "YN", obs);
    EXPECT_EQ(none.back(), "END LABELS");
    EXPECT_FALSE(has(none, "; first data point in cell used"));
}

TEST(QuillmarFile, MissingElementsNegativeDataAndUserScale) {
    QuillmarInput in = threebytwo();
    in.umean = -1.5f;
    in.uscale = 2;
    // Row 2 only with a negative datum: written with "." cells; row 3 missing.
    const Lines lines = quillmarlines(in, "YRC", source({{1, 4, 1}, {2, 5, -1}, {0, 4, 3}, {3, 0, 3}}));
    EXPECT_TRUE(has(lines, "umean =-1.5  ; user mean measure"));
    EXPECT_TRUE(has(lines, "uscale = 2  ; user logit scaling conversion"));
    // Person 1 has no datum on item 2, hence the dot. Person 3 comes only with column element 0,
    // so that datum makes no row.
    EXPECT_TRUE(has(lines, "1. 1 P1  ; row data + label"));
    EXPECT_TRUE(has(lines, ".. 2 P2"));
    EXPECT_FALSE(has(lines, ".. 3 P3"));
    // Item anchors subtract nothing for a non-positive facet: 2 x 0 - 1.5;
    // person anchors subtract.
    EXPECT_TRUE(has(lines, "1 -1.50 ; 1 I1"));
    // Item 2 has measure 0.5: 2 x 0.5 - 1.5 = -0.50. Either form of the leading zero is accepted.
    EXPECT_TRUE(has(lines, "2 -.50 ; 2 I2") || has(lines, "2 -0.50 ; 2 I2"));
    // Person 1 has measure 0, so subtracting the mean of -1.5 turns its sign: 2 x 0 + 1.5.
    EXPECT_TRUE(has(lines, "1 1.50 ; 1 P1"));
}

// The only datum has row element 0, so the result has no lines at all, not even the title.
TEST(QuillmarFile, NoRowOrColumnWritesNothing) {
    EXPECT_TRUE(quillmarlines(threebytwo(), "YF", source({{0, 4, 1}})).empty());
}

// Two row facets of 100000 elements make 10^10 possible rows, more than 32 bits can number, and
// the columns make another 10^8. Only two of each are observed, and ni counts just those. The
// codes still run through the whole range from 2 to 7.
TEST(QuillmarFile, LargeProductsUseTheMap) {
    QuillmarInput in;
    in.rows = {facet(1, 1, 100000, 1, "Persons"), facet(3, 100001, 100000, 3, "Raters")};
    in.columns = {facet(2, 200001, 100000, 2, "Items"), facet(4, 300001, 1000, 4, "Tasks")};
    const QuillmarSource s = [](const std::function<void(const QuillmarObservation&)>& visit) {
        visit(QuillmarObservation{{0, 100000, 299999, 200000, 301000}, 7});
        visit(QuillmarObservation{{0, 1, 200001, 100001, 300001}, 2});
        return true;
    };
    // Starts as true so that the check below shows the call clearing it.
    bool nomemory = true;
    const Lines lines = quillmarlines(in, "YF", s, &nomemory);
    EXPECT_FALSE(nomemory);
    EXPECT_TRUE(has(lines, "codes = \"234567\"  ; valid data codes"));
    EXPECT_TRUE(has(lines, "ni = 2  ; number of data columns"));
}

TEST(QuillmarFile, StructureAnchorsAroundUnobservedCategories) {
    // Categories 2 and 3 carry the mark -3. The first of them gets 40, the next 0, and the
    // category after them gives the 40 back: 1.25 - 40 = -38.75. The total thus stays -1.5 + 1.25
    // = -0.25, and the values 0.2 and 0.3 of the marked categories are not used.
    const auto a = structureanchors({0, 1, 2, 3, 4}, {0, -1.5f, 0.2f, 0.3f, 1.25f}, {0, 0, -3, -3, 0}, 4);
    ASSERT_EQ(a.size(), 5u);
    EXPECT_FLOAT_EQ(a[0].second, 0);
    EXPECT_FLOAT_EQ(a[1].second, -1.5f);
    EXPECT_FLOAT_EQ(a[2].second, 40);
    EXPECT_FLOAT_EQ(a[3].second, 0);
    EXPECT_FLOAT_EQ(a[4].second, 1.25f - 40);
}
