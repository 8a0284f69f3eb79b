/*
 * Lays out a frame of two parts, an element part of variable width and a block of numbers 29
 * characters wide. The element width is settled first, because the column picture, heading and
 * summary picture are all cut to it and must line up.
 */
#include "analysis/report/observationheading.h"

#include "analysis/core/headingtexts.h"
#include "analysis/report/table7columns.h"
#include "analysis/state/arrays.h"
#include "analysis/state/settings.h"
#include "analysis/state/tablelayout.h"
#include "common/utf8text.h"

namespace kelvor {

void observationheading(const Settings& s, const ModelArrays& m, TableLayout& t, const std::string& tag) {
    const std::string& mode = s.utf8encoded;
    t.columnhead.clear();
    if (tag.empty()) {
        // Only positions that carry a facet have a heading cell.
        for (std::size_t i = 1; i < m.positionfacet.size(); ++i) {
            const int f = m.positionfacet[i];
            // A position without a usable facet is passed over. A missing label or number width
            // falls back to an empty text or 0.
            if (f < 1 || static_cast<std::size_t>(f) >= m.labelwidth.size()) continue;
            const std::string label = static_cast<std::size_t>(f) < m.facetlabel.size() ? m.facetlabel[f] : "";
            const int numberwidth = static_cast<std::size_t>(f) < m.numberwidth.size() ? m.numberwidth[f] : 0;
            std::string cell, padded, wide;
            numheading(s, m.labelwidth[f], numberwidth, label, cell, padded, wide);
            t.columnhead += cell;
        }
    }
    int w = utf8width(t.columnhead, mode);
    // The width comes from utf8width and not from the byte count, so accented labels do not shift
    // the frame. The minimum of 19 also keeps w - 2 below positive.
    if (w < 19) {
        t.columnhead = utf8pad(t.columnhead, 19, mode);
        w = 19;
    }
    t.elementwidth = static_cast<std::int16_t>(w);
    const std::string dashes(static_cast<std::size_t>(w), '-');
    const std::string numbers = kV + " Cat  Score  Exp.  Resd StRes" + kV;
    const std::string picture = kV + "\\   \\ \\   \\ \\   \\ \\   \\\\   \\ " + kV;
    // One blank plus w characters, the same width as the "-" and dashes in the column picture: 20
    // for w = 19.
    const std::string field = " \\" + std::string(static_cast<std::size_t>(w - 2), ' ') + "\\";
    const std::string sequence = tag.empty() ? " Sequence" : "";
    // Decides which side the element part takes; the sequence heading stays at the right end
    // either way.
    if (s.lefthand != 0) {
        t.columnpicture = "x-" + dashes + "x" + std::string(29, '-') + "x";
        t.columnhead = kV + " " + t.columnhead + numbers + sequence;
        t.summarypicture = kV + field + picture + "&";
    } else {
        t.columnpicture = "x" + std::string(29, '-') + "x-" + dashes + "x";
        t.columnhead = numbers + " " + t.columnhead + kV + sequence;
        t.summarypicture = "&" + picture + field + kV;
    }
    t.headlines[1] = t.columnhead;
    t.nheadlines = 1;
}

}  // namespace kelvor
