#include "analysis/spec/modelcodes.h"

#include <gtest/gtest.h>

#include "analysis/spec/modeltables.h"
#include "analysis/state/arrays.h"
#include "tests/analysis/spec/keptlines.h"

using namespace kelvor;

namespace {

// Three facets: Persons (element 3 "Ann"), Items (7 "Item seven", 12 "12"),
// Raters (0 "Nobody"); element indexes 1..4 in that order.
class ModelCodes : public ::testing::Test {
protected:
    void SetUp() override {
        r.nfacets = 3;
        sizefacets(r);
        facetorder(r, models, lines);
        r.facetlabel = {"", "Persons", "Items", "Raters"};
        r.facetlow = {0, 1, 2, 4};
        r.facethigh = {0, 1, 3, 4};
        r.elemnumber = {0, 3, 7, 12, 0};
        r.elemlabel = {"", "Ann", "Item seven", "12", "Nobody"};
        const std::vector<std::vector<std::string>> statements = {
            {"?", "7", "?", "R4"}, {"?", "?", "?", "D"},   {"#", "12", "99", "R"},
            {"?", "?", "0", "R"},  {"#", "-7", "?", "B3"},
        };
        r.modelfields.assign(r.lastfield + 1, std::vector<std::string>(statements.size()));
        for (std::size_t m = 0; m < statements.size(); ++m)
            for (std::size_t f = 0; f < 4; ++f) r.modelfields[f + 1][m] = statements[m][f];
        // Instance k belongs to statement k; instance 2 stands for Ann at position 1.
        r.instancemodel = {0, 1, 2, 3, 4};
        r.instanceterms.assign(5 * 3 + 4, 0);
        r.instanceterms[2 * 3 + 1] = 1;
    }
    std::string text(std::int32_t model) {
        std::string t = "old";
        modelcodes(r, t, model);
        return t;
    }
    ModelArrays r;
    ModelTables models;
    test::KeptLines lines;
};

}  // namespace

TEST_F(ModelCodes, TermsScaleAndLabelNotes) {
    EXPECT_EQ(text(0), "?,7,?,R4  ; Items: Item seven");
    EXPECT_EQ(text(1), "?,?,?,D");
    // The "#" term shows the instance's element; the label equal to its
    // number and an element number the facet lacks add no note.
    EXPECT_EQ(text(2), "3,12,99,R  ; Persons: Ann");
    EXPECT_EQ(text(3), "?,?,0,R  ; Raters: Nobody");
    // No element at the "#" position: the term stays; "-7" is copied as it is.
    EXPECT_EQ(text(4), "#,-7,?,B3");
}

TEST_F(ModelCodes, NotesFollowThePositionOrder) {
    r.modelfields[2][2] = "7";
    EXPECT_EQ(text(2), "3,7,99,R  ; Persons: Ann  Items: Item seven");
}

TEST_F(ModelCodes, AnUnknownInstanceGivesNoText) {
    EXPECT_EQ(text(9), "");
    EXPECT_EQ(text(-1), "");
}
