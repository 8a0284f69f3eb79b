/*
 * Checks the text that describes a model instance: its terms and scale, then the labels of the
 * elements it names.
 */
#include <gtest/gtest.h>

#include "analysis/run/modelcodes.h"
#include "analysis/spec/arrays.h"

using namespace kelvor;

TEST(ModelCodes, TermsScaleAndTheLabelsOfNamedElements) {
    ModelArrays m;
    m.activepositions = 2;
    m.scalefield = 3;
    m.activefacet = {0, 1, 2};
    m.facetlabel = {"", "Persons", "Items"};
    m.facetlow = {0, 1, 3};
    m.facethigh = {0, 2, 5};
    // Items occupies slots 3 to 5, so element 3 is slot 5, "Hard". The "#" of instance 1 resolves
    // through slot 3 to element 1, "Easy".
    m.elemnumber = {0, 1, 2, 1, 2, 3};
    m.elemlabel = {"", "P1", "P2", "Easy", "", "Hard"};
    // Model 0: "?", "#", "R3"; model 1: "?", "3", "R3"; model 2: "?", "2", "D".
    m.modelfields = {{"", "", ""}, {"?", "?", "?"}, {"#", "3", "2"}, {"R3", "R3", "D"}};
    m.instancemodel = {0, 0, 1, 2};
    m.instanceterms = {0, 0, 0, 0, 3, 0, 0, 0, 0, 0};  // entry 1 x 2 + 2: slot 3
    EXPECT_EQ(modelcodes(m, 1), "?,1,R3  ; Items: Easy");
    EXPECT_EQ(modelcodes(m, 2), "?,3,R3  ; Items: Hard");
    EXPECT_EQ(modelcodes(m, 3), "?,2,D");  // element 2 has no label
}
