#pragma once
// Room for the rating-scale instances and scales before the data are read.

namespace kelvor {

struct ModelArrays;
class MessageSink;

// Finds the most instances the statements can need (one per statement, or one
// per element of a facet at a "#" term) and makes the instance tables, the
// per-scale top categories and the per-scale counts (categories 0..5 at least)
// that large, afresh, when they are smaller. Tables that do not fit in memory
// are an internal failure, told to `lines`.
void modelsizes(ModelArrays& r, MessageSink& lines);

}  // namespace kelvor
