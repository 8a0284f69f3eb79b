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
    // The scan starts at the row's stored width. A row narrower than `least`, or one beyond the
    // sheet, returns that smaller width, which the caller's std::max absorbs.
    int c = r - 1 < static_cast<int>(sheet.rows.size())
                ? static_cast<int>(sheet.rows[static_cast<std::size_t>(r - 1)].size())
                : 0;
    while (c > least && trimblanks(celltext(sheet, r, c)).empty()) --c;
    return c;
}

void builddifchart(SheetlinkState& state, SheetlinkHost& host, int variant) {
    runbuilder(state, host, "difplot", [&] {
        workbook::Sheet& sheet = datasheet(state);
        formatcolumns(sheet, 2, 3, "@");
        const int L = lastrow(sheet, 1);
        const int N = blockcount(sheet, 3);
        // Blocks are taken to be equally tall, so the height is the row count over the block
        // count; the test avoids dividing by zero when there is no block.
        const int P = N > 0 ? roundeven(static_cast<double>(L) / N) : 0;
        const int Q = categorycolumn(variant);
        int E = 0, M0 = 4;
        for (int k = N - 1; k >= 0; --k) {
            workbook::Chart& chart = chartadd(state, 0);
            chart.type = workbook::ChartType::line;
            // Each block opens with three rows before its data. With 40 rows in 2 blocks P is 20,
            // and block k = 1 has its title in row 22, headings in row 23 and data in rows 24 to
            // 40.
            const int F = k * P + 4, T = (k + 1) * P;
            E = std::max(E, T);
            int M = 4;
            // Passing the running M as the lower limit ends each scan at the width already found.
            for (int r = F; r <= T; ++r) M = std::max(M, lastfilled(sheet, r, M));
            std::string caption = celltext(sheet, F - 2, 1);
            namechartsheet(state, caption);
            float hi = 0, lo = 0;
            if (!valuecolumnseries(state, host, chart, F, T, Q, M, hi, lo)) return;
            endblockchart(state, chart, celltext(sheet, 1, 1), celltext(sheet, F - 1, 2), celltext(sheet, F - 2, 1), hi,
                          lo, workbook::Crossing::maximum);
            chart.x.labelangle = 45;
            // Blocks run from last to first, so this is the width of the top block.
            if (k == 0) M0 = M;
        }
        clearlonelyblanks(sheet, 4, E, 4, M0);
    });
}

}  // namespace kelvor::sheetlink
