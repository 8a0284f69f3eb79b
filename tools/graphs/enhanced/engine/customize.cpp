/*
 * Carries the layer records into the customize dialog's grid and back. Rows are built from the
 * records as text; on OK each cell is parsed again, written to the layer of its position, and the
 * chart is rendered. The point table's columns, not the number of records, decide how many layers
 * take part.
 */
#include "tools/graphs/enhanced/engine/customize.h"

#include <algorithm>
#include <cmath>

#include "common/numbertext.h"
#include "tools/graphs/enhanced/engine/charttables.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/strings.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"

namespace kelvor::plotmill64 {

namespace {

constexpr std::int64_t kLastColour = 20;

}  // namespace

std::int64_t customizelayers(const ChartTables& chart) { return std::max<std::int64_t>(chart.dataXY.columns() / 2, 0); }

std::vector<CustomizeRow> customizerows(const ChartTables& chart, const DisplayState& s) {
    std::vector<CustomizeRow> rows;
    const std::int64_t layers = customizelayers(chart);
    for (std::int64_t i = 1; i <= layers; ++i) {
        // The table can have more layers than there are records; such a row shows a blank record:
        // not displayed, colour 0, no name.
        const bool held = i < std::int64_t(chart.mbsline.size());
        const LayerRecord blank;
        const LayerRecord& l = held ? chart.mbsline[std::size_t(i)] : blank;
        rows.push_back({std::to_string(i), l.mbsdisplay ? "Yes" : "No", std::to_string(l.mbscolorcode),
                        trimwhite(l.mbscurvenames), previewcolour(s, l.mbscolorcode)});
    }
    return rows;
}

std::int64_t colournumber(const std::string& text) {
    const double value = leadingnumber(text);
    // Far outside the colour table either way; held so the cut cannot overflow.
    return std::int64_t(std::trunc(std::clamp(value, -1.0e9, 1.0e9)));
}

std::uint32_t previewcolour(const DisplayState& s, std::int64_t number) {
    return number >= 0 && number <= kLastColour ? s.colorarray[std::size_t(number)] : 0x000000;
}

bool displayflag(const std::string& text) { return !text.empty() && (text[0] == 'Y' || text[0] == 'y'); }

void docustomize(ChartTables& chart, const CellReader& cell) {
    const std::int64_t layers = customizelayers(chart);
    // Only ever grows the records, as sizing down would drop entries. Without it, layer(i) would
    // send the missing ones to entry 0.
    if (layers >= std::int64_t(chart.mbsline.size())) chart.sizelayers(layers);
    for (std::int64_t i = 1; i <= layers; ++i) {
        LayerRecord& l = chart.layer(i);
        const std::int64_t row = i - 1;
        l.mbsdisplay = displayflag(cell(row, kDisplayColumn));
        const std::int64_t colour = colournumber(cell(row, kColourColumn));
        // "abc" reads as 0 and "25" as 25, so both keep the old colour; "3.9" sets 3. A row
        // missing from the grid also keeps its colour, but is hidden and loses its name.
        if (colour >= 1 && colour <= kLastColour) l.mbscolorcode = colour;
        l.mbscurvenames = layername(cell(row, kLabelColumn));
    }
}

void acceptcustomize(GraphEngine& engine, const CellReader& cell) {
    docustomize(engine.chart, cell);
    engine.window.render();
}

}  // namespace kelvor::plotmill64
