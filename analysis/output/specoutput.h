#pragma once
// What the writers of files in specification form (the anchor file, the
// subset group-anchor file, the simulated data file and the listings) keep
// or are handed by other steps of the run.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/state/specoutputstate.h"

namespace kelvor {

struct Analysis;

// Refuses (error 37, the path in `outputline`) an output file `n` that is the
// same file as the specification, an included file or a data file; false then.
bool outputfileusable(Analysis& a, int n);

// The specification-settings file: every current setting as a specification
// line, the Models= block, the rating scales and Labels=. Writes to file 4
// (opened by the caller) or, in screen mode, to the report; closes file 4 at
// the end unless in screen mode.
void specsettingsout(Analysis& a);

}  // namespace kelvor
