#pragma once
// The routines that size the model tables at their fixed moments of a run.
#include "analysis/core/modeltablesstate.h"

namespace kelvor {

struct Analysis;

// Fixes the data positions when there is no Entered-in-data=: data position i
// holds facet i as entered position i.
void facetorder(Analysis& a);
// Sizes the statement tables for statements 0..nmodels, clearing them; every
// statement's rating-scale instance is "none yet" (-2).
void modeltables(Analysis& a);
// Enlarges the instance tables, in steps of 100 instances and keeping their
// contents, once ninstances has outgrown them.
void growmodels(Analysis& a);

}  // namespace kelvor
