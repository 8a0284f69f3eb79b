// The workbook reader: .xlsx files written through libxlsxwriter and a .xls
// file built in the test become rows of the cells' displayed texts.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "tests/tools/converters/conversiontest.h"
#include "tests/tools/converters/xlsfixture.h"
#include "tools/workbook/readworkbook.h"
#include "tools/workbook/workbook.h"
#include "tools/workbook/xlsxwrite.h"

namespace fs = std::filesystem;

namespace kelvor::kelinput {
namespace {

using workbook::Cell;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

Cell formatted(double value, const std::string& code) {
    Cell cell = Cell::ofnumber(value);
    cell.numberformat = code;
    return cell;
}

class WorkbookReader : public test::ConversionTest {
protected:
    std::string writebook(const workbook::Workbook& book, const std::string& name = "t.xlsx") {
        const std::string path = dir + "/" + name;
        std::string error;
        EXPECT_TRUE(workbook::writexlsx(book, path, &error)) << error;
        settime(path);
        return path;
    }
    // Two worksheets: "First", and "Ratings" with its data from C4 on, an
    // empty row and an empty column inside it.
    std::string ratingsbook() {
        workbook::Workbook book;
        book.addworksheet("First").at(0, 0) = Cell::oftext("wrong sheet");
        workbook::Sheet& s = book.addworksheet("Ratings");
        s.at(3, 2) = Cell::oftext("Name");
        s.at(3, 3) = Cell::oftext("Score");
        s.at(4, 2) = Cell::oftext("Ann");
        s.at(4, 3) = formatted(0.125, "0.0%");
        s.at(5, 2) = Cell::oftext("  Bo ");
        s.at(5, 3) = formatted(45000, "yyyy-mm-dd");
        s.at(7, 2) = Cell::oftext("Cy");
        s.at(7, 3) = formatted(2.5, "0.00");
        s.at(7, 5) = Cell::oftext("x");
        return writebook(book);
    }
};

TEST_F(WorkbookReader, TheChosenWorksheetIsWrittenAsDisplayedFromItsFirstCell) {
    const std::string path = ratingsbook();
    const std::vector<std::string> expected = {
        ";" + path + "\tRatings\t\tCases: 7\tVariables: 6\t" + kDate,
        ";A\tB\tC\tD\tE\tF",
        "\t\t\t\t\t",
        "\t\t\t\t\t",
        "\t\t\t\t\t",
        "\t\tName\tScore\t\t",
        "\t\tAnn\t12.5%\t\t",
        "\t\tBo\t2023-03-15\t\t",
        "\t\t\t\t\t",
        "\t\tCy\t2.50\t\tx",
    };
    EXPECT_EQ(convert("Excel", path, "2"), expected);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, "");
}

TEST_F(WorkbookReader, TheWorksheetNumberCountsFromOne) {
    const std::string path = ratingsbook();
    for (const char* line : {"1", "0", "-3", "", "1.2"}) {
        const std::vector<std::string> lines = convert("Excel", path, line);
        ASSERT_EQ(lines.size(), 3u) << line;
        EXPECT_NE(lines[0].find("\tFirst\t"), std::string::npos) << line;
        EXPECT_EQ(lines[2], "wrong sheet");
        EXPECT_EQ(status, 0);
    }
    EXPECT_TRUE(convert("Excel", path, "3").empty());
    EXPECT_EQ(err, "kelinput - Worksheet 3 not found: " + path + "\n");
    EXPECT_EQ(status, 1);
}

TEST_F(WorkbookReader, ColumnsAreNamedByTheirLetters) {
    workbook::Workbook book;
    book.addworksheet("Wide").at(0, 27) = Cell::ofnumber(1);
    std::string names = ";";
    for (char c = 'A'; c <= 'Z'; ++c) names += std::string(1, c) + "\t";
    names += "AA\tAB";
    const std::vector<std::string> lines = convert("Excel", writebook(book));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], names);
    EXPECT_EQ(lines[2], std::string(27, '\t') + "1");
}

TEST_F(WorkbookReader, AnEmptyWorksheetGivesColumnAAndOneEmptyRow) {
    workbook::Workbook book;
    book.addworksheet("Empty");
    const std::vector<std::string> lines = convert("Excel", writebook(book));
    ASSERT_EQ(lines.size(), 3u) << err;
    EXPECT_NE(lines[0].find("\tEmpty\t\tCases: 0\tVariables: 1\t"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], ";A");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(status, 0);
}

TEST_F(WorkbookReader, AnXlsFileIsReadThroughOurOwnReader) {
    const std::string path = dir + "/old.xls";
    test::writefile(path, test::xlsbytes({{"Other", {{1.0}}},
                                          {"Data", {{"name", "score"}, {"Ann", 2.5}, {"Bo", 12.0}, {{}, 0.1}}}}));
    settime(path);
    const std::vector<std::string> expected = {
        ";" + path + "\tData\t\tCases: 3\tVariables: 2\t" + kDate,
        ";A\tB",
        "name\tscore",
        "Ann\t2.5",
        "Bo\t12",
        "\t0.1",
    };
    EXPECT_EQ(convert("Excel", path, "2"), expected) << err;
    EXPECT_EQ(status, 0);
}

// As openpyxl writes them: formulas without stored values, TRUE and FALSE.
TEST_F(WorkbookReader, FormulasWithoutStoredValuesShowWhatASpreadsheetShows) {
    const std::string path = std::string(KELVOR_FIXTURES) + "/openpyxl-formulas-uncached.xlsx";
    const std::vector<std::string> lines = convert("Excel", path);
    ASSERT_EQ(lines.size(), 7u) << err;
    // E = D*2; F2 = SUM(D2:D5) = 2+3+1+4; F3 = E2+F2 = 4+10; F4 holds VLOOKUP.
    const std::vector<std::string> rows = {"person\titem\trater\trating\tdouble\t\t", "1\t1\t1\t2\t4\t10\t1",
                                           "2\t1\t1\t3\t6\t14\t0", "3\t2\t1\t1\t2\t\t", "4\t2\t1\t4\t8\t\t"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), rows);
    EXPECT_EQ(err,
              "Warning: the formula in cell F4 of sheet Ratings cannot be evaluated; the cell is read as empty.\n");
    EXPECT_EQ(status, 0);
}

// Common formulas of a rating workbook, stored without values (openpyxl):
// each as LibreOffice computes it on the same workbook, or an empty cell
// with a warning where a value is not certain. Data: A2:D4 "Ann" 2 1.5
// "Élodie", "bob" 3 -2.5 "Zoë", "Cy" 0.5 2.675 "x"; sheet Lookup A1:B3
// "Ann" 10, "Bob" 20, "Zoë" 30.
TEST_F(WorkbookReader, CommonFormulasGiveTheSpreadsheetsValueOrNone) {
    struct Case {
        const char* formula;
        const char* value;  // LibreOffice's; "" for an empty cell
    };
    const Case cases[] = {
        {"=IFERROR(B2/0,-1)", "-1"},
        {"=CONCATENATE(\"a\",B2)", "a2"},
        {"=COUNTIF(B2:B4,\">1\")", "2"},
        {"=LEFT(\"\u00c9lodie\",2)", "\u00c9l"},
        {"=LEN(\"Zo\u00eb\")", "3"},
        {"=IF(AND(B2>1,B3>2),\"both\",\"no\")", "both"},
        {"=IF(OR(B2>5,NOT(B3>5)),1,0)", "1"},
        {"=ROUND(C4,2)", "2.68"},
        {"=ROUNDUP(C2,0)", "2"},
        {"=ROUNDDOWN(C3,0)", "-2"},
        {"=ROUND(-2.5,0)", "-3"},
        {"=ABS(C3)", "2.5"},
        {"=INT(C3)", "-3"},
        {"=MOD(-1,3)", "2"},
        {"=MOD(5.5,2)", "1.5"},
        {"=LN(EXP(2))", "2"},
        {"=ROUND(PI(),4)", "3.1416"},
        {"=MEDIAN(B2:B4)", "2"},
        {"=MEDIAN(B2:C4)", "1.75"},
        {"=SUMIF(B2:B4,\">=2\",C2:C4)", "-1"},
        {"=SUMPRODUCT(B2:B4,C2:C4)", "-3.1625"},
        {"=VLOOKUP(\"bob\",Lookup!A1:B3,2,FALSE)", "20"},
        {"=VLOOKUP(\"Zo\u00eb\",Lookup!A1:B3,2,0)", "30"},
        {"=A2&\"-\"&B2", "Ann-2"},
        {"=MID(D2,2,3)", "lod"},
        {"=RIGHT(D3,2)", "o\u00eb"},
        {"=Lookup!B1+Lookup!B2", "30"},
        {"=SUM(Lookup!B1:B3)", "60"},
        {"=COUNTIF(A2:A4,\"BOB\")", "1"},
        {"=IFERROR(VLOOKUP(\"Dan\",Lookup!A1:B3,2,FALSE),\"none\")", "none"},
        {"=IF(A2=\"ann\",ROUNDUP(-1.21,1),0)", "-1.3"},
        {"=B2/0", ""},                   // #DIV/0!: an error is no datum
        {"=VLOOKUP(1,A2:D4,4)", ""},     // #N/A; an approximate lookup besides
        {"=0.1+0.2-0.3", ""},            // 0 here, 5.55E-17 in other spreadsheets
        {"=COUNTIF(A2:A4,\"b*\")", ""},  // 1: a wildcard
        {"=SUM(Missing!A1)", ""},        // #NAME?: no such sheet
    };
    const std::string path = std::string(KELVOR_FIXTURES) + "/openpyxl-common-formulas.xlsx";
    const std::vector<std::string> lines = convert("Excel", path);
    const std::size_t n = std::size(cases);
    // Description, names, headings, one row per formula: the empty rows at
    // the end are outside the used range.
    ASSERT_EQ(lines.size(), n + 3 - 5) << err;
    std::string warnings;
    for (std::size_t i = 0; i < n; ++i) {
        // Column F of row i + 2.
        const std::string line = i + 3 < lines.size() ? lines[i + 3] : std::string();
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            fields.push_back(line.substr(from, tab - from));
        fields.push_back(line.substr(from));
        EXPECT_EQ(fields.size() > 5 ? fields[5] : std::string(), cases[i].value) << cases[i].formula;
        if (*cases[i].value == '\0')
            warnings += "Warning: the formula in cell F" + std::to_string(i + 2) +
                        " of sheet Ratings cannot be evaluated; the cell is read as empty.\n";
    }
    EXPECT_EQ(err, warnings);
    EXPECT_EQ(status, 0);
}

TEST_F(WorkbookReader, AllColumnsOfAWorksheetAreRead) {
    workbook::Workbook book;
    workbook::Sheet& s = book.addworksheet("Full");
    s.at(0, 0) = Cell::oftext("first");
    s.at(0, workbook::maxcolumns - 1) = Cell::oftext("last");
    const std::vector<std::string> lines = convert("Excel", writebook(book));
    ASSERT_EQ(lines.size(), 3u) << err;
    EXPECT_EQ(lines[1].substr(lines[1].size() - 8), "\tXFC\tXFD");
    EXPECT_EQ(lines[2], "first" + std::string(workbook::maxcolumns - 1, '\t') + "last");
}

// Damaged and foreign files: the reader's message, an empty output, exit 1.
TEST_F(WorkbookReader, WhatIsNoWorkbookEndsInTheOpeningMessage) {
    const std::string good = test::readfile(ratingsbook());
    const std::pair<const char*, std::string> cases[] = {
        {"empty zip", std::string("PK\x05\x06", 4) + std::string(18, '\0')},
        {"cut workbook", good.substr(0, good.size() / 2)},
        {"damaged compound file", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, 'x')},
    };
    for (const auto& [what, bytes] : cases) {
        const std::string path = dir + "/bad.xlsx";
        test::writefile(path, bytes);
        EXPECT_TRUE(convert("Excel", path).empty()) << what;
        EXPECT_EQ(err.rfind("kelinput - The workbook " + path + " cannot be read: ", 0), 0u) << what << ": " << err;
        EXPECT_EQ(err.substr(err.size() - 102),
                  ". Save the data again from the spreadsheet program as an .xlsx workbook, and name that file in "
                  "Data=.\n")
            << what;
        EXPECT_EQ(status, 1) << what;
    }
}

// xlwt stores no formula results; LibreOffice stores them: the same rows,
// the formulas' row kept, TRUE and FALSE as 1 and 0.
TEST_F(WorkbookReader, XlsFormulaResultsAndTruthValuesAreRead) {
    const std::vector<std::string> rows = {"person\titem\trater\trating\tdouble\tflag",
                                           "1\t1\t1\t2\t4\t1",
                                           "2\t1\t1\t3\t6\t0",
                                           "3\t2\t1\t1\t2\t1",
                                           "4\t2\t1\t4\t8\t0",
                                           "5\t2\t1\t3\t\t"};
    for (const char* name : {"xlwt-formulas-booleans.xls", "libreoffice-formulas-booleans.xls"}) {
        const std::vector<std::string> lines = convert("Excel", std::string(KELVOR_FIXTURES) + "/" + name);
        ASSERT_EQ(lines.size(), 8u) << name << err;
        EXPECT_PRED2(contains, lines[0], "\tRatings\t\tCases: 5\tVariables: 6\t");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), rows) << name;
        EXPECT_EQ(status, 0);
    }
}

// Damaged .xls files, cut or with bytes overwritten anywhere: each read
// ends, and one that fails says so in one sentence.
TEST_F(WorkbookReader, DamagedXlsFilesEndInTheDamagedFileMessage) {
    const std::string good = test::readfile(std::string(KELVOR_FIXTURES) + "/libreoffice-formulas-booleans.xls");
    std::vector<std::string> damaged;
    for (std::size_t cut = 0; cut < good.size(); cut += 61) damaged.push_back(good.substr(0, cut));
    for (std::size_t at = 0; at < good.size(); at += 13)
        for (const char byte : {'\0', '\xFF', '\x7F'}) {
            std::string bytes = good;
            bytes[at] = byte;
            damaged.push_back(bytes);
        }
    const std::string path = dir + "/bad.xls";
    int refused = 0;
    for (const std::string& bytes : damaged) {
        test::writefile(path, bytes);
        workbook::Workbook book;
        std::string error;
        if (!workbook::readworkbook(path, book, &error)) {
            ++refused;
            EXPECT_EQ(error.rfind("The workbook " + path + " cannot be read: ", 0), 0u) << error;
        }
    }
    EXPECT_GT(refused, 20);
    test::writefile(path, good.substr(0, good.size() / 2));
    EXPECT_TRUE(convert("Excel", path).empty());
    EXPECT_EQ(err.rfind("kelinput - The workbook " + path + " cannot be read: ", 0), 0u) << err;
    EXPECT_EQ(status, 1);
}

// A 32-bit number written into the bytes at `at`, least significant first.
void put32at(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

// The test's .xls files hold a 512-byte header, the sector table in sector
// 0 (file offset 512), the directory in sector 1 and the workbook stream
// from sector 2 to the file's end.
constexpr std::size_t kTable = 512, kDirectory = 1024;

// Compound files whose chains loop or whose counts pass the file's end: each
// is refused in one line as a damaged file, naming it, and leaves no output.
TEST_F(WorkbookReader, LoopsAndCountsBeyondAnXlsFileAreRefusedAsDamage) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        std::string reason;
    };
    const std::string loop = "it is damaged (a chain of its sectors loops back on itself)";
    const Case cases[] = {
        {"the stream's last sector leads back to its first",
         [](std::string& b) { put32at(b, kTable + 4 * (b.size() / 512 - 2), 2); }, loop},
        {"a stream sector leads to itself", [](std::string& b) { put32at(b, kTable + 4 * 2, 2); }, loop},
        {"the directory's sector leads to itself", [](std::string& b) { put32at(b, kTable + 4 * 1, 1); }, loop},
        {"the table's own sectors come round again through their chain",
         [](std::string& b) {
             // 240 more sectors: 108 more table sectors listed in the header,
             // then a chain of table locations whose sector names itself as
             // the next, with room in the count for one more round.
             const auto first = static_cast<std::uint32_t>(b.size() / 512 - 1);
             b += std::string(240 * 512, '\0');
             put32at(b, 0x2C, 109 + 127 + 1);
             for (std::uint32_t k = 1; k < 109; ++k) put32at(b, 0x4C + 4 * k, first + k - 1);
             const std::uint32_t locations = first + 108;
             put32at(b, 0x44, locations);
             put32at(b, 0x48, 1);
             const std::size_t at = (locations + 1) * 512;
             for (std::uint32_t k = 0; k < 127; ++k) put32at(b, at + 4 * k, locations + 1 + k);
             put32at(b, at + 508, locations);
         },
         loop},
        {"the table's one sector is listed twice",
         [](std::string& b) {
             put32at(b, 0x2C, 2);
             put32at(b, 0x50, 0);
         },
         "its sector table is damaged"},
        {"the table claims more sectors than the file has", [](std::string& b) { put32at(b, 0x2C, 0x7FFFFFFF); },
         "its sector table is damaged"},
        {"the stream claims more bytes than the file has",
         [](std::string& b) { put32at(b, kDirectory + 128 + 0x78, 0x7FFFFFF0); },
         "it is damaged (its stream Workbook claims 2147483632 bytes, more than the file holds)"},
    };
    const std::string good = test::xlsbytes({{"Data", {{1.0, 2.0}, {3.0, std::string("four")}}}});
    const std::string path = dir + "/looped.xls";
    test::writefile(path, good);
    ASSERT_EQ(convert("Excel", path).size(), 4u) << err;
    for (const Case& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        test::writefile(path, bytes);
        EXPECT_TRUE(convert("Excel", path).empty()) << c.name;
        EXPECT_EQ(err,
                  "kelinput - The workbook " + path + " cannot be read: " + c.reason +
                      ". Save the data again from the spreadsheet program as an .xlsx workbook, and name that file in "
                      "Data=.\n")
            << c.name;
        EXPECT_EQ(status, 1) << c.name;
    }
}

TEST_F(WorkbookReader, AUsedRangeTooLargeToWriteIsRefused) {
    workbook::Workbook book;
    workbook::Sheet& s = book.addworksheet("Far");
    s.at(0, 0) = Cell::oftext("a");
    s.at(workbook::maxrows - 1, workbook::maxcolumns - 1) = Cell::oftext("z");
    EXPECT_TRUE(convert("Excel", writebook(book)).empty());
    EXPECT_EQ(err.rfind("kelinput - The workbook " + dir + "/", 0), 0u) << err;
    EXPECT_PRED2(contains, err,
                 " cannot be converted: the used range of worksheet 1 is 1048576 rows by 16384 columns, too large to "
                 "write. ");
    EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace kelvor::kelinput
