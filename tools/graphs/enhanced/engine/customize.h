#pragma once
// The customize dialog's rules: the layer grid's rows as the layer records
// give them, the reading of an edited colour cell, and OK writing the grid
// back into the layer records. The grid is read through one accessor that
// gives "" for a row or cell it does not have, so a grid with fewer or more
// rows than the chart has layers is applied by position.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvor::plotmill64 {

class GraphEngine;
struct ChartTables;
struct DisplayState;

inline constexpr const char* kCustomizeTitle = "Customize the Graph";
inline constexpr int kCustomizeWidth = 612, kCustomizeHeight = 410;
// Columns of the layer grid: the four headings, then a swatch without one.
inline constexpr int kLayerColumn = 0, kDisplayColumn = 1, kColourColumn = 2, kLabelColumn = 3, kSwatchColumn = 4;
inline constexpr std::array<const char*, 4> kCustomizeHeadings = {"Layer", "Display?", "Color", "Label"};
inline constexpr const char* kCustomizeWidths = "10%,15%,10%,60%,*";
// The colour list: numbers 1-13, each drawn in its colour beside a swatch.
inline constexpr std::array<const char*, 2> kColourListHeadings = {"Number", "Color"};
inline constexpr const char* kColourListWidths = "60%, 40%";
inline constexpr int kColourListRows = 13;

// The layers the dialog lists: the point table's column bound halved.
std::int64_t customizelayers(const ChartTables& chart);

// One grid row as the dialog opens: row r is layer r + 1.
struct CustomizeRow {
    std::string layer;              // "1", "2", ...
    std::string display;            // "Yes" or "No"
    std::string colour;             // the colour number
    std::string label;              // the name without white space at its ends
    std::uint32_t colourvalue = 0;  // the number's colour: its text and the swatch
};
std::vector<CustomizeRow> customizerows(const ChartTables& chart, const DisplayState& s);

// An edited colour cell: its leading number cut toward zero ("3.9" 3, "abc"
// 0); the cell shows it in decimal.
std::int64_t colournumber(const std::string& text);
// The colour a number previews: its table entry, black outside 0-20.
std::uint32_t previewcolour(const DisplayState& s, std::int64_t number);
// A Display? cell draws its layer when it begins with "Y" or "y".
bool displayflag(const std::string& text);

// Cell (row, column) of the layer grid; "" when the grid has no such cell.
using CellReader = std::function<std::string(std::int64_t row, int column)>;

// OK's writing: for each layer 1..N its display flag, its colour number when
// it lies in 1-20 (else the old one stays) and its label as typed (an empty
// cell an empty name, at most 80 bytes). Nothing drawn.
void docustomize(ChartTables& chart, const CellReader& cell);
// OK: written, then the chart drawn again. The close box calls nothing.
void acceptcustomize(GraphEngine& engine, const CellReader& cell);

}  // namespace kelvor::plotmill64
