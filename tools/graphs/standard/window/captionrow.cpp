#include "tools/graphs/standard/window/captionrow.h"

#include <QFontInfo>
#include <QLabel>
#include <algorithm>

#include "tools/graphs/chart/fittext.h"

namespace kelvor::plotmill32 {

namespace {

// `caption` at `face`: at its place, or, where its text needs it, the
// narrowest width within its room about the place's centre that shows it.
bool placecaption(const RowCaption& caption, const QFont& face) {
    QLabel& label = *caption.label;
    label.setFont(face);
    label.setGeometry(caption.place);
    if (graphs::labelfits(label)) return true;
    const int centre = caption.place.center().x();
    for (int width = caption.place.width() + 1; width <= caption.room.width(); ++width) {
        const int left = std::clamp(centre - width / 2, caption.room.left(), caption.room.right() + 1 - width);
        label.setGeometry(left, caption.place.top(), width, caption.place.height());
        if (graphs::labelfits(label)) return true;
    }
    return false;
}

}  // namespace

bool fitrow(const std::vector<RowCaption>& row, const QFont& face, int smallestpixels) {
    QFont shown = face;
    for (int pixels = QFontInfo(face).pixelSize();; --pixels) {
        shown.setPixelSize(pixels);
        bool all = true;
        for (const RowCaption& caption : row) all = placecaption(caption, shown) && all;
        if (all) return true;
        if (pixels <= smallestpixels) return false;
    }
}

}  // namespace kelvor::plotmill32
