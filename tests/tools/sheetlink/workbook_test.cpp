/*
 * Follows a table through the workbook code: text is split into typed cells, formulas get values,
 * the workbook is written and read back, and numbers are formatted for display. The import and
 * formula tests work on a Sheet in memory; the file tests use a scratch folder and compare what
 * readworkbook returns with what was put in. Rows and columns count from 0, so cell(1, 2) is C2.
 * Failures come back as false with a reason in the error string.
 */
#include "tools/workbook/workbook.h"

#include <cmath>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include "tests/support/scratch.h"
#include "tests/tools/sheetlink/chartrun.h"
#include "tools/workbook/displaytext.h"
#include "tools/workbook/formula.h"
#include "tools/workbook/readworkbook.h"
#include "tools/workbook/textimport.h"
#include "tools/workbook/xlsxwrite.h"

namespace kelvor::workbook {
namespace {

struct NumberCase {
    std::string field;
    char mark;
    bool number;
    double value;
};

TEST(WorkbookImport, OnlyPlainDecimalNumbersAreNumbers) {
    // The decimal mark decides: "1,5" is 1.5 with a comma as mark and text with a point. Ordinary
    // blanks round a number are allowed, a no-break space is not. "0x10" and "1E999" stay text,
    // although strtod would read the first as 16 and overflow to infinity on the second.
    const NumberCase cases[] = {
        {".35", '.', true, 0.35},    {"1E-05", '.', true, 1e-05}, {"-2.5", '.', true, -2.5}, {" 12 ", '.', true, 12},
        {"1,5", ',', true, 1.5},     {"1,5", '.', false, 0},      {"1.5", ',', false, 0},    {"=1+2", '.', false, 0},
        {"1/2/2020", '.', false, 0}, {"12\xA0", '.', false, 0},   {"1E", '.', false, 0},     {".", '.', false, 0},
        {"1E999", '.', false, 0},    {"0x10", '.', false, 0},     {"+3", '.', true, 3},
    };
    for (const NumberCase& c : cases) {
        double v = -1;
        EXPECT_EQ(plainnumber(c.field, c.mark, &v), c.number) << c.field;
        // A refused field promises nothing about v, so the value is compared only for accepted
        // ones.
        if (c.number) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.field;
        }
    }
}

TEST(WorkbookFormulas, FormulasWithoutValuesAreEvaluatedAfterTheCellsTheyNeed) {
    Sheet sheet;
    auto formula = [&](int r, int c, const std::string& text) {
        Cell& cell = sheet.at(r, c);
        cell.kind = CellKind::formula;
        cell.formula = text;
    };
    formula(0, 0, "=B1+1");  // A1 and B1 refer to each other
    formula(0, 1, "=A1");
    formula(0, 3, "=C1+SUM(A2:A3)");  // D1 needs C1, listed after it
    formula(0, 2, "=A2*2");
    formula(0, 4, "=NPV(0.1,A2)");  // a function the evaluator does not know
    formula(0, 5, "=E1+1");         // refers to it
    sheet.at(1, 0) = Cell::ofnumber(3);
    sheet.at(2, 0) = Cell::oftext("x");
    std::vector<std::string> unevaluated;
    // The list puts D1 before C1, so evaluation has to follow references and not list order. C1 is
    // 3 * 2 = 6; D1 is 6 + SUM(3, "x") = 9, since SUM skips the text in A3.
    evaluateunstored(sheet, {{0, 0}, {0, 1}, {0, 3}, {0, 2}, {0, 4}, {0, 5}}, &unevaluated);
    EXPECT_EQ(sheet.cell(0, 2)->number, 6);
    EXPECT_EQ(sheet.cell(0, 3)->number, 9);
    // A cell in a circle, with an unknown function or depending on such a cell becomes blank
    // instead of showing a made-up 0.
    for (int c : {0, 1, 4, 5}) EXPECT_EQ(sheet.cell(0, c)->kind, CellKind::blank) << c;
    EXPECT_EQ(unevaluated, (std::vector<std::string>{"A1", "B1", "E1", "F1"}));
}

TEST(WorkbookImport, NonUtf8BytesAreCodePage1252) {
    EXPECT_EQ(tounicode("Anna\xA0"), "Anna\xC2\xA0");
    // Byte 0x80 is the euro sign and 0x96 the en dash in code page 1252. Neither can start a UTF-8
    // character, which is what marks this text as not UTF-8.
    EXPECT_EQ(tounicode("\x80 \x96"), "\xE2\x82\xAC \xE2\x80\x93");
    EXPECT_EQ(tounicode("K\xC3\xB6ln"), "K\xC3\xB6ln");  // already UTF-8
}

TEST(WorkbookImport, LinesFieldsAndQuotes) {
    Sheet sheet;
    std::string error;
    // Two tabs in a row leave a blank cell, so .35 keeps its place in the third column. Inside
    // quotes a tab belongs to the field and a doubled quote stands for one. The last line end does
    // not open a fourth row.
    ASSERT_TRUE(importtext("T\r\na\t\t.35\r\n\"x\ty\"\"z\"\t=1+2\r\n", '.', sheet, &error)) << error;
    ASSERT_EQ(sheet.usedrows(), 3);
    EXPECT_EQ(sheet.usedcolumns(), 3);
    EXPECT_EQ(sheet.cell(1, 1)->kind, CellKind::blank);
    EXPECT_EQ(sheet.cell(1, 2)->kind, CellKind::number);
    EXPECT_EQ(sheet.cell(2, 0)->text, "x\ty\"z");
    EXPECT_EQ(sheet.cell(2, 1)->kind, CellKind::text);
    EXPECT_EQ(sheet.cell(2, 1)->text, "=1+2");
}

TEST(WorkbookImport, OversizedFieldAndTooManyRowsAreRefused) {
    Sheet a;
    std::string error;
    // One character over the limit of 32767.
    EXPECT_FALSE(importtext("x\t" + std::string(32768, 'a') + "\r\n", '.', a, &error));
    EXPECT_EQ(error, "Line 1: a field holds more than 32767 characters");
    Sheet b;
    // The x lands on line maxrows + 2, but the error names line maxrows + 1, the first that does
    // not fit, even though it is empty.
    std::string rows(static_cast<std::size_t>(maxrows) + 1, '\n');
    rows += "x";
    EXPECT_FALSE(importtext(rows, '.', b, &error));
    EXPECT_EQ(error, "Line 1048577: more rows than a worksheet holds");
}

class WorkbookFiles : public test::ScratchFolderTest {};

TEST_F(WorkbookFiles, WrittenWorkbookReadsBack) {
    Workbook book;
    Sheet& s = book.addworksheet("Worksheet");
    std::string error;
    ASSERT_TRUE(importtext("Name\tValue\r\nAnna\xA0\t.35\r\n=1+2\t1E-05\r\nctl\x01x\t\r\n", '.', s, &error));
    Cell f;
    f.kind = CellKind::formula;
    f.formula = "=B2*2";
    // B2 holds 0.35, so 0.7 is the true result of the formula and is right whether a reader takes
    // the stored value or calculates it.
    f.number = 0.7;
    s.at(1, 2) = f;
    ASSERT_TRUE(writexlsx(book, dir + "/b.xlsx", &error)) << error;

    Workbook back;
    ASSERT_TRUE(readworkbook(dir + "/b.xlsx", back, &error)) << error;
    ASSERT_EQ(back.sheets.size(), 1u);
    const Sheet& r = back.sheets[0];
    EXPECT_EQ(r.name, "Worksheet");
    EXPECT_EQ(r.cell(1, 0)->text, "Anna\xC2\xA0");
    EXPECT_EQ(r.cell(1, 1)->kind, CellKind::number);
    EXPECT_DOUBLE_EQ(r.cell(1, 1)->number, 0.35);
    EXPECT_EQ(r.cell(2, 0)->kind, CellKind::text);
    EXPECT_EQ(r.cell(2, 0)->text, "=1+2");
    EXPECT_DOUBLE_EQ(r.cell(2, 1)->number, 1e-05);
    EXPECT_EQ(r.cell(3, 0)->text, "ctl x");  // no control character reaches the workbook
    EXPECT_EQ(r.cell(1, 2)->kind, CellKind::formula);
    EXPECT_EQ(r.cell(1, 2)->formula, "=B2*2");
    EXPECT_DOUBLE_EQ(r.cell(1, 2)->number, 0.7);
}

// Control characters in any text and numbers that are not finite never
// reach the workbook's XML, which a spreadsheet program could not open: they
// become blanks and text.
TEST_F(WorkbookFiles, ControlCharactersAndInfinitiesStayOutOfTheXml) {
    Workbook book;
    Sheet& s = book.addworksheet("Data\x02");
    std::string error;
    ASSERT_TRUE(importtext("Name\x1b\tValue\r\nA\x01\x7f\t1\r\n", '.', s, &error));
    for (double v : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        Cell c;
        c.kind = CellKind::number;
        c.number = v;
        // The row index is the current row count, so each value goes below the last one: the
        // import filled rows 0 and 1, and these take rows 2, 3 and 4.
        s.at(static_cast<int>(s.rows.size()), 1) = c;
    }
    ASSERT_TRUE(writexlsx(book, dir + "/c.xlsx", &error)) << error;
    zip_t* zip = zip_open((dir + "/c.xlsx").c_str(), ZIP_RDONLY, nullptr);
    ASSERT_NE(zip, nullptr);
    std::string xml;
    // These parts hold the sheet name, the numbers and the texts in that order, the three places
    // where a bad character or value could end up.
    for (const char* part : {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"})
        xml += test::zippart(zip, part);
    zip_close(zip);
    // The cast is needed where char is signed: a UTF-8 byte above 0x7f would be negative there and
    // count as a control character.
    for (char c : xml)
        EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7f);
    // libxlsxwriter writes a control character in a string as an escape such as _x0001_, which the
    // check above would not notice.
    EXPECT_EQ(xml.find("_x00"), std::string::npos);
    // An infinity printed as a number would end in "inf" just before the closing tag; the text INF
    // is upper case and does not match.
    EXPECT_EQ(xml.find("inf<"), std::string::npos);

    Workbook back;
    ASSERT_TRUE(readworkbook(dir + "/c.xlsx", back, &error)) << error;
    const Sheet& r = back.sheets.at(0);
    EXPECT_EQ(r.name, "Data ");
    EXPECT_EQ(r.cell(0, 0)->text, "Name ");
    // Each control character becomes its own blank, so the two after A give two blanks.
    EXPECT_EQ(r.cell(1, 0)->text, "A  ");
    const std::string texts[] = {"INF", "-INF", "NaN"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.cell(2 + i, 1)->kind, CellKind::text);
        EXPECT_EQ(r.cell(2 + i, 1)->text, texts[i]);
    }
}

TEST_F(WorkbookFiles, ChartSheetsAreListedAsCharts) {
    const std::string path = dir + "/c.xlsx";
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
    worksheet_write_number(ws, 0, 0, 1, nullptr);
    worksheet_write_number(ws, 1, 0, 2, nullptr);
    lxw_chartsheet* cs = workbook_add_chartsheet(wb, "Plot");
    lxw_chart* chart = workbook_add_chart(wb, LXW_CHART_LINE);
    chart_add_series(chart, nullptr, "=Data!$A$1:$A$2");
    chartsheet_set_chart(cs, chart);
    // Closing writes the file and frees the workbook with its sheets and chart, so it must come
    // before the read and none of the pointers may be used after it.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    Workbook back;
    std::string error;
    ASSERT_TRUE(readworkbook(path, back, &error)) << error;
    ASSERT_EQ(back.sheets.size(), 2u);
    EXPECT_EQ(back.sheets[0].kind, SheetKind::worksheet);
    EXPECT_EQ(back.sheets[1].kind, SheetKind::chart);
    EXPECT_EQ(back.sheets[1].name, "Plot");
}

TEST_F(WorkbookFiles, NotAWorkbookIsAnError) {
    test::writefile(dir + "/x.xlsx", "plain text");
    Workbook back;
    std::string error;
    EXPECT_FALSE(readworkbook(dir + "/x.xlsx", back, &error));
    EXPECT_FALSE(error.empty());
}

struct DisplayCase {
    double value;
    std::string format, shown;
};

TEST(WorkbookDisplay, ValuesAsDisplayed) {
    // Without a format, 1/3 is cut to 15 significant digits and 1e20 turns to an exponent. Dates
    // are day serials: 45292 is 1 January 2024, and .75 of a day is 18:00. A percent format
    // multiplies first, so 0.256 becomes 25.6 and shows as 26%. A second section formats negative
    // values without their minus sign, so -5 shows as (5.00).
    const DisplayCase cases[] = {
        {0.35, "", "0.35"},
        {1e-05, "", "0.00001"},
        {1.0 / 3, "", "0.333333333333333"},
        {123456789012.0, "", "123456789012"},
        {-2.5, "General", "-2.5"},
        {1e20, "", "1E+20"},
        {3.14159, "0.00", "3.14"},
        {-3.145, "0.0", "-3.1"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.256, "0%", "26%"},
        {0.25, "0.00%", "25.00%"},
        {12345, "0.00E+00", "1.23E+04"},
        {45292, "yyyy-mm-dd", "2024-01-01"},
        {45292, "m/d/yyyy", "1/1/2024"},
        {45292.75, "yyyy-mm-dd hh:mm", "2024-01-01 18:00"},
        {45292, "d-mmm-yy", "1-Jan-24"},
        {-5, "0.00;(0.00)", "(5.00)"},
    };
    for (const DisplayCase& c : cases)
        EXPECT_EQ(formatnumber(c.value, c.format, false), c.shown) << c.value << " " << c.format;
}

}  // namespace
}  // namespace kelvor::workbook
