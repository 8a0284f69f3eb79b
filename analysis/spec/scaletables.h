#pragma once
// The per-scale and per-category tables, sized once every rating scale and
// its top category are known, just before the estimation.
#include <vector>

namespace kelvor {

struct ModelArrays;
struct ModelTables;
class MessageSink;

// Sizes the per-scale tables and the per-scale-and-category tables, notes for
// every scale a statement that defines it and an instance that uses it, sizes
// the probability vector and, when a Poisson scale exists, fills `logfactorial`.
// Tables that do not fit in memory are an internal failure, told to `lines`.
void scaletables(ModelArrays& r, ModelTables& t, MessageSink& lines);

// The statement of each scale's lowest-numbered instance (scalemodel), and the
// category bounds: maxcatcode, the highest top category of any scale (at least
// 1); maxcategory, the highest top category of an observed rating scale (at
// least 1), or maxcatcode when a binomial or Poisson scale is met.
void scalerange(ModelArrays& r);

// ln(k!) for k = 0..305, summed in single precision.
std::vector<float> logfactorials();

}  // namespace kelvor
