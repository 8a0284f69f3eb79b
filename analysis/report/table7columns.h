#pragma once
// Columns and headings of a Table 7 sub-table (and of Table 13 in bias mode):
// the two heading lines, the frame picture, the four line pictures, and the
// element cell of a line. The heading writers serve Tables 4, 5, 11 and 14 too.
#include <cstdint>
#include <string>

#include "analysis/state/choices.h"

namespace kelvor {

class ReportSink;
struct ModelArrays;
struct Settings;
struct Table7Inputs;
struct TableLayout;
struct TableState;

// Builds the heading lines (slots 1 and 2), `columnhead`, the four pictures
// and `elementwidth` of `layout` for the facet's sub-table from its column
// flags and the settings; returns the frame picture.
std::string columnlayout(const Settings& s, const ModelArrays& m, const Table7Inputs& inputs, TableLayout& layout,
                         std::int32_t facet);
// `columnlayout` into `columnpicture`, then the top frame line, the heading
// lines and the mid frame line.
void columnheadings(ReportSink& report, const Settings& s, const ModelArrays& m, TableState& tables,
                    std::int32_t facet);
// The heading lines, then a mid frame line of `columnpicture` in the table
// format `tableformat`.
void headingmidline(ReportSink& report, TextForm tableformat, const TableLayout& layout);
// Heading slots 1..`nheadlines` that are not blank.
void headinglines(ReportSink& report, const TableLayout& layout);
// The element cell of a line: the element number right-aligned in the facet's
// number width, a blank, the label padded or cut to label width + 1 columns
// (display columns in `utf8mode`); widened to `leastwidth`. Blanks for an
// index of 0 or less, empty for a facet without labels.
std::string elementcelltext(const ModelArrays& m, const std::string& utf8mode, std::int32_t facet, std::int32_t element,
                            std::int32_t leastwidth);

// The box code of a vertical line, as text.
inline const std::string kV(1, '\x0F');

}  // namespace kelvor
