// Chart code 10: the three cluster-pair scatterplots with confidence bands,
// the identity line and the empirical regression line.
#include "common/textutil.h"
#include "tools/sheetlink/builders.h"
#include "tools/sheetlink/chartroutines.h"
#include "tools/sheetlink/chartsheets.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/displaytext.h"
#include "tools/workbook/formula.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

namespace {

// Cluster i is plotted across and cluster j upwards. Each band takes two adjacent columns, x then
// y, so ux = 11 means the upper band is in 11 and 12 and, with lx = 13, the lower one in 13 and
// 14.
struct Pair {
    int i, j, ux, lx;  // clusters and the first upper and lower band columns
};

// The statistics block below the table in the pair's columns ux and uy.
void statistics(workbook::Sheet& sheet, int last, int cx, int cy, int ux) {
    const int uy = ux + 1;
    auto n = [](int v) { return std::to_string(v); };
    auto put = [&](int row, int col, const std::string& formula) { workbook::putformula(sheet, row, col, formula); };
    // Formulas use R1C1 references: with cx = 5 and last = 40 this is "R3C5:R40C5", the x measures
    // without the two heading rows.
    const std::string xs = "R3C" + n(cx) + ":R" + n(last) + "C" + n(cx);
    const std::string ys = "R3C" + n(cy) + ":R" + n(last) + "C" + n(cy);
    const std::string mx = "R" + n(last + 3) + "C" + n(ux), my = "R" + n(last + 3) + "C" + n(uy);
    const std::string sx = "R" + n(last + 4) + "C" + n(ux), r = "R" + n(last + 5) + "C" + n(ux);
    put(last + 3, ux, "=AVERAGE(" + xs + ")");
    put(last + 3, uy, "=AVERAGE(" + ys + ")");
    put(last + 4, ux, "=STDEV(" + xs + ")");
    put(last + 5, ux, "=CORREL(" + xs + "," + ys + ")");
    // Rows last+6 and last+7 hold the two end points of the trend line, with x two standard
    // deviations above and below its mean. The trend series in buildclusterchart refers to exactly
    // these rows, so both places must change together.
    put(last + 6, ux, "=" + mx + "+2*" + sx);
    put(last + 6, uy, "=" + my + "+2*" + sx + "*" + r);
    put(last + 7, ux, "=" + mx + "-2*" + sx);
    put(last + 7, uy, "=" + my + "-2*" + sx + "*" + r);
}

}  // namespace

// Labels are prepared once, before any chart sheet exists, and shared by the three charts; a bad
// entry number therefore fails before anything is added. Each pair then gets its own sheet with
// four series: the data, two bands and the identity line, followed by a fifth for the trend.
void buildclusterchart(SheetlinkState& state, SheetlinkHost& host, int variant) {
    runbuilder(state, host, "clusterse", [&] {
        workbook::Sheet& sheet = datasheet(state);
        const std::string measured = celltext(sheet, 2, 1);
        // Column B sets the length of the table for all three charts. The rows below last are used
        // for the identity end points and the statistics block.
        const int last = lastrow(sheet, 2);
        std::vector<std::string> labels;
        if (variant != 1)
            for (int r = 3; r <= last; ++r) {
                std::string text;
                const std::string y = trimblanks(celltext(sheet, r, 25));
                if (variant == 2) {
                    // The number from column A is required here, so a text that does not read as a
                    // number fails the whole build at step 16.
                    text = workbook::generalnumber(cellnumber(sheet, r, 1, 16));
                } else if (variant == 3) {
                    // A blank entry in column Y gets "." so that the point still shows a mark,
                    // since the data markers are switched off for this variant.
                    text = pointlabeltext(y.empty() ? "." : y);
                } else if (variant == 4) {
                    std::string number = workbook::generalnumber(cellnumber(sheet, r, 1, 16));
                    // Entry number 7 with "Reading" in column Y gives "7. Reading"; without a text
                    // the number stands alone.
                    text = pointlabeltext(y.empty() ? number : number + ". " + y);
                } else {
                    text = " ";  // labelled, but with the empty text it starts with
                }
                labels.push_back(text);
            }
        // The order of this table is the order in which the sheets are added: Cluster-2-3,
        // Cluster-1-3, Cluster-1-2.
        const Pair pairs[] = {{2, 3, 21, 23}, {1, 3, 16, 18}, {1, 2, 11, 13}};
        for (const Pair& p : pairs) {
            // Measures lie in every second column: clusters 1, 2 and 3 are in columns 3, 5 and 7.
            // For the pair 2 and 3 this gives cx = 5 and cy = 7.
            const int cx = 2 * p.i + 1, cy = 2 * p.j + 1;
            workbook::Chart& chart = chartadd(state, 0);
            const std::string b1 = celltext(sheet, 1, 2);
            std::string xtitle = b1 + " - " + measured + " measures for Cluster " + std::to_string(p.i);
            std::string ytitle = b1 + " - " + measured + " measures for Cluster " + std::to_string(p.j);
            state.book.renamesheet(state.chart, "Cluster-" + std::to_string(p.i) + "-" + std::to_string(p.j));
            chart.type = workbook::ChartType::scatter;
            chart.legend = false;
            std::string title =
                b1 + " - " + measured + " measures for Clusters " + std::to_string(p.i) + " and " + std::to_string(p.j);
            titlechart(state, title, xtitle, ytitle);
            chart.y.titleangle = 90;
            chart.plotborder = 16;
            fillplotarea(state, 2);

            workbook::Series data;
            data.name = measured + " " + std::to_string(p.i) + " " + std::to_string(p.j);
            data.categories = range(state, 3, cx, last, cx);
            data.values = range(state, 3, cy, last, cy);
            float ymax = rangemax(sheet, data.values), ymin = rangemin(sheet, data.values);
            float xmax = rangemax(sheet, data.categories), xmin = rangemin(sheet, data.categories);
            if (variant == 1) {
                data.markersize = 5;
            } else {
                // The labels take the place of the markers and are centred on the points, so the
                // text itself shows where each point lies.
                data.marker = workbook::Marker::none;
                data.labels = labels;
                data.labelplace = workbook::LabelPlace::centre;
                data.labelangle = -30;
            }
            // Limits come from the data points alone; the bands, identity line and trend do not
            // widen the axes.
            valuelimits(chart.y, ymax, ymin);
            valuelimits(chart.x, xmax, xmin);
            chart.x.linecolour = 57;
            chart.series.push_back(data);

            auto band = [&](const std::string& name, int xc, const std::string& trend) {
                workbook::Series s;
                s.name = name;
                s.categories = range(state, 3, xc, last, xc);
                s.values = range(state, 3, xc + 1, last, xc + 1);
                // Neither line nor marker is drawn for the band's own points, which leaves the
                // trendline fitted to them as the visible curve.
                s.line = workbook::Line::none;
                s.marker = workbook::Marker::none;
                s.trendline = workbook::Trendline{true, 2, trend, 0};
                return s;
            };
            chart.series.push_back(
                band("Upper 95% Confidence Interval", p.ux, "Upper two-sided 95% confidence interval"));
            chart.series.push_back(
                band("Lower 95% Confidence Interval", p.lx, "Lower two-sided 95% confidence interval"));
            workbook::Series identity;
            identity.name = "Identity";
            // Using one range for both coordinates puts the two points on y = x. Their values are
            // read from the two rows below the table in column cx; this builder does not write
            // them.
            identity.categories = identity.values = range(state, last + 1, cx, last + 2, cx);
            identity.line = workbook::Line::dotted;
            identity.linecolour = 1;
            identity.lineweight = 1;
            identity.marker = workbook::Marker::none;
            identity.smooth = true;
            chart.series.push_back(identity);

            // Each pair writes in its own columns, 11 and 12, 16 and 17, or 21 and 22, so the
            // three blocks do not overwrite one another. They start at last+3, below the table and
            // the identity rows.
            statistics(sheet, last, cx, cy, p.ux);
            workbook::Series trend;
            trend.name = "Empirical trend";
            trend.categories = range(state, last + 6, p.ux, last + 7, p.ux);
            trend.values = range(state, last + 6, p.ux + 1, last + 7, p.ux + 1);
            // Only the fitted trendline shows, because the two end points themselves have neither
            // line nor marker.
            trend.line = workbook::Line::none;
            trend.marker = workbook::Marker::none;
            trend.smooth = true;
            trend.trendline = workbook::Trendline{true, 1, "Regression line", 3};
            chart.series.push_back(trend);
        }
    });
}

}  // namespace kelvor::sheetlink
