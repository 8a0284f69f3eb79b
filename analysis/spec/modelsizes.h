#pragma once
// Room for the rating-scale instances and scales before the data are read.

namespace kelvor {

struct Analysis;

// Finds the most instances the statements can need (one per statement, or one
// per element of a facet at a "#" term) and makes the instance tables, the
// per-scale top categories and the per-scale counts (categories 0..5 at least)
// that large, afresh, when they are smaller.
void modelsizes(Analysis& a);

}  // namespace kelvor
