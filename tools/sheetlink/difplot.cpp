// Chart code 7: one line chart per class block, one series per value column.
#include "common/textutil.h"
#include "tools/sheetlink/builders.h"
#include "tools/sheetlink/chartroutines.h"
#include "tools/sheetlink/chartsheets.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

// The last column of row r whose trimmed text is not empty, at least `least`.
static int lastfilled(const workbook::Sheet& sheet, int r, int least) {
    int c = r - 1 < static_cast<int>(sheet.rows.size())
                ? static_cast<int>(sheet.rows[static_cast<std::size_t>(r - 1)].size()) : 0;
    while (c > least && trimblanks(celltext(sheet, r, c)).empty()) --c;
    return c;
}

void difplot(SheetlinkState& state, SheetlinkHost& host, int variant) {
    runbuilder(state, host, "difplot", [&] {
        workbook::Sheet& sheet = datasheet(state);
        formatcolumns(sheet, 2, 3, "@");
        const int L = lastrow(sheet, 1);
        int N = roundeven(leadingnumber(celltext(sheet, 1, 5)));
        if (N == 0) N = 3;
        if (N > 32768) throw BuilderFailure{2, 6, "Overflow"};
        const int P = N > 0 ? roundeven(static_cast<double>(L) / N) : 0;
        const int Q = variant == 3 ? 2 : variant == 4 ? 3 : 1;
        int E = 0, M0 = 4;
        for (int k = N - 1; k >= 0; --k) {
            workbook::Chart& chart = chartadd(state, 0);
            chart.type = workbook::ChartType::line;
            const int F = k * P + 4, T = (k + 1) * P;
            E = std::max(E, T);
            int M = 4;
            for (int r = F; r <= T; ++r) M = std::max(M, lastfilled(sheet, r, M));
            std::string caption = celltext(sheet, F - 2, 1);
            validate(state, caption);
            int colour = 0;
            float hi = 0, lo = 0;
            for (int j = 1; j <= M - 3; ++j) {
                workbook::Series s;
                s.categories = range(state, F, Q, T, Q);
                s.values = range(state, F, j + 3, T, j + 3);
                s.name = celltext(sheet, F - 1, j + 3);
                if (!addlineseries(state, host, chart, s, colour, hi, lo, j == 1)) return;
            }
            std::string title = celltext(sheet, 1, 1), xtitle = celltext(sheet, F - 1, 2),
                        ytitle = celltext(sheet, F - 2, 1);
            Dotitles(state, title, xtitle, ytitle);
            valuelimits(chart.y, hi, lo);
            chart.y.crosses = workbook::Crossing::maximum;
            chart.x.labelangle = 45;
            plotfill(state, 2);
            chart.plotborder = 1;
            chart.legend = true;
            chart.legendborder = true;
            if (k == 0) M0 = M;
        }
        clearlonelyblanks(sheet, 4, E, 4, M0);
    });
}

}  // namespace kelvor::sheetlink
