#pragma once
// What the two curve-selection windows do, without the windows: filling their
// grids from the graph data, a click on a cell, the actions of the drawn
// buttons. "Multiple ICCs" chooses the curves of graph type 12 item by
// item, "Non-Uniform DIF" the curves of graph type 13. Only OK changes the
// graph window: graph type, curve flags, title, then a rebuild.
#include <array>
#include <cstdint>
#include <string>

namespace kelvor::plotmill64 {

struct DisplayState;
struct GraphData;
class GraphEngine;
class SelectionGrid;

// What the window does after an action.
enum class SelectionOutcome {
    stay,
    hide,  // OK and Cancel: hidden, grid kept
    help,  // the help page of the graph window
};

// The drawn buttons' action numbers (their captions and faces:
// drawnbutton).
inline constexpr int kSelectionOk = 1, kSelectionCancel = 2, kSelectionHelp = 3, kSelectionClear = 4;

// --- "Multiple ICCs" ---
// Columns of its grid: the three marks and the item's description.
inline constexpr std::int64_t kModelMark = 0, kEmpiricalMark = 1, kInformationMark = 2, kItemLabel = 3;
const std::array<std::string, 4>& multipleitemheadings();
// One row per item, every mark empty, the item's description in column 3.
void fillmultipleitems(SelectionGrid& grid, const GraphData& g);
// A click on a mark cell toggles it; the label column is never changed.
void clickmultipleitems(SelectionGrid& grid, std::int64_t row, std::int64_t column);
// `multicc.multipleitemsaction`: 1 OK (graph type 12 from the marks; call it once
// the window is hidden), 2 Cancel, 3 Help, 4 Clear, 5-7 mark every empty cell
// of column 0-2, 8 the x axis switched.
SelectionOutcome multipleitemsaction(GraphEngine& e, int action);

// --- "Non-Uniform DIF" ---
// Columns: the curve's name, its mark, its label.
inline constexpr std::int64_t kDifName = 0, kDifMark = 1, kDifLabel = 2;
// Heading row, model curve, whole sample, a non-uniform row per class and,
// when the data carry uniform values, a uniform row per class.
void filldif(SelectionGrid& grid, const GraphData& g);
// Class k's label column: the code, and " = " and the label when the label is
// not empty and differs from the code apart from letter case.
std::string diflabeltext(const GraphData& g, std::int64_t k);
// A click: a mark cell below the heading row toggled (`toggled`), a label
// cell below it to be edited (`edit`), nothing elsewhere.
enum class DifClick { none, toggled, edit };
DifClick clickdif(SelectionGrid& grid, std::int64_t row, std::int64_t column);
// The background a cell paints: yellow names, the heading row's green mark
// and yellow label, then the colour the cell was given, which a repaint never
// loses; 0xFFFFFFFF for a cell given none.
inline constexpr std::uint32_t kNoBackground = 0xFFFFFFFF;
std::uint32_t difbackground(const SelectionGrid& grid, std::int64_t row, std::int64_t column);
// `difcurveselect` made anew from the grid's marks.
void difselection(GraphData& g, const SelectionGrid& grid);
// `NonUniformDifDialog.nonuniformdifaction`: 1 OK (graph type 13 from the marks), 2 Cancel,
// 3 Help, 4 Clear, 5 Select All, 6 the x axis switched. Clear and Select All
// start below the heading row.
SelectionOutcome nonuniformdifaction(GraphEngine& e, int action);

}  // namespace kelvor::plotmill64
