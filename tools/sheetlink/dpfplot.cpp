// Chart code 8: per block a "-pi" chart (a line per value column) and an
// "-ip" chart (a line per data row).
#include "common/textutil.h"
#include "tools/sheetlink/builders.h"
#include "tools/sheetlink/chartroutines.h"
#include "tools/sheetlink/chartsheets.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

// The last of the filled value columns from D on: a column is filled when
// one of rows r0 to r1 holds text in it; 3 when column D is not filled.
static int lastvaluecolumn(const workbook::Sheet& sheet, int r0, int r1) {
    int widest = 0;
    for (int r = r0; r <= r1 && r - 1 < static_cast<int>(sheet.rows.size()); ++r)
        widest = std::max(widest, static_cast<int>(sheet.rows[static_cast<std::size_t>(r - 1)].size()));
    int c = 4;
    for (; c <= widest; ++c) {
        bool filled = false;
        for (int r = r0; r <= r1 && !filled; ++r) filled = !trimblanks(celltext(sheet, r, c)).empty();
        if (!filled) break;
    }
    return c - 1;
}

void builddpfchart(SheetlinkState& state, SheetlinkHost& host, int variant) {
    runbuilder(state, host, "dipfplot", [&] {
        workbook::Sheet& sheet = datasheet(state);
        const int n = lastrow(sheet, 1);
        const int b = blockcount(sheet, 2);
        const int m = b > 0 ? roundeven(static_cast<double>(n) / b) : 0;
        const int x = categorycolumn(variant);
        int rmax = 0, c0 = 3;
        // Block k's chart sheet, named from the block's title and `suffix`.
        auto blockchart = [&](int k, const char* suffix) -> workbook::Chart& {
            workbook::Chart& chart = chartadd(state, 0);
            chart.type = workbook::ChartType::line;
            std::string name = celltext(sheet, k * m + 2, 1) + suffix;
            namechartsheet(state, name);
            rmax = std::max(rmax, (k + 1) * m);
            return chart;
        };
        auto finish = [&](workbook::Chart& chart, const std::string& xtitle, int k, float hi, float lo) {
            endblockchart(state, chart, celltext(sheet, 1, 1), xtitle, celltext(sheet, k * m + 2, 1), hi, lo,
                          workbook::Crossing::minimum);
        };
        for (int k = b - 1; k >= 0; --k) {
            workbook::Chart& chart = blockchart(k, "-pi");
            const int r0 = k * m + 4, r1 = (k + 1) * m;
            const int c = lastvaluecolumn(sheet, r0, r1);
            if (k == 0) c0 = c;
            float hi = 0, lo = 0;
            if (!valuecolumnseries(state, host, chart, r0, r1, x, c, hi, lo)) return;
            finish(chart, celltext(sheet, r0 - 1, 2), k, hi, lo);
        }
        for (int k = b - 1; k >= 0; --k) {
            workbook::Chart& chart = blockchart(k, "-ip");
            const int r0 = k * m + 4;
            int colour = 0;
            float hi = 0, lo = 0;
            for (int j = 1; j <= m - 3; ++j) {
                const int row = r0 + j - 1;
                workbook::Series s;
                s.categories = range(state, 3, 4, 3, c0);
                s.values = range(state, row, 4, row, c0);
                s.name = celltext(sheet, row, 2);
                if (!addlineseries(state, host, chart, s, colour, hi, lo, j == 1)) return;
            }
            finish(chart, celltext(sheet, 2, 4), k, hi, lo);
        }
        clearlonelyblanks(sheet, 4, rmax, 4, c0);
    });
}

}  // namespace kelvor::sheetlink
