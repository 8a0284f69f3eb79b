// Spreadsheet cells kept as text, and the names that ask for a spreadsheet.
#include "analysis/report/excelcells.h"

#include <gtest/gtest.h>

using namespace kelvor;

namespace {
// The two UTF-8 bytes of the no-break space, appended to a cell to keep it as text.
const std::string nbsp = "\xC2\xA0";
}

TEST(ExcelEscape, MarksWhatASpreadsheetWouldConvert) {
    // Text of blanks alone is marked, but empty text is not. A month name counts only as part of a
    // date: "Jan 2024" is marked, "May be" is kept.
    const char* marked[] = {"12",  "3-4",        "=A1",   "+x",  "  ",    "01/02",    "-5", "1,234.5",
                            "12%", "2024-01-31", "12:30", "1e5", "5-Jan", "Jan 2024", "2*3"};
    for (const char* t : marked) EXPECT_EQ(excelescape(t), std::string(t) + nbsp) << t;
    const char* kept[] = {"A12", "Judge 3", "\"12\"", "Anne", "x-1", "May be", "3 apples", ""};
    for (const char* t : kept) EXPECT_EQ(excelescape(t), std::string(t)) << t;
    // The untrimmed text keeps its blanks.
    EXPECT_EQ(excelescape(" 12 "), " 12 " + nbsp);
}

TEST(ExcelEscape, TheBiasPlotCells) {
    struct Case {
        std::string text;
        bool marked;
    };
    // Digits and points need the whole text to look like a number or date: "1.2.2020" is marked,
    // "2. Raters" is not.
    const Case cases[] = {
        {"12", true},       {"3-4", true},     {"=A1", true},    {"+x", true},         {"  ", true},  {"01/02", true},
        {"1.5", true},      {"-2", true},      {"1,000", true},  {"1.2.2020", true},   {"2e5", true}, {"A12", false},
        {"Judge 3", false}, {"\"12\"", false}, {"Smith", false}, {"2. Raters", false}, {"R1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(excelescape(c.text), c.marked ? c.text + nbsp : c.text) << c.text;
    EXPECT_EQ(excelescape(""), "");
}

TEST(ExcelEscape, OnlyForTheExcelKind) {
    EXPECT_EQ(excelcell("Excel", "12"), "12" + nbsp);
    // Any other kind, even an empty or blank one, returns the cell unchanged.
    for (const char* kind : {"N", "Temp", "Rstat", "", " "}) EXPECT_EQ(excelcell(kind, "12"), "12") << kind;
}

// The ending is matched without regard to case and needs its point: ".xls" alone qualifies, "xls"
// does not. "N" is the answer for all other names.
TEST(ExcelName, ByTheEndOfTheName) {
    EXPECT_EQ(excelname("/out/scores.XLSX"), "Excel");
    EXPECT_EQ(excelname("a.xls"), "Excel");
    EXPECT_EQ(excelname("scores.xls.txt"), "N");
    EXPECT_EQ(excelname("scores"), "N");
    EXPECT_EQ(excelname(".xls"), "Excel");
    EXPECT_EQ(excelname("xls"), "N");
}
