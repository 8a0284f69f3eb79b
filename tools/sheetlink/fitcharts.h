#pragma once
// What the bubble chart (code 1) and the Construct Alley (code 13) share:
// the option string of A1, the table ends, the fit and measure axes and
// their captions, and the point labels (which the scatterplot uses too).
#include <string>
#include <vector>

namespace kelvor::workbook {
struct Sheet;
struct Chart;
}  // namespace kelvor::workbook

namespace kelvor::sheetlink {

struct SheetlinkState;

// The options of A1: after its first character, option k is on when
// character k is "Y" (a missing character is off).
struct FitOptions {
    bool twoblocks = false;    // options 1 and 2: a second block from columns F to J
    bool fitacross = false;    // 3: the fit value runs across, the measure upright
    bool fitsteptwo = false;   // 7: the fit axis in steps of 2 (when not logarithmic)
    bool fitlogscale = false;  // 8: the fit axis logarithmic, its caption "(log-scaled)"
    bool ycrossesmax = false;  // 10: the horizontal axis crosses the upright one at its maximum
    bool xcrossesmax = false;  // 13: the upright axis crosses at the maximum, its caption turned
};

// Reads the options from A1 and empties it.
FitOptions readfitoptions(workbook::Sheet& sheet);

// Point labels of rows 3 to last: variant 1 none; 2 the number of column
// `numbercol`; 4 number, ". " and the label column's text after pointlabeltext;
// every other variant the label alone.
std::vector<std::string> fitlabels(const workbook::Sheet& sheet, int variant, int last, int numbercol, int labelcol,
                                   int step);

// Units, scale types, crossings and captions of both axes. `blanksacross`
// is the number of blanks around the horizontal caption (13 for bubbles, 12
// for the construct alley).
void fitaxes(workbook::Chart& chart, const FitOptions& options, int blanksacross);

// The chart title (B1, with " & " F1 for two blocks) and the measure (B2) and
// fit (C2, "(log-scaled)" with option 8) captions on the axes the options
// give them.
void fittitles(SheetlinkState& state, const workbook::Sheet& sheet, const FitOptions& options);

// The point labels of the one or two block series: centred, the first block's
// leaning up, the second's leaning down in italics, each with its fill.
void fitlabelseries(workbook::Chart& chart, std::vector<std::string> labels1, std::vector<std::string> labels2);

}  // namespace kelvor::sheetlink
