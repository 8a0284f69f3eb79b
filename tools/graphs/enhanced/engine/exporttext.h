#pragma once
// The point table as the copies read it: the data text of "Copy Data to
// Clipboard" (and plotdump's DATA), with the graph programs' shared number
// text.
#include <string>

#include "tools/graphs/exports/exporttext.h"

namespace kelvor::plotmill64 {

struct ChartTables;
class PointTable;

using graphs::generalnumber;

// The point table as a grid: columns 1..C, points 1..R, a cell holding the
// no-value marker without a value.
class PointTableGrid : public graphs::PointGrid {
public:
    explicit PointTableGrid(const PointTable& table) : table_(table) {}
    std::int64_t columns() const override;
    std::int64_t rows() const override;
    bool cell(std::int64_t column, std::int64_t row, double& value) const override;

private:
    const PointTable& table_;
};

// The point table under a heading "Measure", name per layer (its number when
// the name is blank), one line per row, cells without a value empty; every
// line ends CR LF.
std::string datatext(const ChartTables& chart);

}  // namespace kelvor::plotmill64
