#pragma once
// The layout of the table being written: heading lines, frame picture, line
// pictures (edit words) and the element cell of the current line. Each
// table's heading step rebuilds it; the line, row and frame writers read it.
#include <array>
#include <cstdint>
#include <string>

namespace kelvor {

struct TableLayout {
    // Slot 1 the first heading line, slot 2 the column-heading line; slot 0 is
    // never filled, so writing it gives an empty line.
    std::array<std::string, 4> headlines;
    std::int16_t nheadlines = 0;
    std::string columnhead;
    std::string columnpicture;    // "-" runs and "x" at every column junction
    std::string elementhead;      // heading cell of the element column
    std::string biaselementhead;  // its Table 13 form
    std::int16_t elementwidth = 0;

    // Line pictures: ordinary element line, measure in parentheses, status
    // word in place of the fit columns, Mean and S.D. rows.
    std::string linepicture, extremepicture, statuspicture, summarypicture;

    // Column flags of the facet being listed.
    bool showdispl = false;
    bool showweight = false;
    std::int32_t commongroup = -2;  // -1: elements differ in group, the Group column shows

    // The element cell of the current line.
    std::string celltext;
};

}  // namespace kelvor
