// Delements= codes per facet and the element look-up by label.
#include "analysis/data/delements.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/state/arrays.h"
#include "analysis/state/datastate.h"
#include "tests/analysis/spec/keptlines.h"

using namespace kelvor;

namespace {

// Facet 1: elements 11-13 at slots 1-3; facet 2: elements 21-22 at slots 4-5.
struct Labelled {
    ModelArrays m;
    DataState d;
    test::KeptLines lines;
    std::vector<std::string> notes;
    Labelled() {
        m.nfacets = 2;
        m.facetlow = {0, 1, 4};
        m.facethigh = {0, 3, 5};
        m.nulllabel = {"", "", ""};
        m.elemlabel = {"", "Anne", "Bob: second", "Anna", "Item_A", "Item B"};
        m.elemnumber = {0, 11, 12, 13, 21, 22};
        m.elemstats.resize(6);
        for (ElementStats& s : m.elemstats) s.targetlink = -1;
    }
    void lookup(std::int16_t facet, const std::string& text, std::int32_t& elem, std::int32_t& index) {
        labellookup(m, d, 0, facet, text, elem, index, [this](const std::string& line) { notes.push_back(line); });
    }
};

}  // namespace

TEST(Delements, CodesPerFacetAndAnItemWithNeitherLetter) {
    Labelled l;
    std::string value = "1l, 2NL, X3";
    delementsparse(value, l.m, l.d, l.lines);
    EXPECT_EQ(value, "1L, 2NL, X3");
    EXPECT_EQ(l.m.facetdelements, (std::vector<std::string>{"", "L.", "NL"}));
    EXPECT_EQ(l.lines.shown, std::vector<std::string>{" "});
    EXPECT_EQ(l.lines.warned,
              std::vector<std::string>{"Warning (17)! X3 in \"Delements=1L, 2NL, X3\" ignored, not N or L"});
    EXPECT_TRUE(l.d.delementsdone);

    // An item without a facet number sets every facet not named before it.
    Labelled all;
    std::string mixed = "2L, N";
    delementsparse(mixed, all.m, all.d, all.lines);
    EXPECT_EQ(all.m.facetdelements, (std::vector<std::string>{"N.", "N.", "L."}));
    EXPECT_TRUE(all.lines.warned.empty());
}

TEST(Delements, LabelLookUpExactThenByBeginning) {
    Labelled l;
    std::string value = "L";
    delementsparse(value, l.m, l.d, l.lines);
    struct Case {
        std::int16_t facet;
        std::string text;
        std::int32_t elem, index;
    };
    const Case cases[] = {
        {1, "Anna", 13, 3},     {1, "An", 13, 3},      // "Anna" is the smallest label beginning "An"
        {1, "Bob", 12, 2},                             // the label is cut before its ":" comment
        {1, "\"Anne\"", 11, 1}, {1, "bob", -1, -1},    // labels are matched case for case
        {1, "Zed", -1, -1},     {2, "Item_A", 21, 4},  // "_" reads as "-" on both sides
        {2, "Item B", 22, 5},
    };
    for (const Case& c : cases) {
        std::int32_t elem = 99, index = 99;
        l.lookup(c.facet, c.text, elem, index);
        EXPECT_EQ(elem, c.elem) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
    }
    // Each facet's labels are sorted once, on their first look-up.
    EXPECT_EQ(l.notes, (std::vector<std::string>{" Sorting labels for facet 1 .", " Sorting labels for facet 2 ."}));

    std::int32_t elem = 99, index = 7;
    l.lookup(1, "  ", elem, index);
    EXPECT_EQ(elem, 0);
    EXPECT_EQ(index, 7);
}
