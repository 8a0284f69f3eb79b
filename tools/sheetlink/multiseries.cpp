// Chart code 9: one line chart per block of the bias/interaction file, one
// series per data row across the block's columns.
#include <vector>

#include "common/textutil.h"
#include "tools/sheetlink/builders.h"
#include "tools/sheetlink/chartroutines.h"
#include "tools/sheetlink/chartsheets.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

namespace {

// Rows and columns count from 1. Row first + 1 holds the category names and the data start at
// first + 2. A lastcolumn of 3 means that no value column was found.
struct Block {
    int first = 0, last = 0, lastcolumn = 3;  // header row, last data row, last value column
};

// An empty cell in column A closes a block. The scan goes one row past the last so that the final
// block is closed too: with A2 to A6 and A8 to A12 filled it runs to row 13 and finds the blocks 2
// to 6 and 8 to 12.
std::vector<Block> findblocks(const workbook::Sheet& sheet) {
    const int R = lastrow(sheet, 1) + 1;
    std::vector<Block> blocks;
    Block b;
    b.first = 2;
    for (int r = 3; r <= R; ++r) {
        if (!cellempty(sheet, r, 1)) continue;
        b.last = r - 1;
        blocks.push_back(b);
        b = Block{};
        b.first = r + 1;
    }
    for (Block& block : blocks) {
        // The width is read from the category row, starting at column D, and the first blank ends
        // it. With D to F filled, c stops at 7 and lastcolumn is 6.
        int c = 4;
        while (c <= workbook::maxcolumns && !trimblanks(celltext(sheet, block.first + 1, c)).empty()) ++c;
        block.lastcolumn = c - 1;
    }
    return blocks;
}

}  // namespace

void buildmultiserieschart(SheetlinkState& state, SheetlinkHost& host, int variant) {
    runbuilder(state, host, "amrmtvplot", [&] {
        workbook::Sheet& sheet = datasheet(state);
        formatcolumns(sheet, 2, 3, "@");
        const std::vector<Block> blocks = findblocks(sheet);
        if (blocks.empty()) throw BuilderFailure{2, 9, "Subscript out of range"};
        // The variant picks the column that names the lines; 0 leaves them unnamed, and the chart
        // then gets no legend.
        const int namecolumn = variant == 2 ? 1 : variant == 3 ? 2 : variant == 4 ? 3 : 0;
        for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) {
            workbook::Chart& chart = chartadd(state, 0);
            chart.type = workbook::ChartType::line;
            std::string code = celltext(sheet, b->first, 1);
            namechartsheet(state, code);
            std::string title = celltext(sheet, 1, 1), valuetitle = celltext(sheet, b->first, 2),
                        categorytitle = celltext(sheet, b->first, 4);
            // The header and category rows are not data: the block 2 to 6 has h = 3 and three data
            // rows, 4 to 6.
            const int h = b->first + 1, rows = b->last - b->first - 1;
            int colour = 0;
            float hi = 0, lo = 0;
            for (int i = 1; i <= rows; ++i) {
                const int d = b->first + 1 + i;
                workbook::Series s;
                s.categories = range(state, h, 4, h, b->lastcolumn);
                s.values = range(state, d, 4, d, b->lastcolumn);
                if (namecolumn != 0) s.name = celltext(sheet, d, namecolumn);
                s.lineweight = 2;
                // Colour and limits carry over from line to line, with i == 1 marking the start of
                // a chart. A false result leaves the whole build, so the remaining charts and the
                // clearing of blanks below are skipped.
                if (!addlineseries(state, host, chart, s, colour, hi, lo, i == 1)) return;
            }
            chart.legend = namecolumn != 0;
            chart.legendborder = chart.legend;
            titlechart(state, title, categorytitle, valuetitle);
            valuelimits(chart.y, hi, lo);
            const std::string& name = state.book.sheets[static_cast<std::size_t>(state.chart)].name;
            // The axis is reversed when the third character of the sheet's name is a point, as in
            // "30.1" but not "9.1".
            chart.y.reverse = name.size() >= 3 && name[2] == '.';
            chart.y.crosses = workbook::Crossing::maximum;
            chart.x.labelangle = 45;
            fillplotarea(state, 2);
            chart.plotborder = 1;
        }
        // A lone blank marks a missing value: emptied, it shows as a gap.
        for (const Block& b : blocks) clearlonelyblanks(sheet, b.first + 2, b.last, 4, b.lastcolumn);
    });
}

}  // namespace kelvor::sheetlink
