// Chart code 2: the scatterplot of column C against column B, with the
// correlation of the two written live beside the caption "Correlation".
#include "common/textutil.h"
#include "tools/sheetlink/builders.h"
#include "tools/sheetlink/chartroutines.h"
#include "tools/sheetlink/chartsheets.h"
#include "tools/sheetlink/fitcharts.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/formula.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

// Charts column C against column B from row 3 down, rows 1 and 2 giving the titles, all inside the
// callback handed to runbuilder. The data sheet is prepared first (column D formats, labels), then
// the chart sheet is added and the live correlation written to the data sheet, and the series
// joins the chart last. Variant 1 draws markers; any other variant hides them and shows the labels
// instead.
void buildcorrelationchart(SheetlinkState& state, SheetlinkHost& host, int variant) {
    runbuilder(state, host, "Scatter", [&] {
        workbook::Sheet& sheet = datasheet(state);
        const int L = lastrow(sheet, 1);
        // Column D is text; D1 shows a date and time.
        for (int r = 1; r <= std::max(L, static_cast<int>(sheet.rows.size())); ++r)
            if (sheet.cell(r - 1, 3) != nullptr) sheet.at(r - 1, 3).numberformat = "@";
        // Must follow the loop, which gives D1 the text format along with the rest of the column.
        sheet.at(0, 3).numberformat = "m/d/yy h:mm AM/PM";
        std::vector<std::string> labels = fitlabels(sheet, variant, L, 1, 4, 25);

        workbook::Chart& chart = chartadd(state, 0);
        state.book.renamesheet(state.chart, "Scatterplot");
        chart.type = workbook::ChartType::scatter;
        workbook::Series s;
        s.name = celltext(sheet, 2, 1);
        s.categories = range(state, 3, 2, L, 2);
        s.values = range(state, 3, 3, L, 3);
        putvalue(sheet, 1, 5, "Correlation");
        const std::string l = std::to_string(L);
        // Row and column numbers count from 1 here: with L = 20 the formula correlates R3C2:R20C2
        // with R3C3:R20C3, the same cells as the series.
        workbook::putformula(sheet, 1, 6, "=Correl(R3C2:R" + l + "C2,R3C3:R" + l + "C3)");

        const std::string b1 = celltext(sheet, 1, 2), c1 = celltext(sheet, 1, 3);
        std::string title = b1, xtitle = celltext(sheet, 2, 2), ytitle = celltext(sheet, 2, 3);
        // A C1 of blanks counts as empty and leaves B1 alone as the title. With B1 "Height", C1
        // "Weight", B2 "cm" and C2 "kg" the title is "Height & Weight" and the axes read "cm
        // (Height)" and "kg (Weight)".
        if (!rtrimblanks(c1).empty()) {
            title = b1 + " & " + c1;
            xtitle += " (" + b1 + ")";
            ytitle += " (" + c1 + ")";
        }
        titlechart(state, title, xtitle, ytitle);
        scatterframe(state, chart, s, 6);
        if (variant == 1) {
            s.marker = workbook::Marker::automatic;
            s.markersize = 5;
        } else {
            s.marker = workbook::Marker::none;
            s.labels = labels;
            s.labelplace = workbook::LabelPlace::centre;
            s.labelangle = 30;
        }
        // push_back copies the series, so settings made on s after this would not reach the chart.
        chart.series.push_back(s);
    });
}

}  // namespace kelvor::sheetlink
