/*
 * Checks the text type that workbook cells use, first alone and then through a workbook written to
 * disk and read back. Contents are compared as usual, but sharing is checked by comparing c_str()
 * pointers: equal pointers mean that the bytes are held once. The last test relies on the reader
 * to restore that sharing, since the file is all that passes between the two workbooks.
 */
#include "tools/workbook/celltext.h"

#include <gtest/gtest.h>
#include <sstream>

#include "tests/support/scratch.h"
#include "tools/workbook/readworkbook.h"
#include "tools/workbook/workbook.h"
#include "tools/workbook/xlsxwrite.h"

namespace kelvor::workbook {
namespace {

// A sheet of plain numbers is what the largest workbooks hold: their cells
// must stay this small.
static_assert(sizeof(Cell) <= 40, "a cell of a number takes 40 bytes at most");

TEST(CellTexts, ReadAsTheTextGivenAndAnEmptyOneHoldsNothing) {
    // The last text has a zero byte in the middle and is built with its length, 3. A conversion
    // that went by the terminating zero would cut it to "a".
    const std::string texts[] = {"", "0.00", "=SUM(A1:A9)", std::string(100, 'x'), std::string("a\0b", 3)};
    for (const std::string& t : texts) {
        CellText text(t);
        EXPECT_EQ(text.str(), t);
        EXPECT_EQ(text, t);
        EXPECT_EQ(text.empty(), t.empty());
        EXPECT_EQ(text.size(), t.size());
        EXPECT_EQ("=" + text + std::string("!"), "=" + t + "!");
        EXPECT_EQ(std::string(text.begin(), text.end()), t);
        std::ostringstream shown;
        shown << text;
        EXPECT_EQ(shown.str(), t);
        if (t.empty()) {
            // Two empty texts give the same pointer, so an empty text has no storage of its own.
            EXPECT_EQ(text.str().c_str(), CellText().c_str()) << "no bytes of its own";
        }
    }
}

TEST(CellTexts, CopiesShareTheirBytesAndOutliveTheOriginal) {
    CellText copy;
    {
        CellText original(std::string("#,##0.00;[Red](#,##0.00)"));
        copy = original;
        EXPECT_EQ(copy.c_str(), original.c_str());
        // Giving the original a new value must not reach the copy that shared its bytes.
        original = "@";
        EXPECT_EQ(original, "@");
        EXPECT_EQ(copy, "#,##0.00;[Red](#,##0.00)");
    }
    EXPECT_EQ(copy, "#,##0.00;[Red](#,##0.00)");
    CellText moved = std::move(copy);
    EXPECT_EQ(moved, "#,##0.00;[Red](#,##0.00)");
    moved.clear();
    EXPECT_TRUE(moved.empty());
    // A moved-from text may be assigned to again, here with an empty one.
    copy = moved;
    EXPECT_TRUE(copy.empty());
}

class ReadCellTexts : public test::ScratchFolderTest {};

// A column of one number format and one shared text holds each once, however
// many cells show it.
TEST_F(ReadCellTexts, CellsOfOneFormatOrSharedStringHoldItOnce) {
    Workbook book;
    Sheet& s = book.addworksheet("Data");
    for (int r = 0; r < 3; ++r) {
        s.at(r, 0) = Cell::ofnumber(r + 0.5);
        s.at(r, 0).numberformat = "0.000";
        // Long enough not to fit inside a string object itself, so sharing it matters.
        s.at(r, 1) = Cell::oftext("the same text, longer than a short string");
    }
    std::string error;
    ASSERT_TRUE(writexlsx(book, dir + "/t.xlsx", &error)) << error;
    Workbook read;
    ASSERT_TRUE(readworkbook(dir + "/t.xlsx", read, &error)) << error;
    const Sheet& r = read.sheets.at(0);
    // Starts at the second row, as each row is compared with the first.
    for (int row = 1; row < 3; ++row) {
        EXPECT_EQ(r.cell(row, 0)->numberformat, "0.000");
        EXPECT_EQ(r.cell(row, 0)->numberformat.c_str(), r.cell(0, 0)->numberformat.c_str());
        EXPECT_EQ(r.cell(row, 1)->text, "the same text, longer than a short string");
        EXPECT_EQ(r.cell(row, 1)->text.c_str(), r.cell(0, 1)->text.c_str());
    }
}

}  // namespace
}  // namespace kelvor::workbook
