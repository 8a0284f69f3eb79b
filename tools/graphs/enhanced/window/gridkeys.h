#pragma once
// The key rules the selection grids share (the customize dialog's layer grid,
// the curve-selection windows' grids): only printable ASCII (32-126) enters
// an edited cell; Tab, the arrow keys, Page Up, Page Down and End take the
// cell editor to another cell; a heading press never sorts the rows.
class QTableWidget;

namespace kelvor::plotmill64 {

void selectiongridkeys(QTableWidget* grid);

}  // namespace kelvor::plotmill64
