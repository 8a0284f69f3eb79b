#pragma once
// Esubtotals=: target facets and their reference facets. While it is given,
// every element keeps which single element of each other facet it has been
// observed with, and the table is listed near the end of the report.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct LabelsState;
struct ModelArrays;
class SpecLines;

// The handler of Esubtotals=: the entries "target facet, reference facet,
// ..." from the keyword line, or from the lines after it when its first value
// is empty or "*", up to a "*" line or a keyword line (left split in
// `fields`). A target facet outside 1..nfacets refuses with error 54;
// reference facets outside that range are passed over; a value that cannot
// be computed is error 1. Returns 0 or the error number.
std::int16_t esubtotalsread(SpecLines& lines, ModelArrays& m, LabelsState& l);

// Creates the pairing table when the fit statistics begin: 0..elemslots by
// nfacets columns while Esubtotals= is in force, otherwise one cell.
void esubtotalscreate(LabelsState& l, const ModelArrays& m);

// The current observation (`currentelements`): every pair of its elements
// notes the other one's element in its row (also `esubtotalsupdate`).
void esubtotalsadd(LabelsState& l, const ModelArrays& m);

// One report line per element index: " n=" and, per facet, the element index
// it was always observed with (0 none, -1 several) and ","; none without
// Esubtotals=.
std::vector<std::string> elementlists(const LabelsState& l, const ModelArrays& m);

}  // namespace kelvor
