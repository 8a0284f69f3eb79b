#pragma once
// The routines every chart builder shares: the chart sheet, titles, the plot
// fill, the colour sequence and point labels, and the reading of the imported
// worksheet. A builder runs under `runbuilder`: a `BuilderFailure` thrown
// anywhere in it is reported under the builder's label.
#include <functional>
#include <string>

#include "tools/workbook/chart.h"

namespace kelvor::workbook {
struct Sheet;
}

namespace kelvor::sheetlink {

struct SheetlinkState;
class SheetlinkHost;

struct BuilderFailure {
    int step;
    int number;
    std::string description;
};
// The spreadsheet's error numbers for the failures the builders meet.
inline constexpr int typemismatch = 13;  // "Type mismatch"
inline constexpr int invalidcall = 5;    // "Invalid procedure call or argument"

// Runs `build`; a BuilderFailure becomes the failure message under `label`.
void runbuilder(SheetlinkState& state, SheetlinkHost& host, const std::string& label,
                const std::function<void()>& build);

// Adds a chart sheet after the others and makes it `state.chart`. Selection
// mode 1 and 0 differ only in what the spreadsheet would have selected.
workbook::Chart& chartadd(SheetlinkState& state, int mode);
workbook::Chart& currentchart(SheetlinkState& state);

// Trims the three texts in place ("." for an empty one) and titles the chart
// and its two axes.
void titlechart(SheetlinkState& state, std::string& title, std::string& xtitle, std::string& ytitle);
void fillplotarea(SheetlinkState& state, int colour);

// The next colour index that the colour pattern hands out (from 0: 1, 3, 4,
// 5, ...; after 56 again 1); an index below 0 fails under "Nextcolor:".
void nextcolourindex(SheetlinkState& state, SheetlinkHost& host, int& index);
inline constexpr const char* colourpattern = "10111010111111010100111000000000100001101111111011111011x";

// A trimmed label that begins with an apostrophe and holds a "-": the
// apostrophe removed and the first "-" made an en dash; else the label.
std::string pointlabeltext(const std::string& label);

// The imported worksheet and what the builders read from it (rows and
// columns from 1).
workbook::Sheet& datasheet(SheetlinkState& state);
// The last row whose cell in column `col` is not empty; 1 when none is.
int lastrow(const workbook::Sheet& sheet, int col);
// The cell's value as text ("" for an empty cell, numbers as the spreadsheet
// writes them).
std::string celltext(const workbook::Sheet& sheet, int row, int col);
bool cellempty(const workbook::Sheet& sheet, int row, int col);
// The cell's number; a cell that holds neither a number nor a text that reads
// as one fails at `step` with a type mismatch.
double cellnumber(const workbook::Sheet& sheet, int row, int col, int step);
// The number that the text begins with (blanks skipped), 0 when none.
double leadingnumber(const std::string& text);
// Rounded to a whole number, halves to the even neighbour.
int roundeven(double x);
// The largest and smallest number of a range (0 when it holds none).
float rangemax(const workbook::Sheet& sheet, const workbook::Reference& ref);
float rangemin(const workbook::Sheet& sheet, const workbook::Reference& ref);
workbook::Reference range(const SheetlinkState& state, int row1, int col1, int row2, int col2);
// Writes the text into the cell as the spreadsheet would take it: a plain
// number becomes a number.
void putvalue(workbook::Sheet& sheet, int row, int col, const std::string& text);
// Empties the cells that hold exactly one blank, rows r1-r2, columns c1-c2.
void clearlonelyblanks(workbook::Sheet& sheet, int r1, int r2, int c1, int c2);

}  // namespace kelvor::sheetlink

namespace kelvor::sheetlink {

// A line series of a block chart: categories, values and name, its colour
// the next of the colour sequence; the chart's value range `hi`/`lo` grows
// with it (`first`: the chart's first series sets it). False after a
// reported nextcolourindex failure.
bool addlineseries(SheetlinkState& state, SheetlinkHost& host, workbook::Chart& chart, const workbook::Series& series,
                   int& colour, float& hi, float& lo, bool first);
// The line series of block rows r0-r1, one per value column 4 to `lastcol`:
// categories from column `catcol`, names from row r0-1; `hi`/`lo` become the
// chart's value range. False after a reported nextcolourindex failure.
bool valuecolumnseries(SheetlinkState& state, SheetlinkHost& host, workbook::Chart& chart, int r0, int r1, int catcol,
                       int lastcol, float& hi, float& lo);
// The number of class blocks of the block charts: E1's leading number
// (halves to even), `fallback` when that is 0; above 32768 it fails with
// "Overflow".
int blockcount(const workbook::Sheet& sheet, int fallback);
// The category column of a block chart: B for variant 3, C for 4, else A.
inline int categorycolumn(int variant) { return variant == 3 ? 2 : variant == 4 ? 3 : 1; }
// What every block chart ends with: the titles, the value axis limits from
// hi/lo crossed at `crosses`, the plot fill and border, a bordered legend.
void endblockchart(SheetlinkState& state, workbook::Chart& chart, std::string title, std::string xtitle,
                   std::string ytitle, float hi, float lo, workbook::Crossing crosses);
// The frame of a scatter chart of `data`: the upright caption turned, both
// axes' limits from the data's ranges, the plot border and fill, the
// horizontal axis line.
void scatterframe(SheetlinkState& state, workbook::Chart& chart, const workbook::Series& data, int fill);
// A single-precision value as the double of its shortest decimal text
// (0.3f gives 0.3, not 0.300000011920929).
double singletodouble(float x);
// The value axis limits from hi and lo, rounded outwards.
void valuelimits(workbook::Axis& axis, float hi, float lo);
// Gives the cells of columns c1 to c2 that exist the number format.
void formatcolumns(workbook::Sheet& sheet, int c1, int c2, const std::string& format);

}  // namespace kelvor::sheetlink
