// Chart code 11: the rows sorted by their sort key, then one line per row.
#include <algorithm>

#include "tools/sheetlink/builders.h"
#include "tools/sheetlink/chartroutines.h"
#include "tools/sheetlink/chartsheets.h"
#include "tools/sheetlink/sheetlinkstate.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

namespace {

// A sort key as the spreadsheet orders values: numbers, then texts; empty
// cells always last.
struct SortKey {
    // The numbers also give the ascending order of the kinds. The default of 2 lets sortkey return
    // an untouched key for an empty cell.
    int kind = 2;  // 0 number, 1 text, 2 empty
    double number = 0;
    std::string text;
};

// Row and column count from 1, while sheet.cell counts from 0. A formula sorts as a number unless
// its cached result is text; digits stored as text are not converted and sort among the texts.
SortKey sortkey(const workbook::Sheet& sheet, int row, int col) {
    SortKey k;
    const workbook::Cell* c = sheet.cell(row - 1, col - 1);
    if (c == nullptr || cellempty(sheet, row, col)) return k;
    if (c->kind == workbook::CellKind::number || (c->kind == workbook::CellKind::formula && !c->cachedtext)) {
        k.kind = 0;
        k.number = c->number;
    } else {
        k.kind = 1;
        k.text = c->text;
    }
    return k;
}

// -1, 0 or 1 for a before, equal to or after b, `descending` reversing all
// but the place of empty cells.
int order(const SortKey& a, const SortKey& b, bool descending) {
    // Empty cells are settled before the direction is applied, since the negation below would
    // otherwise bring them to the front of a descending sort.
    if (a.kind == 2 || b.kind == 2) return a.kind == b.kind ? 0 : (a.kind == 2 ? 1 : -1);
    int r;
    if (a.kind != b.kind)
        r = a.kind < b.kind ? -1 : 1;
    else if (a.kind == 0)
        r = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    else
        r = a.text < b.text ? -1 : (a.text > b.text ? 1 : 0);
    // Negating also reverses the kinds: 5, "a" and an empty cell keep that order ascending, but
    // become "a", 5, empty when descending. Texts compare byte by byte, so "Zoe" comes before
    // "adam" ascending.
    return descending ? -r : r;
}

}  // namespace

void buildlinechart(SheetlinkState& state, SheetlinkHost& host, int /*variant*/) {
    runbuilder(state, host, "Linechart", [&] {
        workbook::Sheet& sheet = datasheet(state);
        cellnumber(sheet, 1, 8, 1);
        // J1 gives the number of value columns, and the layout follows from it: with N = 4 the
        // values are in B to E, the sort key in F and the line's name in G.
        const int N = roundeven(cellnumber(sheet, 1, 10, 1));
        // Checked before any column is derived from N, so that the name column N + 3 stays within
        // the sheet.
        if (N < 0 || N + 3 > workbook::maxcolumns)
            throw BuilderFailure{1, invalidcall, "Invalid procedure call or argument"};
        const int L = lastrow(sheet, 1);
        const int keycol = N + 2, namecol = N + 3;

        // The sort: on the key column descending, then column A ascending;
        // rows that tie keep their order.
        struct Row {
            SortKey key, a;
            std::vector<workbook::Cell> cells;
        };
        // The rows are copied out in full before any is written back, because writing in place
        // would overwrite rows not yet moved. Only columns 1 to namecol travel; anything to the
        // right stays in its old row.
        std::vector<Row> rows;
        for (int r = 3; r <= L; ++r) {
            Row row{sortkey(sheet, r, keycol), sortkey(sheet, r, 1), {}};
            for (int c = 1; c <= namecol; ++c) {
                const workbook::Cell* cell = sheet.cell(r - 1, c - 1);
                row.cells.push_back(cell != nullptr ? *cell : workbook::Cell{});
            }
            rows.push_back(std::move(row));
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
            int k = order(x.key, y.key, true);
            if (k != 0) return k < 0;
            return order(x.a, y.a, false) < 0;
        });
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (int c = 1; c <= namecol; ++c) {
                const workbook::Cell& cell = rows[i].cells[static_cast<std::size_t>(c - 1)];
                // A blank must be written over an existing cell, or the content of the row that
                // stood there before would remain. Where there is no cell either, nothing is done.
                // Index i = 0 goes to zero-based row 2, which is row 3 of the sheet.
                if (cell.kind != workbook::CellKind::blank || sheet.cell(static_cast<int>(i) + 2, c - 1) != nullptr)
                    sheet.at(static_cast<int>(i) + 2, c - 1) = cell;
            }

        workbook::Chart& chart = chartadd(state, 0);
        state.book.renamesheet(state.chart, "Linechart");
        chart.type = workbook::ChartType::line;
        chart.legend = true;
        // The first data row sets both limits, so these zeros do not count: values from 40 to 60
        // give 40 and 60, not 0 and 60.
        float hi = 0, lo = 0;
        for (int r = 3; r <= L; ++r) {
            workbook::Series s;
            // Name and values are references to cells, not copies, so the sort has to be finished
            // before the series are made; the lines then come in sorted order.
            s.nameref = range(state, r, namecol, r, namecol);
            // Every series names the shared categories of row 2.
            s.categories = range(state, 2, 2, 2, N + 1);
            s.values = range(state, r, 2, r, N + 1);
            float top = rangemax(sheet, s.values), bottom = rangemin(sheet, s.values);
            if (r == 3 || top > hi) hi = top;
            if (r == 3 || bottom < lo) lo = bottom;
            s.marker = workbook::Marker::plus;
            s.markersize = 2;
            chart.series.push_back(s);
        }
        std::string title = celltext(sheet, 1, 4), xtitle = celltext(sheet, 1, 2), ytitle = celltext(sheet, 1, 3);
        titlechart(state, title, xtitle, ytitle);
        chart.y.titleangle = 90;
        chart.plotborder = 16;
        chart.x.linecolour = 57;
        // The limits cover all lines together, so they can be set only after the loop.
        valuelimits(chart.y, hi, lo);
        chart.y.crosses = workbook::Crossing::minimum;
    });
}

}  // namespace kelvor::sheetlink
