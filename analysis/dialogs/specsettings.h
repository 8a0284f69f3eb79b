#pragma once
// The specification-settings file: every current setting as a
// specification line, the Models= block, the rating scales and Labels=.
namespace kelvor {

struct Analysis;

// Writes to file 4 (opened by the caller) or, in screen mode, to the report
// line; closes file 4 at the end unless in screen mode.
void specsettingsout(Analysis& a);

}  // namespace kelvor
