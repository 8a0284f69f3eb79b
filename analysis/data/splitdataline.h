#pragma once
// The data-line splitter: commas, blanks, tabs, the alternative separator and
// "=" separate fields; quoted labels stay together; a leading replication
// field gives the line its weight; Dvalues= values are put in at their
// positions.
#include <cstdint>
#include <string>

namespace kelvor {

struct Analysis;

// The largest weight a replication field may give: the largest whole number
// that a single holds exactly.
inline constexpr double kLargestWeight = 16777216.0;

// Splits `listline` into `fields` (0 the replication field or empty, then the
// line's fields and the Dvalues= values) and `splitlast`; sets `curweight`,
// and `weightinvalid` for a weight that is not a usable number. Leaves
// `errornumber` 67 for more than 32,000 fields.
void splitdataline(Analysis& a);

// The weight a replication field's number text gives: digits with at most one
// decimal point, read whole. False when the text stops early.
bool replicationweight(const std::string& text, double& weight);

}  // namespace kelvor
