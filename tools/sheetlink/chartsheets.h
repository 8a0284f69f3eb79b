#pragma once
// Chart-sheet names and axis ranges for the chart builders.
#include <string>

namespace kelvor::sheetlink {

struct SheetlinkState;

// Cleans a proposed chart-sheet name in place (":\/?*[]" become ".") and
// names the chart sheet `state.chart` with its first two words, at most 31
// characters. A name that is empty, taken or refused leaves the sheet's name
// ("Chart<n>") as it was.
void namechartsheet(SheetlinkState& state, std::string& name);

// Widens an axis range outward to multiples of a power of ten chosen from
// its width, in single precision (the chart builders' `axisscale`); ends
// that meet move one such step apart. Values that are not finite are left
// as they are.
void axisround(float& top, float& bottom);

}  // namespace kelvor::sheetlink
