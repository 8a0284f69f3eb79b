#pragma once
// A row of captions in one face: where one caption needs more room than its
// place, it widens within the room it has; where it still does not fit, the
// whole row takes a smaller face together.
#include <QRect>
#include <vector>

class QFont;
class QLabel;

namespace kelvor::plotmill32 {

// One caption of a row: its label (text set), where it stands, and the room
// it may widen into about its centre.
struct RowCaption {
    QLabel* label = nullptr;
    QRect place, room;
};

// Shows every caption of `row` whole in one face: each at its place, widened
// within its room where its text needs it, and `face` made smaller a pixel
// at a time for all of them together, down to `smallestpixels`, while one
// does not fit. Whether all fit.
bool fitrow(const std::vector<RowCaption>& row, const QFont& face, int smallestpixels);

}  // namespace kelvor::plotmill32
