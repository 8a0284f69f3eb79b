// Chart codes 5 and 6: the keyform, texts standing at coordinates on an
// otherwise empty chart; code 5 with the scale across, code 6 upright.
#include <cmath>

#include "common/textutil.h"
#include "tools/sheetlink/builders.h"
#include "tools/sheetlink/chartroutines.h"
#include "tools/sheetlink/chartsheets.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

// Strips what is drawn of an axis but leaves its limits alone, so points still stand at their
// coordinates.
static void bareaxis(workbook::Axis& axis) {
    axis.gridlines = false;
    axis.labels = false;
    axis.line = false;
    axis.title.clear();
}

// Builds two scatter series on one scale: "Measure" from columns A and B with the texts of C, and
// "Headings" from D and E with labels from F and G. The code only decides which of the two
// directions carries the scale; everything else follows from `across`.
void buildkeyformchart(SheetlinkState& state, SheetlinkHost& host, int code, int variant) {
    runbuilder(state, host, "Keyform", [&] {
        workbook::Sheet& sheet = datasheet(state);
        const bool across = code == 5;
        // This one row count bounds both series, their labels and the limits, so headings below
        // row n are left out.
        const int n = lastrow(sheet, 1);
        workbook::Chart& chart = chartadd(state, 0);
        state.book.renamesheet(state.chart, "Keyform");
        chart.type = workbook::ChartType::scatter;
        chart.legend = false;
        // A scatter series takes its horizontal coordinates from categories and its upright ones
        // from values. Code 5 therefore puts the scale column into categories, code 6 into values.
        auto place = [&](workbook::Series& s, int position, int scale) {
            workbook::Reference p = range(state, 2, position, n, position);
            workbook::Reference q = range(state, 2, scale, n, scale);
            s.values = across ? p : q;
            s.categories = across ? q : p;
        };
        workbook::Series measure;
        measure.name = "Measure";
        place(measure, 1, 2);
        measure.marker = workbook::Marker::none;
        // Row 1 is the header, so label i belongs to row i + 1: with n = 5 there are four labels,
        // for rows 2 to 5. A blank text still adds an empty label, else every later text would
        // move to the wrong point.
        for (int i = 1; i <= n - 1; ++i) {
            std::string text = celltext(sheet, i + 1, 3);
            measure.labels.push_back(trimblanks(text).empty() ? std::string() : text);
        }
        measure.labelplace = workbook::LabelPlace::centre;
        measure.labelbold = false;
        bareaxis(chart.x);
        bareaxis(chart.y);
        chart.title.clear();
        (across ? chart.y : chart.x).hidden = true;
        fillplotarea(state, 2);

        workbook::Series headings;
        headings.name = "Headings";
        place(headings, 4, 5);
        // Variant 1 shows the headings as plain markers; the other variants hide the markers and
        // let the texts stand in their place.
        if (variant == 1) {
            headings.marker = workbook::Marker::automatic;
            headings.markersize = 5;
        } else {
            headings.marker = workbook::Marker::none;
            for (int i = 1; i <= n - 1; ++i) {
                std::string heading = pointlabeltext(rtrimblanks(celltext(sheet, i + 1, 7)));
                std::string label;
                // The heading in column G decides whether the point is labelled at all: if it is
                // blank, the number in F is not shown either.
                if (!trimblanks(heading).empty()) {
                    if (variant == 2) {
                        label = celltext(sheet, i + 1, 6);
                    } else if (variant == 4) {
                        std::string number = ltrimblanks(celltext(sheet, i + 1, 6));
                        // A number that merely repeats the heading is not shown twice: "3" and
                        // "Anna" give "3. Anna", while "12" and "12" give "12".
                        label = number != heading ? number + ". " + heading : heading;
                    } else {
                        label = heading;
                    }
                    // A labelled point whose text is empty keeps an empty label.
                    if (label.empty()) label = " ";
                }
                headings.labels.push_back(label);
            }
            headings.labelplace = across ? workbook::LabelPlace::right : workbook::LabelPlace::above;
            headings.labelangle = 90;
            headings.labelbold = false;
        }
        chart.series.push_back(measure);
        chart.series.push_back(headings);

        // Room for the labels: the scale axis' upper limit raised by half
        // its range.
        workbook::Reference b = range(state, 2, 2, n, 2), e = range(state, 2, 5, n, 5);
        // Both series share the scale axis, so its limits must span columns B and E together.
        float hi = std::max(rangemax(sheet, b), rangemax(sheet, e));
        float lo = std::min(rangemin(sheet, b), rangemin(sheet, e));
        axisround(hi, lo);
        workbook::Axis& scale = across ? chart.x : chart.y;
        scale.hasmin = scale.hasmax = true;
        scale.min = singletodouble(lo);
        // With limits of -4 and 5 after axisround, half the range is 4.5, and 9.5 is rounded down
        // to 9. The lower limit gets no extra room.
        scale.max = std::floor(singletodouble(hi) + (singletodouble(hi) - singletodouble(lo)) * 0.5);
    });
}

}  // namespace kelvor::sheetlink
