/*
 * Checks two passes over the element arrays. One averages the measures of a facet's active,
 * non-extreme elements; the other clears the subset flag of anchored elements that have no
 * anchored partner in a group. Both work on the small state from twofacets(), in which each test
 * replaces the statuses it needs.
 */
#include "analysis/run/facetmeans.h"

#include <gtest/gtest.h>

#include "analysis/state/arrays.h"

using namespace kelvor;

namespace {
// Facet 1: slots 1-3; facet 2: slots 4-8.
ModelArrays twofacets() {
    ModelArrays m;
    m.nfacets = 2;
    m.elemslots = 8;
    m.facetlow = {0, 1, 4};
    m.facethigh = {0, 3, 8};
    m.labelwidth = {0, 1, 1};
    m.facetmaxgroup = {0, 0, 2};
    // The 9s are old means, so a facet that is not written would show.
    m.facetmeanmeasure = {0, 9, 9};
    m.elemstatus.assign(9, -1);
    m.elemmeasure.assign(9, 0);
    m.elemgroup.assign(9, 0);
    m.elemsubsetflag.assign(9, -1);
    return m;
}
}  // namespace

TEST(FacetMeans, MeanOfTheAnchoredAndEstimatedElements) {
    ModelArrays m = twofacets();
    m.elemstatus = {0, 0, 0, 0, 1, -1, -3, -4, -1};
    // The 9s belong to statuses -3 and -4 and must stay out of the mean.
    m.elemmeasure = {0, 5, 5, 5, 1, 2, 9, 9, 3};
    facetmeans(m);
    EXPECT_EQ(m.facetmeanmeasure[1], 0.0f);        // every element inactive
    EXPECT_FLOAT_EQ(m.facetmeanmeasure[2], 2.0f);  // (1 + 2 + 3) / 3
    m.labelwidth[2] = 0;                           // a facet not shown
    facetmeans(m);
    EXPECT_EQ(m.facetmeanmeasure[2], 0.0f);
}

TEST(SingletonGroups, AnchoredElementsWithoutAPartnerLeaveTheSubsetCheck) {
    ModelArrays m = twofacets();
    // Slot 7 shares group 2 but is estimated, so it is no partner for slot 6.
    m.elemstatus = {0, 1, -1, -1, 1, 1, 1, -1, -1};
    m.elemgroup = {0, 0, 0, 0, 1, 1, 2, 2, 0};
    singletongroups(m);
    EXPECT_EQ(m.elemsubsetflag[1], 0);   // anchored, no group
    EXPECT_EQ(m.elemsubsetflag[2], -1);  // estimated
    EXPECT_EQ(m.elemsubsetflag[4], -1);  // two anchored elements in group 1
    EXPECT_EQ(m.elemsubsetflag[5], -1);
    EXPECT_EQ(m.elemsubsetflag[6], 0);  // the only anchored element of group 2
    EXPECT_EQ(m.elemsubsetflag[7], -1);
}
