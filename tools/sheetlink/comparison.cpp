// Chart codes 3 and 12: per block of paired measures the summary rows, the
// confidence-band columns and two scatterplots, the empirical chart (first)
// and the identity chart, each with its bands and reference line.
#include "common/textutil.h"
#include "tools/sheetlink/builders.h"
#include "tools/sheetlink/chartroutines.h"
#include "tools/sheetlink/chartsheets.h"
#include "tools/sheetlink/comparisonsheet.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/displaytext.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

namespace {

// The texts of one block's charts. Both charts share names and axis titles; only `part` changes
// between them.
struct Frame {
    std::string names, xtitle, ytitle, part;
};

// The chart frame of one of the two charts on `state.chart`.
void chartframe(SheetlinkState& state, int variant, int top, int last, const Frame& f) {
    workbook::Sheet& sheet = datasheet(state);
    workbook::Chart& chart = currentchart(state);
    std::string sheetname = f.xtitle + "-" + f.ytitle + "-" + f.part;
    namechartsheet(state, sheetname);
    chart.type = workbook::ChartType::scatter;
    chart.legend = false;
    workbook::Series data;
    data.name = celltext(sheet, top, 2);
    // Row top holds the title and top + 1 the headings, so data starts at top + 2, with x in
    // column B and y in column D.
    data.categories = range(state, top + 2, 2, last, 2);
    data.values = range(state, top + 2, 4, last, 4);
    std::string title = f.names + " " + f.part, xtitle = f.xtitle, ytitle = f.ytitle;
    titlechart(state, title, xtitle, ytitle);
    scatterframe(state, chart, data, 2);
    // Variant 1 shows plain markers. The other variants hide the markers and put a label at each
    // point instead: variant 2 the number from column A, variant 4 that number and the column F
    // text, as in "7. Item", and the rest the text alone.
    if (variant == 1) {
        data.markersize = 5;
    } else {
        data.marker = workbook::Marker::none;
        for (int row = top + 2; row <= last; ++row) {
            std::string label = pointlabeltext(celltext(sheet, row, 6));
            if (variant == 2 || variant == 4) {
                std::string number = workbook::generalnumber(cellnumber(sheet, row, 1, 20));
                label = variant == 2 ? number : number + ". " + label;
            }
            data.labels.push_back(label);
        }
        data.labelplace = workbook::LabelPlace::centre;
        data.labelangle = -30;
    }
    chart.series.push_back(data);
}

// The two bands and the reference line: the empirical chart's from columns
// M to P and the "Empirical trend" rows, the identity chart's from H to K
// and the "Identity trend" rows.
void bandseries(SheetlinkState& state, int top, int last, bool empirical) {
    workbook::Chart& chart = currentchart(state);
    // Each band takes its x from one column and its y from the next: M/N and O/P for the empirical
    // chart, H/I and J/K for the identity chart. The order must match the one in which
    // bandformulas writes its columns.
    const int first = empirical ? 13 : 8;
    auto band = [&](const std::string& name, int xc, const std::string& trend) {
        workbook::Series s;
        s.name = name;
        s.categories = range(state, top + 2, xc, last, xc);
        s.values = range(state, top + 2, xc + 1, last, xc + 1);
        // The band's own points and connecting line stay hidden; what shows is the trendline laid
        // through them.
        s.line = workbook::Line::none;
        s.marker = workbook::Marker::none;
        s.trendline = workbook::Trendline{true, 2, trend, 0};
        return s;
    };
    chart.series.push_back(band("Upper 95% Confidence Interval", first, "Upper two-sided 95% confidence interval"));
    chart.series.push_back(band("Lower 95% Confidence Interval", first + 2, "Lower two-sided 95% confidence interval"));
    workbook::Series line;
    line.name = empirical ? "Empirical" : "Identity";
    // Two points fix the reference line. summaryformulas writes them to rows last + 4 and last + 5
    // for identity and to last + 6 and last + 7 for empirical, x in column B and y in column D.
    const int r = empirical ? last + 6 : last + 4;
    line.categories = range(state, r, 2, r + 1, 2);
    line.values = range(state, r, 4, r + 1, 4);
    line.line = workbook::Line::dotted;
    line.linecolour = 1;
    line.lineweight = 1;
    line.marker = workbook::Marker::none;
    line.smooth = true;
    chart.series.push_back(line);
}

// Row `top` is the block's title row and `last` its last data row. The formulas go onto the sheet
// beside and below the data, and both charts then refer to those cells by range.
void buildcomparisonblock(SheetlinkState& state, SheetlinkHost& host, int variant, int top, int last) {
    runbuilder(state, host, "scatterseplot", [&] {
        // builddifcomparisonchart passes the row above the heading text, which is 0 when that text
        // stands in row 1; the row index top - 1 below would then be negative.
        if (top < 1) throw BuilderFailure{1, 1004, "The block has no title row"};
        workbook::Sheet& sheet = datasheet(state);
        sheet.at(top - 1, 3).numberformat = "m/d/yy h:mm AM/PM";
        chartadd(state, 1);
        // chartframe and bandseries draw on whichever chart state.chart names, so the index is
        // kept here and set again before the first drawing.
        const int empirical = state.chart;
        summaryformulas(sheet, top, last);
        bandcaptions(sheet, top, last);
        bandformulas(sheet, top, last);

        Frame f;
        const std::string xname = celltext(sheet, top, 2), yname = celltext(sheet, top, 3);
        // Titles "Pre" and "Post" over "Measure" headings give the name "Pre & Post" and the axis
        // titles "Measure (Pre)" and "Measure (Post)". With a blank second title the first stands
        // alone and the axes keep their bare headings.
        const bool two = !rtrimblanks(yname).empty();
        f.names = two ? xname + " & " + yname : xname;
        f.xtitle = celltext(sheet, top + 1, 2) + (two ? " (" + xname + ")" : "");
        f.ytitle = celltext(sheet, top + 1, 4) + (two ? " (" + yname + ")" : "");
        const std::string a = celltext(sheet, top, 1);
        // The first "+" divides the title: "Same+Fitted" gives "Same" to the identity chart and
        // "Fitted" to the empirical one.
        const std::size_t plus = a.find('+');
        // A title without "+" serves both charts.
        const std::string empiricalpart = plus == std::string::npos ? a : a.substr(plus + 1);
        const std::string identitypart = plus == std::string::npos ? a : a.substr(0, plus);

        state.chart = empirical;
        f.part = empiricalpart;
        chartframe(state, variant, top, last, f);
        bandseries(state, top, last, true);
        chartadd(state, 1);
        f.part = identitypart;
        chartframe(state, variant, top, last, f);
        bandseries(state, top, last, false);
    });
}

// A number, a text that reads as one, or an empty cell.
bool numericcell(const workbook::Sheet& sheet, int row) {
    if (cellempty(sheet, row, 1)) return true;
    try {
        // The value is dropped; the call serves only to see whether it throws BuilderFailure.
        cellnumber(sheet, row, 1, 0);
        return true;
    } catch (const BuilderFailure&) {
        return false;
    }
}

// The 16 rows below a block, columns A to Q, hold nothing.
bool freebelow(const workbook::Sheet& sheet, int last) {
    // The summary captions and formulas reach down to row last + 16 and would overwrite anything
    // standing there.
    for (int r = last + 1; r <= last + 16; ++r)
        for (int c = 1; c <= 17; ++c)
            if (!cellempty(sheet, r, c)) return false;
    return true;
}

}  // namespace

void buildcomparisonchart(SheetlinkState& state, SheetlinkHost& host, int variant) {
    // The last row is taken before the block is built, because the build adds captions to column A
    // below the data.
    buildcomparisonblock(state, host, variant, 1, lastrow(datasheet(state), 1));
}

// Walks column A from the bottom up, so the summary rows added below a finished block are never
// scanned as data. With titles in rows 1 and 29, headings in 2 and 30 and data in 3 to 12 and 31
// to 40, row 40 sets blockend, the text in row 30 closes block 29 to 40, and row 2 later closes
// block 1 to 12. Rows 13 to 28 are just the 16 free rows the upper block needs.
void builddifcomparisonchart(SheetlinkState& state, SheetlinkHost& host, int variant) {
    int blockend = 0;
    for (int r = lastrow(datasheet(state), 1); r >= 1 && state.failflag == 0; --r) {
        if (numericcell(datasheet(state), r)) {
            // Empty rows below a block's last entry are not its data.
            if (blockend == 0 && !cellempty(datasheet(state), r, 1)) blockend = r;
            continue;
        }
        // A text row with no data collected below it, such as the title row met right after its
        // heading has closed the block.
        if (blockend == 0) continue;
        if (freebelow(datasheet(state), blockend)) {
            buildcomparisonblock(state, host, variant, r - 1, blockend);
        } else {
            host.notice("Rows " + std::to_string(r - 1) + " to " + std::to_string(blockend) +
                        " are not charted: the 16 rows below them are not free.");
        }
        blockend = 0;
    }
}

}  // namespace kelvor::sheetlink
