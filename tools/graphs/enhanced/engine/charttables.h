#pragma once
// The chart about to be drawn: the point table, one layer record per curve
// and the titles. The assembly and the curve builders fill them, the drawing,
// the exports and the customising dialog read them. Layer k owns columns
// 2k - 1 (x) and 2k (y); row j is the j-th point of every layer; a cell
// without a point holds the no-value marker.
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvor::plotmill64 {

struct DisplayState;

// A missing point: the curve breaks there and no marker is drawn.
inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
inline bool novalue(double v) { return std::isnan(v); }

// Codes of a layer's line style and kind.
inline constexpr std::int64_t kDashed = 1, kSolid = 2;
inline constexpr std::int64_t kModelCurve = 0, kEmpiricalPoints = 1, kReferenceLine = 3;
inline constexpr std::size_t kLayerNameBytes = 80;

struct LayerRecord {
    std::int64_t mbscolorcode = 0;  // index into the colour table
    std::int64_t mbslinewidth = 0;  // pixels
    std::int64_t mbslinestyle = 0;  // kDashed, else solid
    std::string mbscurvenames;      // legend entry and export heading, at most 80 bytes
    std::int64_t mbspointsize = 0;  // 0 a curve; else an empirical layer with markers of this size
    std::int64_t mbscurvekind = 0;  // kModelCurve, kEmpiricalPoints or kReferenceLine
    bool mbsdisplay = false;        // drawn
};

// A layer name as stored: its first 80 bytes, never a broken UTF-8 character.
std::string layername(std::string_view name);

// A layer's legend name (as layername stores it), colour number, line width
// and style, and point size.
void style(LayerRecord& layer, std::string_view name, std::int64_t colour, std::int64_t width, std::int64_t linestyle,
           std::int64_t pointsize);

// `dataXY`: cells (column, row), both from 0; row 0 and column 0 carry no
// points. Held column by column, so a layer's x and y values are two spans.
class PointTable {
public:
    // Upper bounds; -1 when empty.
    std::int64_t columns() const { return columns_; }
    std::int64_t rows() const { return rows_; }
    // Empties the table and gives it the bounds: cells with both indexes from
    // 1 hold the no-value marker, the others 0.
    void redim(std::int64_t columns, std::int64_t rows);
    // The cell; outside the table the no-value marker.
    double operator()(std::int64_t column, std::int64_t row) const;
    // Writes a cell of the table, row 0 and column 0 included; outside it
    // nothing is written.
    void put(std::int64_t column, std::int64_t row, double value);
    // Column c's cells, rows 0..rows(); empty outside the table.
    std::span<const double> column(std::int64_t c) const;

private:
    std::int64_t columns_ = -1, rows_ = -1;
    std::vector<double> cells_;
};

struct ChartTables {
    PointTable dataXY;
    std::int64_t xyplotcolumncount = 0;   // 2 x the layers; the table's next column bound
    std::int64_t xyplotrowcount = 0;      // the most points of any layer; the next row bound
    std::int64_t layerend = 0;            // layers in use
    std::vector<LayerRecord> mbsline{1};  // entries 0..layerend; 0 is no layer

    // Columns of the empirical and the confidence-band layers; empty: 0, -1.
    std::int64_t emplowcolumn = 0, emphighcolumn = -1;
    std::int64_t blowcolumn = 0, bhighcolumn = -1;
    std::int64_t exlow = 0;  // x column of the first model layer, 0 without
    double zonevalue = 0;    // y of the reference line being drawn

    std::string mbstitle, mbsxtitle, mbsytitle;
    bool MBSLegendVisible = false;

    // Layer k (an entry of mbsline; k 0 when out of range).
    LayerRecord& layer(std::int64_t k);
    // mbsline holds entries 0..bound; entries kept, new ones blank.
    void sizelayers(std::int64_t bound);
    // The table sized to (xyplotcolumncount, xyplotrowcount), all no-value.
    void redimdataxy() { dataXY.redim(xyplotcolumncount, xyplotrowcount); }
    // Every point enters here: the value, or the no-value marker when
    // `missing` is not 0 or the value is not finite, into (column, row) when
    // both lie from 1 to the table's bounds; elsewhere nothing.
    void chartsetdataXY(std::int64_t row, std::int64_t column, double value, std::int64_t missing);
    // What the drawing takes from the table: layerend from its columns, and
    // a layer record for each.
    void layersfromtable();
};

// The colour table's entries 0-13 as RGB; 14-20 are black.
void fillcolortable(DisplayState& s);
// The next colour of the cycle 1..10 into `colorcode`.
std::int64_t nextcolor(DisplayState& s);

}  // namespace kelvor::plotmill64
