/*
 * Gives the chart builders their common steps: running under a failure handler, adding and framing
 * chart sheets, and reading or rewriting worksheet cells. A builder adds a sheet with chartadd,
 * which sets state.chart; titlechart and fillplotarea then act on that current chart, so they must
 * follow it. Cell helpers count rows and columns from 1 and subtract 1 when they reach into the
 * sheet. Bad cell content is thrown as a BuilderFailure and caught in runbuilder, whereas a colour
 * failure is reported at once and seen by callers through state.failflag.
 */
#include "tools/sheetlink/chartroutines.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "common/textutil.h"
#include "tools/sheetlink/reporter.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/displaytext.h"
#include "tools/workbook/textimport.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

using workbook::Cell;
using workbook::CellKind;

// Only BuilderFailure is caught; any other exception passes through to the caller. Nothing is
// rolled back, so chart sheets added before the throw stay in the book.
void runbuilder(SheetlinkState& state, SheetlinkHost& host, const std::string& label,
                const std::function<void()>& build) {
    try {
        build();
    } catch (const BuilderFailure& f) {
        excelfailed(state, host, errortext(label, f.step, f.number, f.description));
    }
}

workbook::Chart& chartadd(SheetlinkState& state, int /*mode*/) {
    state.chart = state.book.addchartsheet();
    return currentchart(state);
}

// state.chart must be the index of a chart sheet; an index past the end makes at() throw
// std::out_of_range, which runbuilder does not catch.
workbook::Chart& currentchart(SheetlinkState& state) {
    return *state.book.sheets.at(static_cast<std::size_t>(state.chart)).chart;
}

// The caller's strings are changed as well as the chart, so after the call they hold the trimmed
// texts or ".".
void titlechart(SheetlinkState& state, std::string& title, std::string& xtitle, std::string& ytitle) {
    for (std::string* t : {&title, &xtitle, &ytitle}) {
        *t = trimblanks(*t);
        if (t->empty()) *t = ".";
    }
    workbook::Chart& chart = currentchart(state);
    chart.title = title;
    chart.x.title = xtitle;
    chart.y.title = ytitle;
}

void fillplotarea(SheetlinkState& state, int colour) { currentchart(state).plotareafill = colour; }

// Position n of the pattern, counted from 1, says whether colour n may be used. From 1 the search
// passes the "0" at 2 and stops at 3; from 56 it meets the "x" at 57 and wraps to 1. The loop ends
// because the pattern's first character is "1".
void nextcolourindex(SheetlinkState& state, SheetlinkHost& host, int& index) {
    if (index < 0) {
        excelfailed(state, host, errortext("Nextcolor:", 1, 9, "Subscript out of range"));
        return;
    }
    const std::string pattern = colourpattern;
    const int last = static_cast<int>(pattern.size());  // 57, the "x"
    ++index;
    while (index > last || pattern[static_cast<std::size_t>(index - 1)] != '1') {
        if (index >= last)
            index = 1;
        else
            ++index;
    }
}

// For example, "'3-4" becomes "3–4". When either condition fails, the label is returned as it
// came, with its outer blanks.
std::string pointlabeltext(const std::string& label) {
    std::string t = trimblanks(label);
    if (t.empty() || t[0] != '\'') return label;
    std::size_t dash = t.find('-');
    if (dash == std::string::npos) return label;
    t.replace(dash, 1, "\xE2\x80\x93");
    return t.substr(1);
}

// The imported worksheet has to stay the first sheet of the book, since it is found by position
// and not by name.
workbook::Sheet& datasheet(SheetlinkState& state) { return state.book.sheets.front(); }

bool cellempty(const workbook::Sheet& sheet, int row, int col) {
    const Cell* c = sheet.cell(row - 1, col - 1);
    // A formula counts as empty only when its cached result is an empty text. A cell holding a
    // single blank is not empty here.
    if (c == nullptr || c->kind == CellKind::blank) return true;
    return (c->kind == CellKind::text || (c->kind == CellKind::formula && c->cachedtext)) && c->text.empty();
}

int lastrow(const workbook::Sheet& sheet, int col) {
    for (int r = static_cast<int>(sheet.rows.size()); r > 1; --r)
        if (!cellempty(sheet, r, col)) return r;
    return 1;
}

std::string celltext(const workbook::Sheet& sheet, int row, int col) {
    const Cell* c = sheet.cell(row - 1, col - 1);
    if (c == nullptr) return "";
    switch (c->kind) {
        case CellKind::blank: return "";
        case CellKind::number: return workbook::generalnumber(c->number);
        case CellKind::text: return c->text;
        case CellKind::formula: return c->cachedtext ? c->text : workbook::generalnumber(c->number);
    }
    return "";
}

// An absent or blank cell counts as 0 rather than as a failure. The step is passed on only to
// appear in the failure message.
double cellnumber(const workbook::Sheet& sheet, int row, int col, int step) {
    const Cell* c = sheet.cell(row - 1, col - 1);
    if (c == nullptr || c->kind == CellKind::blank) return 0;
    if (c->kind == CellKind::number || (c->kind == CellKind::formula && !c->cachedtext)) return c->number;
    double value = 0;
    if (workbook::plainnumber(c->text, '.', &value)) return value;
    throw BuilderFailure{step, typemismatch, "Type mismatch"};
}

// Tries ever shorter beginnings until one reads as a number, so "12abc" gives 12 after the longer
// parts are refused.
double leadingnumber(const std::string& text) {
    std::string t = ltrimblanks(text);
    // The longest leading part that reads as a decimal number.
    for (std::size_t n = t.size(); n > 0; --n) {
        double value = 0;
        std::string part = t.substr(0, n);
        if (part.back() == ' ') continue;
        if (workbook::plainnumber(part, '.', &value)) return value;
    }
    return 0;
}

// 2.5 gives 2 and 3.5 gives 4. Infinities and NaN give 0, and values beyond the int range are
// clamped because converting them directly would be undefined.
int roundeven(double x) {
    if (!std::isfinite(x)) return 0;
    double r = std::nearbyint(x);  // the default rounding mode: halves to even
    if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

static void rangenumbers(const workbook::Sheet& sheet, const workbook::Reference& ref, float& hi, float& lo) {
    bool any = false;
    hi = lo = 0;
    // A block without data has a last row of 1 or 2, so a range starting at row 3 runs backwards;
    // it is treated as holding no numbers.
    if (ref.empty() || ref.backwards()) return;
    for (int r = ref.row1; r <= ref.row2; ++r)
        for (int c = ref.col1; c <= ref.col2; ++c) {
            const Cell* cell = sheet.cell(r - 1, c - 1);
            if (cell == nullptr) continue;
            bool number = cell->kind == CellKind::number || (cell->kind == CellKind::formula && !cell->cachedtext);
            if (!number) continue;
            float v = static_cast<float>(cell->number);
            // The first number found sets both ends. Without that, a range holding -3 and -1 would
            // keep the starting 0 as its largest value instead of -1.
            if (!any || v > hi) hi = v;
            if (!any || v < lo) lo = v;
            any = true;
        }
}

float rangemax(const workbook::Sheet& sheet, const workbook::Reference& ref) {
    float hi, lo;
    rangenumbers(sheet, ref, hi, lo);
    return hi;
}

float rangemin(const workbook::Sheet& sheet, const workbook::Reference& ref) {
    float hi, lo;
    rangenumbers(sheet, ref, hi, lo);
    return lo;
}

workbook::Reference range(const SheetlinkState& state, int row1, int col1, int row2, int col2) {
    return workbook::Reference{state.sheetname, row1, col1, row2, col2};
}

void putvalue(workbook::Sheet& sheet, int row, int col, const std::string& text) {
    Cell& c = sheet.at(row - 1, col - 1);
    // Assigning a new cell replaces all its fields, so the number format is saved here and put
    // back afterwards.
    std::string format = c.numberformat;
    double value = 0;
    c = workbook::plainnumber(text, '.', &value) ? Cell::ofnumber(value) : Cell::oftext(text);
    c.numberformat = format;
}

void clearlonelyblanks(workbook::Sheet& sheet, int r1, int r2, int c1, int c2) {
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            const Cell* cell = sheet.cell(r - 1, c - 1);
            if (cell != nullptr && cell->kind == CellKind::text && cell->text == " ") {
                std::string format = cell->numberformat;
                Cell& target = sheet.at(r - 1, c - 1);
                target = Cell{};
                target.numberformat = format;
            }
        }
}

}  // namespace kelvor::sheetlink

#include "tools/sheetlink/chartsheets.h"

namespace kelvor::sheetlink {

bool addlineseries(SheetlinkState& state, SheetlinkHost& host, workbook::Chart& chart, const workbook::Series& series,
                   int& colour, float& hi, float& lo, bool first) {
    const workbook::Sheet& sheet = datasheet(state);
    float top = rangemax(sheet, series.values), bottom = rangemin(sheet, series.values);
    if (first || top > hi) hi = top;
    if (first || bottom < lo) lo = bottom;
    // The colour carries over from series to series, starting from the caller's value. On failure
    // the series is not added, though hi and lo have already been widened.
    nextcolourindex(state, host, colour);
    if (state.failflag != 0) return false;
    workbook::Series s = series;
    s.marker = workbook::Marker::automatic;
    s.markercolour = colour;
    s.linecolour = colour;
    chart.series.push_back(std::move(s));
    return true;
}

bool valuecolumnseries(SheetlinkState& state, SheetlinkHost& host, workbook::Chart& chart, int r0, int r1, int catcol,
                       int lastcol, float& hi, float& lo) {
    const workbook::Sheet& sheet = datasheet(state);
    int colour = 0;
    hi = lo = 0;
    // With lastcol = 6 the loop makes three series, from columns 4, 5 and 6. With lastcol below 4
    // it makes none and returns true, leaving hi and lo at 0.
    for (int j = 1; j <= lastcol - 3; ++j) {
        workbook::Series s;
        s.categories = range(state, r0, catcol, r1, catcol);
        s.values = range(state, r0, j + 3, r1, j + 3);
        s.name = celltext(sheet, r0 - 1, j + 3);
        if (!addlineseries(state, host, chart, s, colour, hi, lo, j == 1)) return false;
    }
    return true;
}

// An E1 text beginning with 2.5 gives 2 blocks, while 0.5 rounds to 0 and so gives the fallback.
int blockcount(const workbook::Sheet& sheet, int fallback) {
    int n = roundeven(leadingnumber(celltext(sheet, 1, 5)));
    if (n == 0) n = fallback;
    if (n > 32768) throw BuilderFailure{2, 6, "Overflow"};
    return n;
}

// The chart passed in must be the current one, because the titles and the fill are applied through
// state.chart and the rest through the reference.
void endblockchart(SheetlinkState& state, workbook::Chart& chart, std::string title, std::string xtitle,
                   std::string ytitle, float hi, float lo, workbook::Crossing crosses) {
    titlechart(state, title, xtitle, ytitle);
    valuelimits(chart.y, hi, lo);
    chart.y.crosses = crosses;
    fillplotarea(state, 2);
    chart.plotborder = 1;
    chart.legend = true;
    chart.legendborder = true;
}

void scatterframe(SheetlinkState& state, workbook::Chart& chart, const workbook::Series& data, int fill) {
    const workbook::Sheet& sheet = datasheet(state);
    const float xmax = rangemax(sheet, data.categories), xmin = rangemin(sheet, data.categories);
    const float ymax = rangemax(sheet, data.values), ymin = rangemin(sheet, data.values);
    chart.y.titleangle = 90;
    chart.plotborder = 16;
    fillplotarea(state, fill);
    valuelimits(chart.x, xmax, xmin);
    valuelimits(chart.y, ymax, ymin);
    chart.x.linecolour = 57;
}

// Seven significant digits are few enough to drop the binary tail a float shows once widened, so
// axis limits stay round decimals.
double singletodouble(float x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(x));
    return std::strtod(text, nullptr);
}

// hi 2.3 and lo -1.7 span 4, so the step is 1 and the axis runs from -2 to 3. When both are 0 it
// runs from -1 to 1.
void valuelimits(workbook::Axis& axis, float hi, float lo) {
    axisround(hi, lo);
    axis.hasmin = axis.hasmax = true;
    axis.min = singletodouble(lo);
    axis.max = singletodouble(hi);
}

void formatcolumns(workbook::Sheet& sheet, int c1, int c2, const std::string& format) {
    // The row's own size bounds the loop, so short rows are not extended with new cells.
    for (auto& row : sheet.rows)
        for (int c = c1; c <= c2 && c <= static_cast<int>(row.size()); ++c)
            row[static_cast<std::size_t>(c - 1)].numberformat = format;
}

}  // namespace kelvor::sheetlink
