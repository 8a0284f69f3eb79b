#pragma once
// The texts the graph exports write: the general number text and the point
// table as tab-separated data text.
#include <string>

namespace kelvor::plotmill64 {

struct ChartTables;

// A number as the exports write it, "." as the point, no grouping: 0 as "0";
// from 0.00001 below 1 seven decimals, from 1 to 1,000,000 seven digits in
// all, trailing zeros and a bare point dropped; otherwise one digit, six
// decimals, "e", the exponent's sign and digits (1.234567e+6).
std::string generalnumber(double value);

// The point table under a heading "Measure", name per layer (its number when
// the name is blank), one line per row, cells without a value empty; every
// line ends CR LF.
std::string datatext(const ChartTables& chart);

}  // namespace kelvor::plotmill64
