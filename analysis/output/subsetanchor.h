#pragma once
// The subset group-anchor file: Labels= lines that group-anchor the facets
// whose elements fall into disconnected subsets, one group per subset, for
// the user to paste into the specification.
namespace kelvor {

struct Analysis;

// Writes the file to file 4 (opened by the caller) or, in screen mode, to the
// report line; closes file 4 at the end unless in screen mode.
void subsetanchorfile(Analysis& a);

}  // namespace kelvor
