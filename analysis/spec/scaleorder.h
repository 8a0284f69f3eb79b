#pragma once
// The order in which the rating-scale tables, graphs and output files list
// the rating scales that have observations.
#include <cstdint>

namespace kelvor {

struct ModelArrays;
class ProgressControl;

// Compares two scales for the listing: by the absolute numbers of their
// statements' terms position by position (the scale code at position 0; a "#"
// term stands for the element number of the scale's instance there), then by
// their definitions, then by their scale codes. 1 when A comes after B, else
// -1 (also for two scales equal in all of these).
int scalecompare(const ModelArrays& r, std::int32_t scaleA, std::int32_t scaleB);

// Lists in scaleorderlist(1..scaleinuse) every scale with a top category above
// 0 and some observed category, in the order of `scalecompare` (a gapped
// insertion sort). A stop, an error or fast-forward ends the sort early.
void scaleorder(ModelArrays& r, std::int32_t& scaleinuse, ProgressControl& control);

}  // namespace kelvor
