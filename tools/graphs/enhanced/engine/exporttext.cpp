#include "tools/graphs/enhanced/engine/exporttext.h"

#include "tools/graphs/enhanced/engine/charttables.h"

namespace kelvor::plotmill64 {

std::int64_t PointTableGrid::columns() const { return table_.columns(); }
std::int64_t PointTableGrid::rows() const { return table_.rows(); }

bool PointTableGrid::cell(std::int64_t column, std::int64_t row, double& value) const {
    value = table_(column, row);
    return !novalue(value);
}

std::string datatext(const ChartTables& chart) {
    // Layer k is entry k of the layer list; entry 0 is none.
    std::vector<std::string> names;
    for (std::size_t k = 1; k < chart.mbsline.size(); ++k) names.push_back(chart.mbsline[k].mbscurvenames);
    return graphs::datatext(PointTableGrid(chart.dataXY), names);
}

}  // namespace kelvor::plotmill64
