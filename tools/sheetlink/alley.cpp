// Chart code 13: the Construct Alley, items placed by measure and fit with
// error bars of the measure's standard error along the measure.
#include "tools/sheetlink/builders.h"
#include "tools/sheetlink/chartroutines.h"
#include "tools/sheetlink/fitcharts.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

// Options, row counts and labels are read before chartadd, so a BuilderFailure raised by that
// reading leaves no half-built chart sheet in the book. The first block is plotted from columns B
// to D; the second, from G to I, is added only when the options report two blocks.
void buildconstructalleychart(SheetlinkState& state, SheetlinkHost& host, int variant) {
    runbuilder(state, host, "alley", [&] {
        workbook::Sheet& sheet = datasheet(state);
        const FitOptions o = readfitoptions(sheet);
        // Each block has its own length, taken from column A or F, so the two series may end on
        // different rows.
        const int nA = lastrow(sheet, 1), nF = lastrow(sheet, 6);
        const bool two = o.twoblocks, fitacross = o.fitacross;
        std::vector<std::string> labels1 = fitlabels(sheet, variant, nA, 1, 5, 21);
        std::vector<std::string> labels2 = two ? fitlabels(sheet, variant, nF, 6, 10, 24) : std::vector<std::string>{};
        workbook::Chart& chart = chartadd(state, 0);
        state.book.renamesheet(state.chart, "Construct Alley");
        chart.type = workbook::ChartType::scatter;
        chart.legend = false;
        auto table = [&](int first, int last, const std::string& name) {
            workbook::Series s;
            s.name = name;
            // With first = 6 the measures are in G, the fit values in H and the error amounts in
            // I. If fitacross is set, H then supplies the horizontal positions and G the vertical
            // ones.
            const int measure = first + 1, fit = first + 2, amounts = first + 3;
            s.values = range(state, 3, fitacross ? measure : fit, last, fitacross ? measure : fit);
            s.categories = range(state, 3, fitacross ? fit : measure, last, fitacross ? fit : measure);
            s.errorbars.present = true;
            s.errorbars.alongx = !fitacross;  // always along the measure
            s.errorbars.amounts = range(state, 3, amounts, last, amounts);
            if (variant != 1) s.marker = workbook::Marker::none;
            return s;
        };
        chart.series.push_back(table(1, nA, celltext(sheet, 1, 2)));
        if (two) chart.series.push_back(table(6, nF, celltext(sheet, 1, 6)));
        fitlabelseries(chart, std::move(labels1), std::move(labels2));
        fittitles(state, sheet, o);
        chart.plotborder = 14;
        fillplotarea(state, 6);
        fitaxes(chart, o, 12);
    });
}

}  // namespace kelvor::sheetlink
