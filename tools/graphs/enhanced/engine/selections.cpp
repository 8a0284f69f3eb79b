// The selection windows' grids and buttons: fills, clicks and the actions of
// their drawn buttons.
#include "tools/graphs/enhanced/engine/selections.h"

#include <algorithm>
#include <optional>

#include "common/textutil.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/graphengine.h"
#include "tools/graphs/enhanced/engine/messagewindow.h"
#include "tools/graphs/enhanced/engine/selectiongrid.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"

namespace kelvor::plotmill64 {

namespace {

// OK's share common to both windows: the button's caption as the title, the
// curve flags cleared (the assembly sets those it draws), the graph type and a
// rebuild.
void drawselected(GraphEngine& e, RightButton button, GraphType type) {
    e.s.Buttoncaption = e.window.caption(button);
    e.s.expectedcurve = e.s.empiricalcurve = e.s.optioncurve = e.s.bands = e.s.zones = false;
    // The type and the flags have to be in place before replotgraph, which ends the sequence.
    e.s.ytype = typenumber(type);
    e.replotgraph(0);
}

void switchxaxis(DisplayState& s) { s.xabsolutebutton = s.xabsolutebutton == 0 ? 1 : 0; }

// The window's share of the buttons every row has; none for the others.
std::optional<SelectionOutcome> commonaction(GraphEngine& e, int action, int xaxis) {
    if (action == kSelectionCancel) return SelectionOutcome::hide;
    if (action == kSelectionHelp) return SelectionOutcome::help;
    // The axis button has a different number in each window, so the caller passes it in. Switching
    // the axis rebuilds nothing here.
    if (action == xaxis) {
        switchxaxis(e.s);
        return SelectionOutcome::stay;
    }
    // An empty result sends the caller on to its own switch.
    return std::nullopt;
}

}  // namespace

// --- "Multiple ICCs" ---

const std::array<std::string, 4>& multipleitemheadings() {
    static const std::array<std::string, 4> headings = {"Model ICC/IRF", "Empirical ICC", "Information Curve",
                                                        "<= Click on blank cell to select"};
    return headings;
}

void fillmultipleitems(SelectionGrid& grid, const GraphData& g) {
    grid.reset(4);
    // Items count from 1 and rows from 0, so item 1 lands in row 0. A bound of 0 leaves a grid
    // with columns but no rows.
    for (std::int64_t item = 1; item <= g.descriptions.bound(); ++item) grid.addrow({"", "", "", g.descriptions[item]});
}

void clickmultipleitems(SelectionGrid& grid, std::int64_t row, std::int64_t column) {
    // Only the column is checked here; a row outside the grid passes through toggle without
    // effect.
    if (column >= kModelMark && column <= kInformationMark) grid.toggle(row, column);
}

SelectionOutcome multipleitemsaction(GraphEngine& e, int action) {
    SelectionGrid& grid = e.s.multicc;
    if (const auto outcome = commonaction(e, action, rowbuttons(ButtonRow::multipleitems))) return *outcome;
    switch (action) {
        case kSelectionOk:
            drawselected(e, RightButton::multipleitems, GraphType::multipleitems);
            return SelectionOutcome::hide;
        case kSelectionClear:
            // Only filled cells are unmarked, so a cell that never held a mark keeps no colour
            // instead of turning white.
            for (std::int64_t r = 0; r <= grid.LastIndex(); ++r)
                for (std::int64_t c = kModelMark; c <= kInformationMark; ++c)
                    if (!grid.Cell(r, c).empty()) grid.unmark(r, c);
            break;
        case 5:
        case 6:
        case 7:
            // The action number gives the column: 6 marks column 1, the empirical curves. Cells
            // with text are passed over, so a mark typed by hand keeps its wording.
            for (std::int64_t r = 0; r <= grid.LastIndex(); ++r)
                if (grid.Cell(r, action - 5).empty()) grid.mark(r, action - 5);
            break;
        default: break;
    }
    return SelectionOutcome::stay;
}

// --- "Non-Uniform DIF" ---

std::string diflabeltext(const GraphData& g, std::int64_t k) {
    const std::string& code = g.difcode[k];
    const std::string& label = g.diflabel[k];
    // With code "M", the label "Male" gives "M = Male", while "m" or an empty label gives just
    // "M".
    if (!label.empty() && asciilower(label) != asciilower(code)) return code + " = " + label;
    return code;
}

void filldif(SelectionGrid& grid, const GraphData& g) {
    // A negative class count is taken as 0, which leaves the heading and the two fixed rows.
    const std::int64_t d = std::max<std::int64_t>(g.difnumber, 0);
    grid.reset(3);
    grid.addrow({"Classification", "x=display", "Label: you can type in text to display"});
    grid.addrow({"Model curve", "", "Model"});
    grid.addrow({"Empirical: All Sample", "", "All Sample"});
    for (std::int64_t k = 1; k <= d; ++k) grid.addrow({"Nonuniform: " + g.difcode[k], "", diflabeltext(g, k)});
    // The uniform rows are added only when there is one column per class. With d = 2 the
    // non-uniform rows are 3 and 4 and the uniform ones 5 and 6; difselection depends on this
    // layout, so the two must change together.
    if (g.uniformdif.columns() != d) return;
    for (std::int64_t k = 1; k <= d; ++k) grid.addrow({"Uniform: " + g.difcode[k], "", diflabeltext(g, k)});
}

DifClick clickdif(SelectionGrid& grid, std::int64_t row, std::int64_t column) {
    // The heading row is refused first, so its "x=display" text can be neither toggled nor edited.
    if (row < 1 || row > grid.LastIndex()) return DifClick::none;
    if (column == kDifLabel) return DifClick::edit;
    if (column != kDifMark) return DifClick::none;
    grid.toggle(row, column);
    return DifClick::toggled;
}

std::uint32_t difbackground(const SelectionGrid& grid, std::int64_t row, std::int64_t column) {
    // The fixed colours are decided before the stored one, so a colour set on a name or heading
    // cell never shows.
    if (column == kDifName) return kTitleCell;
    if (row == 0 && column == kDifMark) return kMarkedCell;
    if (row == 0 && column == kDifLabel) return kTitleCell;
    // A cleared mark cell holds white, so kNoBackground is left for cells that were never given a
    // colour.
    return grid.CellBackgroundColor(row, column).value_or(kNoBackground);
}

void difselection(GraphData& g, const SelectionGrid& grid) {
    const std::int64_t d = std::max<std::int64_t>(g.difnumber, 0);
    g.difcurveselect.resize(d + g.difempiricalall);
    auto select = [&](std::int64_t entry) { g.difcurveselect.set(entry, true); };
    // The two fixed rows count as selected only for "x" or "X", while the class rows below accept
    // any text.
    if (asciilower(grid.Cell(1, kDifMark)) == kMark) select(g.difmodel);
    if (asciilower(grid.Cell(2, kDifMark)) == kMark) select(g.difempiricalall);
    // Row 3 is class 1, hence entry r - 2: with d = 2, rows 3 and 4 select entries 1 and 2.
    for (std::int64_t r = 3; r <= d + 2; ++r)
        if (!grid.Cell(r, kDifMark).empty()) select(r - 2);
    // Uniform rows use their own row number as the entry: with d = 2, rows 5 and 6 select entries
    // 5 and 6, clear of the non-uniform ones.
    for (std::int64_t r = d + 3; r <= grid.LastIndex(); ++r)
        if (!grid.Cell(r, kDifMark).empty()) select(r);
}

SelectionOutcome nonuniformdifaction(GraphEngine& e, int action) {
    SelectionGrid& grid = e.s.nudif;
    if (const auto outcome = commonaction(e, action, rowbuttons(ButtonRow::dif))) return *outcome;
    switch (action) {
        case kSelectionOk:
            // The marks have to reach the graph data before drawselected, because that call
            // already replots.
            difselection(e.g, grid);
            drawselected(e, RightButton::dif, GraphType::dif);
            return SelectionOutcome::hide;
        case kSelectionClear:
            // Starting at row 0 would wipe the heading's "x=display", which is non-empty text in
            // the mark column.
            for (std::int64_t r = 1; r <= grid.LastIndex(); ++r)
                if (!grid.Cell(r, kDifMark).empty()) grid.unmark(r, kDifMark);
            break;
        case 5:
            for (std::int64_t r = 1; r <= grid.LastIndex(); ++r)
                if (grid.Cell(r, kDifMark).empty()) grid.mark(r, kDifMark);
            break;
        default: break;
    }
    return SelectionOutcome::stay;
}

}  // namespace kelvor::plotmill64
