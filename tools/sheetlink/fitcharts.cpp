/*
 * Turns the option letters and captions in the sheet's top rows into axis, title and label
 * settings for a chart the caller has already made. readfitoptions empties A1, so it is run once
 * and its result handed to both fittitles and fitaxes. fitaxes wraps the caption an axis already
 * holds, so the captions must be in place before it runs, and a second run would wrap them again.
 * The label functions work apart from the options: fitlabels builds one text per row and
 * fitlabelseries hands the lists to the series.
 */
#include "tools/sheetlink/fitcharts.h"

#include <utility>

#include "tools/sheetlink/chartroutines.h"
#include "tools/workbook/displaytext.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

FitOptions readfitoptions(workbook::Sheet& sheet) {
    // Character 0 is skipped, so the index equals the option number. "XYYN" turns on options 1 and
    // 2 and thus twoblocks; option 3 is off by its N, the later ones because the text ends. A
    // small "y" counts as off.
    const std::string a1 = celltext(sheet, 1, 1);
    auto on = [&a1](std::size_t k) { return a1.size() > k && a1[k] == 'Y'; };
    FitOptions o;
    o.twoblocks = on(1) && on(2);
    o.fitacross = on(3);
    o.fitsteptwo = on(7);
    o.fitlogscale = on(8);
    o.ycrossesmax = on(10);
    o.xcrossesmax = on(13);
    // celltext counts from 1 and cell from 0, so both mean A1; the options survive in the copy a1.
    if (sheet.cell(0, 0) != nullptr) sheet.at(0, 0) = workbook::Cell{};
    return o;
}

std::vector<std::string> fitlabels(const workbook::Sheet& sheet, int variant, int last, int numbercol, int labelcol,
                                   int step) {
    // Row r lands at index r - 3, so the list lines up with a series starting at row 3. Variant 1
    // gives an empty list, not a list of empty texts.
    std::vector<std::string> labels;
    if (variant == 1) return labels;
    for (int r = 3; r <= last; ++r) {
        std::string label;
        if (variant == 2 || variant == 4) {
            label = workbook::generalnumber(cellnumber(sheet, r, numbercol, step));
            if (variant == 4) label += ". " + pointlabeltext(celltext(sheet, r, labelcol));
        } else {
            label = pointlabeltext(celltext(sheet, r, labelcol));
        }
        labels.push_back(label);
    }
    return labels;
}

// The logarithmic scale wins over steps of 2 when both options are on.
static void fitscale(workbook::Axis& axis, const FitOptions& o) {
    if (o.fitlogscale) {
        axis.logarithmic = true;
        axis.majorunit = axis.minorunit = 10;
    } else if (o.fitsteptwo) {
        axis.majorunit = 2;
        axis.minorunit = 1;
    } else {
        axis.majorunit = axis.minorunit = 1;
    }
}

void fitaxes(workbook::Chart& chart, const FitOptions& o, int blanksacross) {
    const bool fitacross = o.fitacross;
    // blanksacross must not be negative: the cast would turn it into a huge length and the string
    // could not be built.
    const std::string across(static_cast<std::size_t>(blanksacross), ' ');
    workbook::Axis& x = chart.x;
    workbook::Axis& y = chart.y;
    // The gridlines go with the fit axis, whichever way it runs.
    x.gridlines = fitacross;
    y.gridlines = !fitacross;
    if (fitacross) {
        fitscale(x, o);
        x.title = "Overfit" + across + x.title + across + "Underfit";
    } else {
        x.majorunit = x.minorunit = 1;
        const std::string twelve(12, ' ');
        x.title = "Less" + twelve + x.title + twelve + "More";
    }
    x.crosses = o.xcrossesmax ? workbook::Crossing::maximum : workbook::Crossing::minimum;
    const std::string ten(10, ' '), eight(8, ' ');
    // At the maximum the caption is turned the other way and read from top to bottom, so its end
    // words swap too. "Less" stays at the lower end of the axis in both cases.
    if (o.xcrossesmax) {
        y.titleangle = -90;
        y.title = fitacross ? "More" + ten + y.title + ten + "Less" : "Underfit" + eight + y.title + eight + "Overfit";
    } else {
        y.titleangle = 90;
        y.title = fitacross ? "Less" + ten + y.title + ten + "More" : "Overfit" + eight + y.title + eight + "Underfit";
    }
    if (fitacross)
        y.majorunit = y.minorunit = 1;
    else
        fitscale(y, o);
    y.crosses = o.ycrossesmax ? workbook::Crossing::maximum : workbook::Crossing::minimum;
    x.linecolour = 57;
    x.dotted = true;
    y.titlesize = 14;
}

void fittitles(SheetlinkState& state, const workbook::Sheet& sheet, const FitOptions& o) {
    const bool two = o.twoblocks, fitacross = o.fitacross;
    std::string title = celltext(sheet, 1, 2);
    if (two) title += " & " + celltext(sheet, 1, 6);
    const std::string measure = celltext(sheet, 2, 2);
    const std::string fit = celltext(sheet, 2, 3) + (o.fitlogscale ? " (log-scaled)" : "");
    std::string across = fitacross ? fit : measure, upright = fitacross ? measure : fit;
    titlechart(state, title, across, upright);
}

// The chart must already hold its first series. With only one series, labels2 is dropped.
void fitlabelseries(workbook::Chart& chart, std::vector<std::string> labels1, std::vector<std::string> labels2) {
    workbook::Series& first = chart.series[0];
    first.labels = std::move(labels1);
    first.labelplace = workbook::LabelPlace::centre;
    first.labelangle = 30;
    first.fillcolour = 28;
    if (chart.series.size() > 1) {
        workbook::Series& second = chart.series[1];
        second.labels = std::move(labels2);
        second.labelplace = workbook::LabelPlace::centre;
        second.labelangle = -30;
        second.labelitalic = true;
        second.fillcolour = 26;
    }
}

}  // namespace kelvor::sheetlink
