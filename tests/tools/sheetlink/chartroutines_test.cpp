/*
 * Tests the small helpers behind the charts, then the workbook formulas those charts' sheets use.
 * The chart helpers work on a fresh run state and a recording host: a failure shows as a fail flag
 * in the state and a message box kept by the host, so tests of good input check that neither
 * appeared. The formula tests need no host; they translate R1C1 references and evaluate formulas
 * on a small sheet filled by hand.
 */
#include "tools/sheetlink/chartroutines.h"

#include <cmath>
#include <gtest/gtest.h>

#include "tests/tools/sheetlink/recordinghost.h"
#include "tools/workbook/formula.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {
namespace {

TEST(SheetlinkNextcolor, HandsOutThePatternsColoursThenStartsAgain) {
    // The 33 colour indexes in the order they are handed out, starting from 0. They rise with
    // gaps, and the 34th call gives 1 again.
    const std::vector<int> expected = {1,  3,  4,  5,  7,  9,  10, 11, 12, 13, 14, 16, 18, 21, 22, 23, 33,
                                       38, 39, 41, 42, 43, 44, 45, 46, 47, 49, 50, 51, 52, 53, 55, 56};
    auto state = test::freshstate();
    test::RecordingHost host;
    int colour = 0;
    std::vector<int> got;
    for (int k = 0; k < 33; ++k) {
        nextcolourindex(state, host, colour);
        got.push_back(colour);
    }
    EXPECT_EQ(got, expected);
    nextcolourindex(state, host, colour);
    EXPECT_EQ(colour, 1);
    // An index that isn't in the list, such as 2, moves to the next one that is, 3. The last, 56,
    // and anything above it go back to 1.
    const std::pair<int, int> steps[] = {{2, 3}, {23, 33}, {55, 56}, {56, 1}, {57, 1}, {90, 1}};
    for (auto [from, to] : steps) {
        int c = from;
        nextcolourindex(state, host, c);
        EXPECT_EQ(c, to) << from;
    }
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(state.failflag, 0);
}

TEST(SheetlinkNextcolor, ANegativeIndexFails) {
    auto state = test::freshstate();
    test::RecordingHost host;
    int colour = -1;
    nextcolourindex(state, host, colour);
    // A failure is reported in two ways: the flag becomes -1 and one message box names the
    // routine.
    EXPECT_EQ(state.failflag, -1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].second.find("at Nextcolor: "), std::string::npos) << host.boxes[0].second;
}

TEST(SheetlinkMarkquote, ReplacesTheFirstHyphenOfAnApostrophedLabel) {
    // With a leading apostrophe, the first hyphen becomes an en dash (E2 80 93 in UTF-8), and the
    // apostrophe and blanks before it go; later hyphens stay. Without a hyphen, or without the
    // apostrophe, the label is returned as it is, so "'12" keeps its apostrophe. The literals are
    // split so that the digit after \x93 isn't read as part of the escape.
    const std::pair<std::string, std::string> cases[] = {
        {"'3-4",
         "3\xE2\x80\x93"
         "4"},
        {" '1-2",
         "1\xE2\x80\x93"
         "2"},
        {"'1-2-3",
         "1\xE2\x80\x93"
         "2-3"},
        {"'12", "'12"},
        {"1-2", "1-2"},
        {"", ""},
    };
    for (const auto& [label, shown] : cases) EXPECT_EQ(pointlabeltext(label), shown) << label;
}

TEST(SheetlinkDotitles, TrimsInPlaceAndFillsEmptyTitles) {
    auto state = test::freshstate();
    state.book.addworksheet("Worksheet");
    // titlechart works on the current chart, so one has to be added first.
    chartadd(state, 0);
    std::string title = "  Title  ", x = "", y = "   ";
    // The three strings are changed in place: blanks are trimmed, and a title left empty becomes a
    // single dot, in the caller's string and in the chart.
    titlechart(state, title, x, y);
    EXPECT_EQ(title, "Title");
    EXPECT_EQ(x, ".");
    EXPECT_EQ(y, ".");
    EXPECT_EQ(currentchart(state).title, "Title");
    EXPECT_EQ(currentchart(state).x.title, ".");
}

TEST(SheetlinkCells, LeadingNumbersAndEvenRounding) {
    // The number is read from the start of the text, after blanks, and the rest is ignored; no
    // number there gives 0.
    EXPECT_EQ(leadingnumber("4.5"), 4.5);
    EXPECT_EQ(leadingnumber("  3 blocks"), 3);
    EXPECT_EQ(leadingnumber("blocks"), 0);
    // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4, 20.5 down to 20.
    EXPECT_EQ(roundeven(2.5), 2);
    EXPECT_EQ(roundeven(3.5), 4);
    EXPECT_EQ(roundeven(13.5), 14);
    EXPECT_EQ(roundeven(20.5), 20);
}

}  // namespace
}  // namespace kelvor::sheetlink

namespace kelvor::workbook {
namespace {

TEST(WorkbookFormula, R1C1BecomesAbsoluteA1) {
    // R22C4 is row 22, column 4, so $D$22; columns past Z take two letters, 27 being AA. Function
    // names become capitals while blanks are kept. A formula already in A1 form comes back
    // unchanged, since B34 and the like don't fit the R1C1 pattern.
    const std::pair<std::string, std::string> cases[] = {
        {"=(R22C4+R23C2*R33C2*2)", "=($D$22+$B$23*$B$33*2)"},
        {"=Correl(R3C2:R30C2, R3C4:R30C4)", "=CORREL($B$3:$B$30, $D$3:$D$30)"},
        {"=SQRT(   (R7C3/R23C2)^2+ (R7C5/R23C4)^2)*R1C7*0.5", "=SQRT(   ($C$7/$B$23)^2+ ($E$7/$D$23)^2)*$G$1*0.5"},
        {"=IF(B34*B35<=0,\"undefined\",MIN(1,B33/SQRT(B34*B35)))",
         "=IF(B34*B35<=0,\"undefined\",MIN(1,B33/SQRT(B34*B35)))"},
        {"=AVERAGE(R3C27:R40C28)", "=AVERAGE($AA$3:$AB$40)"},
    };
    for (const auto& [r1c1, a1] : cases) EXPECT_EQ(r1c1toa1(r1c1), a1) << r1c1;
}

TEST(WorkbookFormula, CachedValuesAreWorkedOutByHand) {
    Sheet s;
    // x 1, 2, 4 in A; y 2, 3, 7 in B; a text and a blank in C.
    const double x[] = {1, 2, 4}, y[] = {2, 3, 7};
    for (int r = 0; r < 3; ++r) {
        s.at(r, 0) = Cell::ofnumber(x[r]);
        s.at(r, 1) = Cell::ofnumber(y[r]);
    }
    s.at(0, 2) = Cell::oftext("n/a");
    s.at(1, 2) = Cell::ofnumber(5);
    // An empty `text` means a number is expected; otherwise the result must be that text, and
    // `number` isn't checked.
    struct Case {
        std::string formula;
        double number;
        std::string text;
    };
    // For CORREL the products of the deviations are 8/3 + 1/3 + 5 = 8. The minus sign binds
    // tighter than the power, so -2^2 is (-2)^2 = 4. An error inside a function's argument is
    // passed on, as in SQRT(1/(A1-1)). ROUNDDOWN goes towards zero, and MID starting past the end
    // gives an empty text, leaving only the "|".
    const Case cases[] = {
        {"=AVERAGE(A1:A3)", 7.0 / 3, ""},
        {"=VAR(A1:A3)", 7.0 / 3, ""},  // squares 14/9+1/9+25/9 = 40/9, over 2
        {"=STDEVP(A1:A3)", std::sqrt(14.0 / 9), ""},
        {"=SUMSQ(A1:A3)", 21, ""},
        {"=COUNT(C1:C3)", 1, ""},  // text and blank skipped
        {"=AVERAGE(C1:C3)", 5, ""},
        {"=MAX(COUNT(C1:C1),1)", 1, ""},
        // sxy = 13/3 + 1/3 + ... : x - mx = -4/3, -1/3, 5/3; y - my = -2, -1, 3
        {"=CORREL(A1:A3,B1:B3)", 8.0 / std::sqrt(14.0 / 3 * 14), ""},
        {"=-2^2", 4, ""},
        {"=2+3*4-10/5", 12, ""},
        {"=IF(A1<=0,\"undefined\",1)", 1, ""},
        {"=IF(A1>0,\"undefined\",1)", 0, "undefined"},
        {"=1/(A1-1)", 0, "#DIV/0!"},
        {"=SQRT(1/(A1-1))", 0, "#DIV/0!"},
        {"=SQRT(-1)", 0, "#NUM!"},
        {"=C1+1", 0, "#VALUE!"},
        // Texts compare without letter case; a blank equals "" and 0.
        {"=IF(\"a\"=\"A\",1,2)", 1, ""},
        {"=IF(C3=\"\",1,2)", 1, ""},
        {"=IF(C3=0,1,2)", 1, ""},
        {"=\"say \"\"hi\"\"\"&C2", 0, "say \"hi\"5"},
        {"=ROUND(1234.5,-2)", 1200, ""},
        {"=ROUNDDOWN(-0.999,2)", -0.99, ""},
        {"=ROUNDUP(0.1*3,1)", 0.3, ""},  // 0.30000000000000004 is 0.3 to 15 digits
        {"=MID(\"abc\",5,1)&\"|\"", 0, "|"},
    };
    for (const Case& c : cases) {
        Cell got = evaluateformula(s, c.formula);
        EXPECT_EQ(got.formula, c.formula);
        // Errors such as #DIV/0! count as text results, so the flag tells them from numbers, whose
        // `number` is compared with a small tolerance.
        if (c.text.empty()) {
            EXPECT_FALSE(got.cachedtext) << c.formula << " " << got.text;
            EXPECT_NEAR(got.number, c.number, 1e-12) << c.formula;
        } else {
            EXPECT_TRUE(got.cachedtext) << c.formula;
            EXPECT_EQ(got.text, c.text) << c.formula;
        }
    }
}

}  // namespace
}  // namespace kelvor::workbook
