#pragma once
// The chart the engine fills and the window, the copies and the R export
// read: a grid of rows × column pairs (x column, then y) with a null flag per
// cell, a style per curve kept at its x column, the column labels (the x
// column's label is the curve's legend entry), title, two axes, legend and
// footnote. The engine writes cells only through chartsetdataXY.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor::plotmill32 {

// A cell: its value, or no point when `null` is set.
struct ChartCell {
    float value = 0;
    bool null = true;
};

// How one curve is drawn; the window turns it into pens and markers.
struct CurveStyle {
    bool hidden = false;
    bool markers = false;          // point markers shown
    bool line = true;              // the line shown
    std::int32_t markerwidth = 0;  // 30 for a curve drawn with points
    bool dashed = false;
    std::int32_t width = 0;      // 0: the chart's own width
    bool automaticcolor = true;  // a colour from the palette by curve number
    std::uint32_t color = 0;     // 0xRRGGBB when not automatic
    // Empirical points: an "X" with a red inside and an edge of its own
    // colour; otherwise the chart's own marker in the curve's colour.
    bool crossmarker = false;
    std::uint32_t markerfill = 0xFF0000, markeredge = 0x000000;
    // A model category probability: not in the legend while it stays flat on
    // the axis over the whole x range.
    bool probability = false;
};

struct ChartAxis {
    std::string title;
    bool logarithmic = false;  // base 10, range chosen from the values
    bool automatic = false;    // range chosen by the chart
    float minimum = 0, maximum = 1;
    std::int32_t majordivisions = 10, minordivisions = 0;
    bool crossingautomatic = false;
    float crossing = 0;        // where the other axis crosses this one
    bool scalehidden = false;  // no scale drawn: the divisions set none
};

class ChartModel {
public:
    std::int32_t rows() const { return rows_; }
    std::int32_t columns() const { return columns_; }
    // New counts keep the cells and styles that still fit; new cells are null.
    void setrows(std::int32_t rows);
    void setcolumns(std::int32_t columns);
    // A cell 1..rows × 1..columns; outside the grid a null cell.
    ChartCell cell(std::int32_t row, std::int32_t column) const;
    void put(std::int32_t row, std::int32_t column, float value, bool null);
    // The style and label of the curve whose x column is `column`; outside
    // the grid a scratch entry that nothing reads.
    CurveStyle& style(std::int32_t column);
    const CurveStyle& style(std::int32_t column) const;
    std::string& label(std::int32_t column);
    const std::string& label(std::int32_t column) const;

    std::string title;
    ChartAxis x, y;
    bool legendvisible = true;
    bool footnotevisible = false;
    std::string footnote;
    float footnotepoints = 0;
    std::uint32_t footnotecolor = 0;

private:
    std::int32_t rows_ = 0, columns_ = 0;
    std::vector<ChartCell> cells_;    // row by row
    std::vector<CurveStyle> styles_;  // index column − 1
    std::vector<std::string> labels_;
    CurveStyle scratchstyle_;
    std::string scratchlabel_;
};

// Writes one cell; a row or column outside the grid writes nothing.
void chartsetdataXY(ChartModel& chart, std::int32_t row, std::int32_t column, float value, std::int32_t nullflag);

// The colour the chart gives the curve whose x column is `column` when its
// style asks for an automatic colour: a fixed table, by curve number.
std::uint32_t automaticcurvecolor(std::int32_t column);
// The colour the curve at x column `column` is drawn in.
std::uint32_t curvecolor(const ChartModel& chart, std::int32_t column);

}  // namespace kelvor::plotmill32
