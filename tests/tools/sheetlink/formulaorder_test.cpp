// Formulas stored without values are evaluated in dependency order: a chain
// of any length, in any direction, in any order of its cells and across
// sheets gets its values; only a cell that reaches itself is left empty, with
// the warning naming each of its cells. Sums over the rest of a column take
// each cell's value once. LibreOffice gives the same values on the same
// sheets (scripts/make_converter_fixtures.sh shows how they were compared).
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "tools/workbook/formula.h"
#include "tools/workbook/workbook.h"

namespace kelvor::workbook {
namespace {

using Cells = std::vector<std::pair<int, int>>;

void putunstored(Sheet& sheet, int row, int col, const std::string& text) {
    Cell& cell = sheet.at(row, col);
    cell.kind = CellKind::formula;
    cell.formula = text;
}

// Column C of `length` formulas, each one more than its neighbour, ending
// in a stored 5: C1 = C2+1, ... (down) or C2 = C1+1, ... (up).
Cells chain(Sheet& sheet, int length, bool down) {
    Cells cells;
    for (int i = 0; i < length; ++i) {
        const int row = down ? i : i + 1;
        putunstored(sheet, row, 2, "=C" + std::to_string(down ? row + 2 : row) + "+1");
        cells.emplace_back(row, 2);
    }
    sheet.at(down ? length : 0, 2) = Cell::ofnumber(5);
    return cells;
}

TEST(FormulaOrder, AChainOfAnyLengthDirectionAndOrderGetsEveryValue) {
    struct Case {
        int length;
        bool down;
        int order;  // 0 as read, 1 reversed, 2 interleaved from both ends
    };
    const Case cases[] = {{3000, true, 0},   {3000, true, 1},    {3000, false, 0}, {3000, false, 2},
                          {100000, true, 0}, {100000, false, 1}, {100000, true, 2}};
    for (const Case& c : cases) {
        Sheet sheet;
        Cells cells = chain(sheet, c.length, c.down);
        if (c.order == 1) std::reverse(cells.begin(), cells.end());
        if (c.order == 2)
            for (std::size_t i = 0; i + 1 < cells.size() / 2; i += 2) std::swap(cells[i], cells[cells.size() - 1 - i]);
        std::vector<std::string> unevaluated;
        evaluateunstored(sheet, cells, &unevaluated);
        EXPECT_TRUE(unevaluated.empty()) << c.length << " " << c.down << " " << c.order;
        int wrong = 0;
        for (int i = 0; i < c.length; ++i) {
            const int row = c.down ? i : i + 1;
            const int steps = c.down ? c.length - i : i + 1;  // from the stored 5
            const Cell* cell = sheet.cell(row, 2);
            wrong += cell == nullptr || cell->kind != CellKind::formula || cell->number != 5 + steps ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << c.length << " " << c.down << " " << c.order;
    }
}

// S0!A1 = S1!A1+1, ..., S249!A1 = 7: the first cell of S0 reads 250 hops,
// the second 100 hops (=S150!A1), in either order.
TEST(FormulaOrder, AChainAcrossSheetsGetsItsValuesInEitherOrder) {
    for (const bool longfirst : {true, false}) {
        Workbook book;
        std::vector<Cells> cells(250);
        for (int k = 0; k < 250; ++k) {
            Sheet& s = book.addworksheet("S" + std::to_string(k));
            if (k == 249) {
                s.at(0, 0) = Cell::ofnumber(7);
                continue;
            }
            putunstored(s, 0, 0, "=S" + std::to_string(k + 1) + "!A1+1");
            cells[static_cast<std::size_t>(k)].emplace_back(0, 0);
        }
        putunstored(book.sheets[0], 0, 1, "=S0!A1");
        putunstored(book.sheets[0], 0, 2, "=S150!A1");
        cells[0] = longfirst ? Cells{{0, 1}, {0, 2}, {0, 0}} : Cells{{0, 2}, {0, 1}, {0, 0}};
        evaluateunstored(book, cells);
        EXPECT_TRUE(book.sheets[0].warnings.empty()) << longfirst;
        EXPECT_EQ(book.sheets[0].cell(0, 1)->number, 7 + 249) << longfirst;
        EXPECT_EQ(book.sheets[0].cell(0, 2)->number, 7 + 99) << longfirst;
        EXPECT_EQ(book.sheets[100].cell(0, 0)->number, 7 + 149) << longfirst;
    }
}

// A cell that reaches itself, directly, through others, through a range or
// across sheets: each cell of the cycle is empty with its warning, and so is
// a cell that reads one; the other cells keep their values.
TEST(FormulaOrder, OnlyACycleIsLeftEmptyWithAWarningForEachOfItsCells) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> formulas;  // cell of sheet One, formula
        std::vector<std::string> empty;                             // of sheet One, in row order
        const char* two;                                            // Two!A1
        std::size_t twoempty;                                       // 1 when Two!A1 is empty
    };
    const Case cases[] = {
        {{{"A1", "=A1+1"}, {"B1", "=1+2"}}, {"A1"}, "=One!Z1+1", 0},
        {{{"A1", "=B1"}, {"B1", "=C1*2"}, {"C1", "=A1"}, {"D1", "=5"}}, {"A1", "B1", "C1"}, "=One!D1", 0},
        {{{"A3", "=SUM(A1:A5)"}, {"B1", "=A2"}}, {"A3"}, "=One!A3", 1},
        {{{"A1", "=Two!A1+1"}, {"B2", "=A1*3"}, {"C1", "=2"}}, {"A1", "B2"}, "=One!A1+1", 1},
        {{{"A1", "=SUM(B:B)"}, {"B2", "=A1"}, {"C2", "=B3+1"}}, {"A1", "B2"}, "=SUM(One!C:C)", 0},
    };
    for (const Case& c : cases) {
        Workbook book;
        Sheet& one = book.addworksheet("One");
        Sheet& two = book.addworksheet("Two");
        one.at(1, 0) = Cell::ofnumber(4);  // A2
        putunstored(two, 0, 0, c.two);
        std::vector<Cells> cells(2);
        cells[1].emplace_back(0, 0);
        for (const auto& [at, formula] : c.formulas) {
            const int row = std::stoi(at.substr(1)) - 1, col = at[0] - 'A';
            putunstored(one, row, col, formula);
            cells[0].emplace_back(row, col);
        }
        evaluateunstored(book, cells);
        std::vector<std::string> warned, expected;
        for (const std::string& cell : c.empty)
            expected.push_back("Warning: the formula in cell " + cell +
                               " of sheet One cannot be evaluated; the cell is read as empty.");
        EXPECT_EQ(one.warnings, expected) << c.formulas[0].second;
        for (const std::string& cell : c.empty) {
            const int row = std::stoi(cell.substr(1)) - 1, col = cell[0] - 'A';
            EXPECT_EQ(one.cell(row, col)->kind, CellKind::blank) << cell;
        }
        EXPECT_EQ(two.warnings.size(), c.twoempty) << c.formulas[0].second;
        for (const auto& [at, formula] : c.formulas) {
            const int row = std::stoi(at.substr(1)) - 1, col = at[0] - 'A';
            if (std::find(c.empty.begin(), c.empty.end(), at) == c.empty.end()) {
                EXPECT_EQ(one.cell(row, col)->kind, CellKind::formula) << at << formula;
            }
        }
    }
}

// Each row sums the rows below it: C r = SUM(B(r+1):B$n) over formulas
// B r = A r * 2, and D r = SUM(D(r+1):D$n)/1000 + 1 over the formulas of its
// own column, no value stored; read in row order, each formula needs all
// those below it first.
TEST(FormulaOrder, SumsOverTheRestOfAColumnGetEveryValue) {
    for (const int n : {50, 3000}) {
        Sheet sheet;
        Cells cells;
        for (int r = 0; r < n; ++r) {
            sheet.at(r, 0) = Cell::ofnumber(r % 7 == 3 ? 0.5 : 1);
            putunstored(sheet, r, 1, "=A" + std::to_string(r + 1) + "*2");
            cells.emplace_back(r, 1);
            if (r == n - 1) break;
            const std::string below = std::to_string(r + 2) + ":";
            putunstored(sheet, r, 2, "=SUM(B" + below + "B$" + std::to_string(n) + ")");
            putunstored(sheet, r, 3, "=SUM(D" + below + "D$" + std::to_string(n) + ")/1000+1");
            cells.emplace_back(r, 2);
            cells.emplace_back(r, 3);
        }
        sheet.at(n - 1, 2) = Cell::ofnumber(0);
        sheet.at(n - 1, 3) = Cell::ofnumber(1);
        std::sort(cells.begin(), cells.end());
        std::vector<std::string> unevaluated;
        evaluateunstored(sheet, cells, &unevaluated);
        EXPECT_TRUE(unevaluated.empty());
        double bsum = 0, dsum = 0;
        int wrong = 0;
        for (int r = n - 1; r >= 0; --r) {
            const Cell& c = *sheet.cell(r, 2);
            const Cell& d = *sheet.cell(r, 3);
            if (r < n - 1) {
                wrong += c.kind != CellKind::formula || c.number != bsum ? 1 : 0;
                wrong += d.kind != CellKind::formula || std::fabs(d.number - (dsum / 1000 + 1)) > 1e-12 * d.number;
            }
            bsum += sheet.cell(r, 1)->number;
            dsum += d.number;
        }
        EXPECT_EQ(wrong, 0) << n;
    }
}

// What the running sums must not hide: an error in the range, a text, a
// blank, a cancellation spreadsheets show differently, several columns.
TEST(FormulaOrder, SumsOverRangesOfFormulasKeepErrorsTextsAndBlanks) {
    struct Case {
        const char* formula;
        const char* value;  // "" for an empty cell with its warning
    };
    const Case cases[] = {
        {"=SUM(B1:B4)", "13"},              // B1 = 4, B2 = "x", B3 blank, B4 = 9
        {"=SUM(B1:B4,-1,C1:C2)", "15"},     // C1 = 1+2, C2 = 0
        {"=IFERROR(SUM(B1:B5),-1)", "-1"},  // B5 = 1/0
        {"=SUM(B1:B5)", ""},                // #DIV/0!
        {"=SUM(D1:D3)", ""},                // 0.1 + 0.2 - 0.3: 0 or 5.55E-17
        {"=SUM(B:C)", ""},                  // the error of B5 again
        {"=SUM(B1:C4)", "16"},
    };
    for (const Case& c : cases) {
        Sheet sheet;
        const std::vector<std::pair<std::string, std::string>> formulas = {
            {"B1", "=2*2"}, {"B2", "=\"x\""}, {"B4", "=B1+5"}, {"B5", "=1/0"}, {"C1", "=1+2"},
            {"C2", "=0"},   {"D1", "=0.1"},   {"D2", "=0.2"},  {"D3", "=-0.3"}};
        Cells cells = {{0, 4}};
        putunstored(sheet, 0, 4, c.formula);
        for (const auto& [at, formula] : formulas) {
            putunstored(sheet, at[1] - '1', at[0] - 'A', formula);
            cells.emplace_back(at[1] - '1', at[0] - 'A');
        }
        std::vector<std::string> unevaluated;
        evaluateunstored(sheet, cells, &unevaluated);
        const Cell* e1 = sheet.cell(0, 4);
        if (*c.value == '\0') {
            EXPECT_EQ(e1->kind, CellKind::blank) << c.formula;
            EXPECT_EQ(unevaluated.front(), "E1") << c.formula;
        } else {
            ASSERT_EQ(e1->kind, CellKind::formula) << c.formula;
            EXPECT_EQ(e1->number, std::stod(c.value)) << c.formula;
        }
    }
}

// Whole rows and the workbook's defined names: a cell, a range, a constant,
// a formula and a name of one sheet; INDIRECT, unknown names and names of
// relative references stay unread.
TEST(FormulaOrder, WholeRowsAndDefinedNamesAreRead) {
    struct Case {
        const char* formula;
        const char* value;  // "" for an empty cell with its warning
    };
    const Case cases[] = {
        {"=SUM(2:2)", "7"}, {"=SUM($2:$3)", "15"},  {"=SUM(Data!2:2)", "7"},     {"=MAX(Data!$3:$3)*2", "16"},
        {"=rate*10", "5"},  {"=SUM(Scores)", "15"}, {"=SUM(scores)/half", "30"}, {"=twice+1", "15"},
        {"=Mine", "4"},     {"=missing+1", ""},     {"=INDIRECT(\"A2\")", ""},   {"=SUM(2:2", ""},
        {"=moving", ""},  // a relative reference: Data!A2 read from A1, Data!B2 from B1
    };
    for (const Case& c : cases) {
        Workbook book;
        // A2:C2 = 1 2 4 and A3 = 8 on both sheets; Data!B5 = B2/4, read
        // through the name "rate".
        for (const char* name : {"Data", "Sums"}) {
            Sheet& s = book.addworksheet(name);
            s.at(1, 0) = Cell::ofnumber(1);
            s.at(1, 1) = Cell::ofnumber(2);
            s.at(1, 2) = Cell::ofnumber(4);
            s.at(2, 0) = Cell::ofnumber(8);
        }
        putunstored(book.sheets[0], 4, 1, "=B2/4");
        Sheet& sums = book.sheets[1];
        putunstored(sums, 0, 0, c.formula);
        // Sums' own "mine" wins over Data's.
        book.names = {{"rate", -1, "Data!$B$5"}, {"scores", -1, "Data!$A$2:$C$3"},
                      {"half", -1, "0.5"},       {"twice", -1, "SUM(Data!$A$2:$C$2)*2"},
                      {"mine", 1, "Data!$C$2"},  {"mine", 0, "Data!$A$3"},
                      {"moving", -1, "Data!A2"}};
        evaluateunstored(book, {{{4, 1}}, {{0, 0}}});
        const Cell* a1 = sums.cell(0, 0);
        if (*c.value == '\0') {
            EXPECT_EQ(a1->kind, CellKind::blank) << c.formula;
            EXPECT_EQ(sums.warnings.size(), 1u) << c.formula;
        } else {
            EXPECT_TRUE(sums.warnings.empty()) << c.formula;
            EXPECT_EQ(a1->number, std::stod(c.value)) << c.formula;
        }
    }
}

// Copies of a formula: relative references move, "$" ones stay, texts and
// quoted sheet names are kept, and a reference moved off the sheet is #REF!.
TEST(FormulaOrder, AMovedFormulaMovesItsRelativeReferences) {
    struct Case {
        const char* formula;
        int rows, cols;
        const char* moved;
    };
    const Case cases[] = {
        {"A1*2", 5, 0, "A6*2"},
        {"$A$1+A1*10", 1, 1, "$A$1+B2*10"},
        {"SUM($B1:B$3)+A$1", 2, 2, "SUM($B3:D$3)+C$1"},
        {"'My sheet'!A1+Other!B2&\"A1\"", 1, 0, "'My sheet'!A2+Other!B3&\"A1\""},
        {"SUM(A:B)+SUM(3:$4)", 2, 1, "SUM(B:C)+SUM(5:$4)"},
        {"LOG10(A1)+rate+1.5E3+ROUND(C2,2)", 1, 0, "LOG10(A2)+rate+1.5E3+ROUND(C3,2)"},
        {"A2-1", -2, 0, "#REF!-1"},
        {"XFD1+1", 0, 1, "#REF!+1"},
    };
    for (const Case& c : cases) EXPECT_EQ(movedformula(c.formula, c.rows, c.cols), c.moved) << c.formula;
}

}  // namespace
}  // namespace kelvor::workbook
