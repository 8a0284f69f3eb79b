/*
 * Writes the worksheet formulas behind a comparison block, so that the sheet itself computes what
 * the charts show. summaryformulas fills the rows below the data with means, deviations, line end
 * points, intercepts, slopes and reliabilities, and bandformulas fills columns G to Q beside each
 * data row. The parts are tied together by cell position alone: the band formulas read the means
 * and deviations from the summary rows and the multiplier from the title row, where bandcaptions
 * puts it. Moving a row or column here means moving it in every function that refers to it, and in
 * the chart ranges.
 */
#include "tools/sheetlink/comparisonsheet.h"

#include <string>

#include "tools/sheetlink/chartroutines.h"
#include "tools/workbook/formula.h"
#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

namespace {

std::string n(int v) { return std::to_string(v); }
// An absolute reference in row-and-column form, both counted from 1: rc(5, 2) is "R5C2", the cell
// B5.
std::string rc(int row, int col) { return "R" + n(row) + "C" + n(col); }

// The reliability of the measures in column `c` with their standard errors
// in column c + 1.
std::string reliability(int top, int last, int c) {
    const std::string m = "R" + n(top + 2) + "C" + n(c) + ":R" + n(last) + "C" + n(c);
    const std::string e = "R" + n(top + 2) + "C" + n(c + 1) + ":R" + n(last) + "C" + n(c + 1);
    // One minus the mean squared error over the variance: a variance of 4 and a mean squared error
    // of 1 give 0.75. When the variance does not exceed the error the result is 0, which also
    // keeps a zero variance out of the division. MAX(...,1) does the same for a count of 0.
    return "=IF(VAR(" + m + ")<=SUMSQ(" + e + ")/MAX(COUNT(" + e + "),1),0,(1-SUMSQ(" + e + ")/(VAR(" + m +
           ")*MAX(COUNT(" + e + "),1))))";
}

}  // namespace

void summaryformulas(workbook::Sheet& sheet, int top, int last) {
    auto put = [&](int row, int col, const std::string& f) { workbook::putformula(sheet, row, col, f); };
    const std::string xs = "R" + n(top + 2) + "C2:R" + n(last) + "C2";
    const std::string ys = "R" + n(top + 2) + "C4:R" + n(last) + "C4";
    const std::string mx = rc(last + 2, 2), my = rc(last + 2, 4), sx = rc(last + 3, 2), sy = rc(last + 3, 4);
    const std::string r = rc(last + 13, 2);
    put(last + 2, 2, "=AVERAGE(" + xs + ")");
    put(last + 3, 2, "=STDEVP(" + xs + ")");
    put(last + 2, 4, "=AVERAGE(" + ys + ")");
    put(last + 3, 4, "=STDEVP(" + ys + ")");
    // Both coordinates move from the means by the same amount, the sum of the two deviations, so
    // the line through these points has slope 1 and passes through the means.
    put(last + 4, 2, "=(" + mx + "+" + sx + "+" + sy + ")");
    put(last + 5, 2, "=(" + mx + "-" + sx + "-" + sy + ")");
    put(last + 4, 4, "=(" + my + "+" + sx + "+" + sy + ")");
    put(last + 5, 4, "=(" + my + "-" + sx + "-" + sy + ")");
    // Placed ahead of rows last + 6 and last + 7, whose column D formulas refer to this cell.
    put(last + 13, 2, "=Correl(" + xs + ", " + ys + ")");
    put(last + 6, 2, "=(" + mx + "+" + sx + "*2)");
    put(last + 7, 2, "=(" + mx + "-" + sx + "*2)");
    put(last + 6, 4, "=(" + my + "+" + sx + "*" + r + "*2)");
    put(last + 7, 4, "=(" + my + "-" + sx + "*" + r + "*2)");
    const std::string ix1 = rc(last + 4, 2), ix2 = rc(last + 5, 2), iy1 = rc(last + 4, 4), iy2 = rc(last + 5, 4);
    const std::string ex1 = rc(last + 6, 2), ex2 = rc(last + 7, 2), ey1 = rc(last + 6, 4), ey2 = rc(last + 7, 4);
    // For a line of slope 1 this is where it crosses the x-axis, the mean of x less the mean of y:
    // points (2, 4) and (0, 2) give (4*0 - 2*2)/2 = -2.
    put(last + 8, 2, "=((" + iy1 + "*" + ix2 + "-" + iy2 + "*" + ix1 + ")/(" + ix1 + "-" + ix2 + "))");
    put(last + 9, 2, "=((" + iy1 + "-" + iy2 + ")/(" + ix1 + "-" + ix2 + "))");
    // The next three rows derive both intercepts and the slope from the two end points. Points (4,
    // 3) and (0, 1) give -4/2 = -2 on the x-axis, 4/4 = 1 on the y-axis and a slope of 2/4 = 0.5.
    put(last + 10, 2, "=((" + ey1 + "*" + ex2 + "-" + ey2 + "*" + ex1 + ")/(" + ey1 + "-" + ey2 + "))");
    put(last + 11, 2, "=-((" + ey1 + "*" + ex2 + "-" + ey2 + "*" + ex1 + ")/(" + ex1 + "-" + ex2 + "))");
    put(last + 12, 2, "=((" + ey1 + "-" + ey2 + ")/(" + ex1 + "-" + ex2 + "))");
    put(last + 14, 2, reliability(top, last, 2));
    put(last + 15, 2, reliability(top, last, 4));
    // Correlation over the root of the product of the reliabilities, at most 1: 0.6 with
    // reliabilities of 0.8 and 0.8 gives 0.75. A reliability of 0 would divide by zero, hence
    // "undefined".
    put(last + 16, 2,
        "=IF(B" + n(last + 14) + "*B" + n(last + 15) + "<=0,\"undefined\",MIN(1,B" + n(last + 13) + "/SQRT(B" +
            n(last + 14) + "*B" + n(last + 15) + ")))");
}

void bandcaptions(workbook::Sheet& sheet, int top, int last) {
    putvalue(sheet, top, 6, "CI=");
    // The cell every band width refers to, so changing it on the sheet rescales both pairs of
    // bands.
    putvalue(sheet, top, 7, "1.96");
    putvalue(sheet, top, 8, "68%=1.00, 90%=1.65, 95%=1.96, 99%=2.58");
    const char* const captions[] = {"C.I. - Identity",     "Upper x - Identity",  "Upper y - Identity",
                                    "Lower x - Identity",  "Lower y - Identity",  "C.I. - Empirical",
                                    "Upper x - Empirical", "Upper y - Empirical", "Lower x - Empirical",
                                    "Lower y - Empirical", "t-statistic"};
    // The order must follow the formula array in bandformulas, column G first.
    for (int k = 0; k < 11; ++k) putvalue(sheet, top + 1, 7 + k, captions[k]);
    const char* const rows[] = {"Mean",
                                "S.D.",
                                "Identity trend",
                                "Identity trend",
                                "Empirical trend",
                                "Empirical trend",
                                "Identity intercept",
                                "Identity slope",
                                "Empirical intercept with x-axis",
                                "Empirical intercept with y-axis",
                                "Empirical slope",
                                "Correlation",
                                "Reliability x",
                                "Reliability y",
                                "Disattenuated Correlation"};
    // The order must follow the rows of summaryformulas, from last + 2 to last + 16.
    for (int k = 0; k < 15; ++k) putvalue(sheet, last + 2 + k, 1, rows[k]);
}

void bandformulas(workbook::Sheet& sheet, int top, int last) {
    const std::string mx = rc(last + 2, 2), my = rc(last + 2, 4), sx = rc(last + 3, 2), sy = rc(last + 3, 4);
    for (int row = top + 2; row <= last; ++row) {
        const std::string x = rc(row, 2), ex = rc(row, 3), y = rc(row, 4), ey = rc(row, 5);
        const std::string gi = rc(row, 7), ge = rc(row, 12);
        // The mean of the two standardized measures, with two parentheses left open on purpose.
        // The four empirical formulas subtract or add the half-width inside the inner one,
        // multiply by the deviation, and close the rest with their final "))".
        const std::string z = "((((" + x + "-" + mx + ")/(2*" + sx + "))+((" + y + "-" + my + ")/(2*" + sy + "))";
        // The identity band drops the point squarely onto the identity line and then shifts x and
        // y by the half-width in opposite directions. With both means 0, point (1, 2) and errors
        // 0.3 and 0.4, G is 0.5*1.96*0.5 = 0.49, the foot is (1.5, 1.5), the upper point (1.01,
        // 1.99) and the lower (1.99, 1.01). The empirical band does the same in units of standard
        // deviations.
        const std::string f[11] = {
            "=SQRT(" + ex + "^2+" + ey + "^2)*" + rc(top, 7) + "*0.5",
            "=((" + mx + "+" + x + "+" + y + "-" + my + ")/2-" + gi + ")",
            "=((" + my + "+" + x + "+" + y + "-" + mx + ")/2+" + gi + ")",
            "=((" + mx + "+" + x + "+" + y + "-" + my + ")/2+" + gi + ")",
            "=((" + my + "+" + x + "+" + y + "-" + mx + ")/2-" + gi + ")",
            "=SQRT(   (" + ex + "/" + sx + ")^2+ (" + ey + "/" + sy + ")^2)*" + rc(top, 7) + "*0.5",
            "=(" + mx + "+" + z + "-" + ge + ")*" + sx + "))",
            "=(" + my + "+" + z + "+" + ge + ")*" + sy + "))",
            "=(" + mx + "+" + z + "+" + ge + ")*" + sx + "))",
            "=(" + my + "+" + z + "-" + ge + ")*" + sy + "))",
            "=((" + x + "-" + mx + "+" + my + "-" + y + ")/SQRT(" + ex + "^2+" + ey + "^2))",
        };
        for (int k = 0; k < 11; ++k) workbook::putformula(sheet, row, 7 + k, f[k]);
    }
}

}  // namespace kelvor::sheetlink
