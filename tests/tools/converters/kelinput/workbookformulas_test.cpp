// Formulas of workbooks written without their results, converted as
// LibreOffice computes them (its values, from `soffice --convert-to xlsx` on
// the same files, are the expected ones), or empty with the warning.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/tools/converters/conversiontest.h"

namespace kelvor::kelinput {
namespace {

class WorkbookFormulas : public test::ConversionTest {
protected:
    // The rows after the description and column names, and the warnings.
    std::vector<std::string> rows(const std::string& fixture, const std::string& worksheet) {
        const std::vector<std::string> lines =
            convert("Excel", std::string(KELVOR_FIXTURES) + "/" + fixture, worksheet);
        EXPECT_EQ(status, 0) << err;
        return lines.size() < 2 ? lines : std::vector<std::string>(lines.begin() + 2, lines.end());
    }
    static std::string warnings(const std::string& sheet, const std::vector<std::string>& cells) {
        std::string text;
        for (const std::string& cell : cells)
            text += "Warning: the formula in cell " + cell + " of sheet " + sheet +
                    " cannot be evaluated; the cell is read as empty.\n";
        return text;
    }
};

// A1:A6 = 1 to 6. B1:B6 share A1*2; D1:E2 share $A$1+A1*10 (D3 names a
// group never started); F1 is an array formula, G1 holds #DIV/0! and
// G2 = IFERROR(G1,5); H1 = SUM(Other!$5:$6), H2 = SUM(Other!5:5); I1:I6 read
// defined names (a cell, a range, a constant, one unknown, one of this
// sheet); J1, J2 and Other!B1 form a cycle, J3 reads it, J4 is INDIRECT.
TEST_F(WorkbookFormulas, SharedFormulasWholeRowsAndNamesGetTheSpreadsheetsValues) {
    const std::vector<std::string> expected = {
        "1\t2\t42\t11\t21\t\t\t15\t20", "2\t4\t\t21\t41\t\t5\t7\t21", "3\t6\t\t\t\t\t\t\t2",
        "4\t8\t\t\t\t\t\t\t110.5",      "5\t10\t\t\t\t\t\t\t",        "6\t12\t\t\t\t\t\t\t200",
    };
    EXPECT_EQ(rows("shared-formulas-names-uncached.xlsx", "1"), expected);
    // Read when met: the array formula and the cell of no group; then, in row
    // order, those evaluation leaves empty.
    EXPECT_EQ(err, warnings("Ratings", {"F1", "D3", "G1", "J1", "J2", "J3", "J4", "I5"}));
    EXPECT_EQ(rows("shared-formulas-names-uncached.xlsx", "2"),
              (std::vector<std::string>{"100\t\t", "\t\t", "\t\t", "\t\t", "1\t2\t4", "8\t\t"}));
    EXPECT_EQ(err, warnings("Other", {"B1"}));
}

// xlwt writes every formula without its result.
TEST_F(WorkbookFormulas, XlsFunctionsWithoutResultsGetTheSpreadsheetsValues) {
    const std::vector<std::string> expected = {
        "3",
        "2",
        "2.46",
        "3",
        "0",
        "1",
        "4",
        "3",
        "3.14159265358979",
        "8",
        "2",
        "-1",
        "ab",
        "30.6015926535898",
        "1.3",
        "-1.2",
        "-2.56",
        "xy",
        "zbc",
        "2",
        "11.46",
        "7",
        "0",
        "3",
    };
    EXPECT_EQ(rows("xlwt-functions-uncached.xls", "1"), expected);
    // ISNA is not known, so its tokens are not read; 1/0, a lookup that
    // finds nothing, ABS of a text and SQRT(-1) are errors.
    EXPECT_EQ(err, warnings("Functions", {"A29", "A25", "A26", "A27", "A28"}));
    // The ratings =MOD(A*B+A,4) of five persons and three items.
    const std::vector<std::string> ratings = rows("xlwt-functions-uncached.xls", "2");
    ASSERT_EQ(ratings.size(), 16u);
    std::string column;
    for (std::size_t i = 1; i < ratings.size(); ++i) column += ratings[i].substr(ratings[i].rfind('\t') + 1);
    EXPECT_EQ(column, "230020210000230");
    EXPECT_EQ(err, "");
}

// The same file saved by LibreOffice, which stores each result: its error
// results are empty with the warning, as those evaluated, never their texts.
TEST_F(WorkbookFormulas, StoredErrorResultsAreEmptyWithTheWarning) {
    const std::vector<std::string> lines = rows("libreoffice-functions-results.xls", "1");
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 20, lines.end()),
              (std::vector<std::string>{"11.46", "7", "0", "3", "", "", "", "", "0"}));
    EXPECT_EQ(err, warnings("Functions", {"A25", "A26", "A27", "A28"}));
}

}  // namespace
}  // namespace kelvor::kelinput
