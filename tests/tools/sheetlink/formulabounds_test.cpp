// What a formula stored without its value may cost: a range visits only the
// cells the sheet holds, nesting deeper than the evaluator's fixed bound
// leaves the cell empty with its warning, and a chain of references of any
// length is evaluated one cell at a time.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "tools/workbook/formula.h"
#include "tools/workbook/workbook.h"

namespace kelvor::workbook {
namespace {

void putunstored(Sheet& sheet, int row, int col, const std::string& text) {
    Cell& cell = sheet.at(row, col);
    cell.kind = CellKind::formula;
    cell.formula = text;
}

// A sheet of three cells: A1 = 1, A2 = 2, B1 = 4.
Sheet threecells() {
    Sheet sheet;
    sheet.at(0, 0) = Cell::ofnumber(1);
    sheet.at(1, 0) = Cell::ofnumber(2);
    sheet.at(0, 1) = Cell::ofnumber(4);
    return sheet;
}

// The formulas are on a sheet of their own, as a range of the whole sheet
// would hold the formula itself.
TEST(FormulaBounds, RangesAsLargeAsTheSheetVisitOnlyItsCells) {
    struct Case {
        const char* formula;
        double value;
    };
    const Case cases[] = {
        {"=SUM(Data!A1:XFD1048576)", 7},
        {"=SUM(Data!A3:XFD1000)", 0},
        {"=SUM(Data!A:A)", 3},
        {"=SUM(Data!$A:$B)", 7},
        {"=MAX(Data!B:XFD)", 4},
        {"=COUNT(Data!A1:Z1048576)", 3},
        {"=AVERAGE(Data!A:A)", 1.5},
        // Every place but the three holds a blank, which is not 5.
        {"=COUNTIF(Data!A1:XFD1048576,\"<>5\")", 17179869184.0},
        {"=COUNTIF(Data!A:A,\">1\")", 1},
        {"=SUMIF(Data!A:A,\"<2\",Data!B:B)", 4},
        {"=SUMPRODUCT(Data!A:A,Data!B:B)", 4},
        {"=VLOOKUP(1,Data!A:B,2,FALSE)", 4},
        {"=VLOOKUP(2,Data!A:B,2,FALSE)", 0},
        {"=AND(Data!A:XFD)", 1},
    };
    for (const Case& c : cases) {
        Workbook book;
        book.addworksheet("Data") = threecells();
        book.sheets[0].name = "Data";
        Sheet& sums = book.addworksheet("Sums");
        putunstored(sums, 0, 0, c.formula);
        evaluateunstored(book, {{}, {{0, 0}}});
        EXPECT_TRUE(sums.warnings.empty()) << c.formula;
        EXPECT_EQ(sums.cell(0, 0)->kind, CellKind::formula) << c.formula;
        EXPECT_DOUBLE_EQ(sums.cell(0, 0)->number, c.value) << c.formula;
    }
}

// Forms that only look like references are not taken for ranges.
TEST(FormulaBounds, ReferencesBeyondTheSheetAreBeyondTheEvaluator) {
    for (const char* formula : {"=SUM(A1:XFE1)", "=SUM(A1:A1048577)", "=XFE1", "=SUM(A:XFE)"}) {
        Sheet sheet = threecells();
        putunstored(sheet, 9, 2, formula);
        std::vector<std::string> unevaluated;
        evaluateunstored(sheet, {{9, 2}}, &unevaluated);
        EXPECT_EQ(unevaluated, std::vector<std::string>{"C10"}) << formula;
    }
}

std::string repeated(const std::string& part, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += part;
    return text;
}

TEST(FormulaBounds, DeepNestingLeavesTheCellEmptyWithItsWarning) {
    const int deep = 100000;
    const std::string formulas[] = {
        "=" + repeated("(", deep) + "1" + repeated(")", deep),
        "=" + repeated("SUM(", deep) + "1" + repeated(")", deep),
        "=" + repeated("-", deep) + "1",
        "=" + repeated("+(", deep) + "1" + repeated(")", deep),
    };
    for (const std::string& formula : formulas) {
        Sheet sheet;
        putunstored(sheet, 0, 0, formula);
        std::vector<std::string> unevaluated;
        evaluateunstored(sheet, {{0, 0}}, &unevaluated);
        EXPECT_EQ(unevaluated, std::vector<std::string>{"A1"}) << formula.substr(0, 12);
        EXPECT_EQ(sheet.cell(0, 0)->kind, CellKind::blank);
        // The suite's own formulas are evaluated by the same bounded evaluator.
        EXPECT_TRUE(evaluateformula(sheet, formula).cachedtext) << formula.substr(0, 12);
    }
    // Nesting of an ordinary depth is evaluated.
    Sheet sheet;
    putunstored(sheet, 0, 0, "=" + repeated("(", 40) + "2" + repeated(")", 40) + "+" + repeated("-", 40) + "1");
    std::vector<std::string> unevaluated;
    evaluateunstored(sheet, {{0, 0}}, &unevaluated);
    EXPECT_TRUE(unevaluated.empty());
    EXPECT_EQ(sheet.cell(0, 0)->number, 3);
}

// C1 = C2+1, C2 = C3+1, ... down to a number: each formula needs the one
// below it first.
std::vector<std::pair<int, int>> chain(Sheet& sheet, int length) {
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < length; ++r) {
        putunstored(sheet, r, 2, "=C" + std::to_string(r + 2) + "+1");
        cells.emplace_back(r, 2);
    }
    sheet.at(length, 2) = Cell::ofnumber(5);
    return cells;
}

TEST(FormulaBounds, ALongChainOfReferencesGetsItsValues) {
    Sheet sheet;
    const int length = 100000;
    std::vector<std::string> unevaluated;
    evaluateunstored(sheet, chain(sheet, length), &unevaluated);
    EXPECT_TRUE(unevaluated.empty());
    EXPECT_EQ(sheet.cell(0, 2)->kind, CellKind::formula);
    EXPECT_EQ(sheet.cell(0, 2)->number, 5 + length);
    EXPECT_EQ(sheet.cell(length - 1, 2)->number, 6);
}

TEST(FormulaBounds, AShortChainIsEvaluated) {
    Sheet sheet;
    std::vector<std::string> unevaluated;
    evaluateunstored(sheet, chain(sheet, 50), &unevaluated);
    EXPECT_TRUE(unevaluated.empty());
    EXPECT_EQ(sheet.cell(0, 2)->number, 55);
}

}  // namespace
}  // namespace kelvor::workbook
