#pragma once
// The routines that size the model tables at their fixed moments of a run.
// A table that cannot be sized is an internal failure, told to `lines`.
#include "analysis/state/modeltablesstate.h"

namespace kelvor {

struct ModelArrays;
class MessageSink;

// Fixes the data positions when there is no Entered-in-data=: data position i
// holds facet i as entered position i.
void facetorder(ModelArrays& r, ModelTables& m, MessageSink& lines);
// Sizes the statement tables for statements 0..nmodels, clearing them; every
// statement's rating-scale instance is "none yet" (-2).
void modeltables(ModelArrays& r, ModelTables& m, MessageSink& lines);
// Enlarges the instance tables, in steps of 100 instances and keeping their
// contents, once ninstances has outgrown them.
void growmodels(ModelArrays& r, MessageSink& lines);

}  // namespace kelvor
