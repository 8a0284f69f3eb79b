#pragma once
// Facet means and the subset bookkeeping of anchored elements.

namespace kelvor {

struct ModelArrays;

// facetmeanmeasure of every shown facet: the mean measure of its anchored
// and estimated elements (0 when it has none).
void facetmeans(ModelArrays& m);

// Anchored elements need no connection through the data, unless they share
// a group-anchored group with other anchored elements: an anchored element
// without a group, and one alone in its group, leave the subset bookkeeping.
void singletongroups(ModelArrays& m);

}  // namespace kelvor
