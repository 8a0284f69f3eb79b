#pragma once
// Files by number (report, input, specification-form outputs, work files).

namespace kelvor {

struct Analysis;

// Closes every open numbered file and work file; failures are ignored.
void closeallfiles(Analysis& a);

}  // namespace kelvor
