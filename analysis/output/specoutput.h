#pragma once
// What the writers of files in specification form (the anchor file, the
// subset group-anchor file, the simulated data file and the listings) keep
// or are handed by other steps of the run.
#include <cstdint>
#include <string>

#include "analysis/core/specoutputstate.h"

namespace kelvor {

struct Analysis;

// Refuses (error 37, the path in `outputline`) an output file `n` that is the
// same file as the specification, an included file or a data file; false then.
bool outputfileusable(Analysis& a, int n);

}  // namespace kelvor
