// Chart code 1: the bubble chart of measures against fit values.
#include "tools/sheetlink/builders.h"
#include "tools/sheetlink/chartroutines.h"
#include "tools/sheetlink/fitcharts.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

// Data rows start at 3 in both blocks. A BuilderFailure from any step ends the build at that
// point, and runbuilder reports it under the label "bubblevb".
void buildbubblechart(SheetlinkState& state, SheetlinkHost& host, int variant) {
    runbuilder(state, host, "bubblevb", [&] {
        workbook::Sheet& sheet = datasheet(state);
        const FitOptions o = readfitoptions(sheet);
        const int nA = lastrow(sheet, 1), nF = lastrow(sheet, 6);
        const bool two = o.twoblocks, fitacross = o.fitacross;
        // Labels are read before anything is built, so that a bad entry
        // number leaves nothing half made.
        std::vector<std::string> labels1 = fitlabels(sheet, variant, nA, 1, 5, 21);
        std::vector<std::string> labels2 = two ? fitlabels(sheet, variant, nF, 1, 10, 24) : std::vector<std::string>{};
        workbook::Chart& chart = chartadd(state, 0);
        state.book.renamesheet(state.chart, "Bubble chart");
        chart.type = workbook::ChartType::bubble;
        chart.legend = false;
        auto block = [&](int first, int last, const std::string& name) {
            workbook::Series s;
            s.name = name;
            // For the second block, where first is 6, the sizes come from column I, the measures
            // from G and the fit values from H.
            s.bubblesizes = range(state, 3, first + 3, last, first + 3);
            // The choice here and the opposite one for the categories must change together, or one
            // column would be plotted against itself.
            s.values = range(state, 3, fitacross ? first + 1 : first + 2, last, fitacross ? first + 1 : first + 2);
            s.categories = range(state, 3, fitacross ? first + 2 : first + 1, last, fitacross ? first + 2 : first + 1);
            // A thin black outline round each bubble.
            s.line = workbook::Line::solid;
            s.linecolour = 1;
            s.lineweight = 0.75;
            return s;
        };
        chart.series.push_back(block(1, nA, celltext(sheet, 1, 2)));
        if (two) chart.series.push_back(block(6, nF, celltext(sheet, 1, 6)));
        // Empties H1 to J1 where those cells exist; the null test skips absent ones. The options
        // in o were read earlier and keep their values, while fittitles below already gets the
        // sheet with these cells cleared.
        for (int c = 8; c <= 10; ++c)
            if (sheet.cell(0, c - 1) != nullptr) sheet.at(0, c - 1) = workbook::Cell{};

        fittitles(state, sheet, o);
        chart.plotborder = 16;
        fillplotarea(state, 6);
        fitaxes(chart, o, 13);

        fitlabelseries(chart, std::move(labels1), std::move(labels2));
    });
}

}  // namespace kelvor::sheetlink
