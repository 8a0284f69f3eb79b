// Every chart code run on a small input file; the workbook handed over is
// read back and its worksheet, formulas, cached values and chart parts are
// checked against the documented layouts and hand-worked numbers.
#include <cmath>
#include <gtest/gtest.h>

#include "tests/tools/sheetlink/chartrun.h"

namespace kelvor::test {
namespace {

// Plain substring search on the serialized XML, so the expected parts must match the writer's
// attribute order, quoting and number format exactly.
bool has(const std::string& xml, const std::string& part) { return xml.find(part) != std::string::npos; }

// Both tags are included, so a match means the whole text run and not a part of it. Callers pass
// text already escaped for XML, as in "First &amp; Second".
std::string title(const std::string& text) { return "<a:t>" + text + "</a:t>"; }

// Rows of tab-separated fields joined into a file.
std::string lines(const std::vector<std::string>& rows) {
    // The last row also ends in CR LF, and an empty string becomes an empty row. Row numbers in
    // the checks therefore equal positions in the list, counted from 1.
    std::string text;
    for (const std::string& r : rows) text += r + "\r\n";
    return text;
}

using Code9 = ChartRun;

// Two blocks: the first at rows 2-8, the second with F = 10 and C = 7.
const std::string kBiasFile = lines({
    "Bias/Interaction: Raters",
    "AM-1-2\t1. Raters: Absolute Measure (-)\t\t2. Items",
    "Number\t1. Raters\t\tI1\tI2",
    "1\tAnn\t1. Ann\t0.1\t0.2",
    "2\tBob\t2. Bob\t0.3\t0.4",
    "3\tCy\t3. Cy\t0.5\t0.6",
    "4\tDee\t4. Dee\t-0.1\t0.1",
    "5\tEd\t5. Ed\t0.2\t0.3",
    "",
    "RM.2-1\t2. Items: Relative Measure\t\t1. Raters",
    "Number\t2. Items\t\tAnn\tBob\tCy\tDee",
    "1\tI1\tI1\t0.2\t1\t \t2",
    "2\tI2\tI2\t3.7\t1\t2\t  ",
    "3\tI3\t3. I3\t1\t2\t3\t1",
    "",
});

// The second block comes out as charts[0] because sheets are added last block first. It has its
// code row at 10, its headings at 11 and its data at 12 to 14, which is where the expected
// references come from.
TEST_F(Code9, OneLineChartPerBlockLastBlockFirst) {
    ASSERT_TRUE(run(9, 4, kBiasFile)) << ::testing::PrintToString(host.texts());
    EXPECT_EQ(sheetnames(), (std::vector<std::string>{"Worksheet", "RM.2-1", "AM-1-2"}));
    ASSERT_EQ(charts.size(), 2u);
    // One series stands for one data row: three item rows in the second block, five rater rows in
    // the first.
    const std::vector<std::string> second = series(charts[0].xml), first = series(charts[1].xml);
    ASSERT_EQ(second.size(), 3u);
    ASSERT_EQ(first.size(), 5u);
    // The categories are the four rater names in the block's own heading row, D11 to G11, while
    // series index 2 is its third data row, row 14.
    EXPECT_EQ(seriesref(second[2], "c:cat"), "Worksheet!$D$11:$G$11");
    EXPECT_EQ(seriesref(second[2], "c:val"), "Worksheet!$D$14:$G$14");
    EXPECT_EQ(seriesref(first[0], "c:val"), "Worksheet!$D$4:$E$4");
    // Variant 4 names each series by column C and keeps a bordered legend.
    EXPECT_TRUE(has(second[2], "<c:v>3. I3</c:v>"));
    EXPECT_TRUE(has(charts[0].xml, "<c:legend>"));
    EXPECT_TRUE(has(elements(charts[0].xml, "c:legend")[0], "<a:ln"));
    // Reversed exactly when the sheet name's third character is ".".
    EXPECT_TRUE(has(elements(charts[0].xml, "c:valAx")[0], "<c:orientation val=\"maxMin\"/>"));
    // In "AM-1-2" the third character is "-", so this axis keeps its normal direction; "RM.2-1"
    // above has the "." that turns it round.
    EXPECT_TRUE(has(elements(charts[1].xml, "c:valAx")[0], "<c:orientation val=\"minMax\"/>"));
    // Limits from the rounded range 0.2 to 3.7: 0 and 4; labels at 45 degrees.
    EXPECT_TRUE(has(charts[0].xml, "<c:max val=\"4\"/><c:min val=\"0\"/>"));
    // Drawing rotations are counted in 60000ths of a degree, so -2700000 is -45 degrees.
    EXPECT_TRUE(has(elements(charts[0].xml, "c:catAx")[0], "rot=\"-2700000\""));
    // Colours restart for each chart: the first series is palette colour 1.
    EXPECT_TRUE(has(first[0], "000000"));
    EXPECT_TRUE(has(second[0], "000000"));
    // A lone blank is a gap; two blanks stay.
    EXPECT_EQ(cell(12, 6).kind, workbook::CellKind::blank);
    EXPECT_EQ(cell(13, 7).text, "  ");
    EXPECT_TRUE(has(charts[0].xml, title("2. Items: Relative Measure")));
}

// The same input as above with other variants: with no series names written, a legend would have
// nothing useful to show, so both must be absent together.
TEST_F(Code9, VariantsWithoutNamesDeleteTheLegend) {
    for (int variant : {0, 1, 5}) {
        // A new host for each variant, so nothing recorded in one pass can be counted in the next.
        host = RecordingHost{};
        ASSERT_TRUE(run(9, variant, kBiasFile, "v" + std::to_string(variant) + ".txt"));
        for (const ChartPart& c : charts) {
            EXPECT_FALSE(has(c.xml, "<c:legend>")) << variant;
            EXPECT_FALSE(has(c.xml, "<c:v>3. I3</c:v>")) << variant;
        }
    }
}

// Values at the ends of the numbers (beyond single precision, near the
// largest double): an axis limit that would not be a finite number within a
// spreadsheet's range is left automatic, so every spreadsheet opens the file.
TEST_F(Code9, AxisLimitsAreAlwaysFiniteNumbers) {
    // The pairs overflow at different places. 3.5E38 is above the largest float, about 3.4E38; the
    // span from -1E308 to 1E308 is 2E308, above the largest double, about 1.8E308; and -1.7E308
    // rounded outward to a whole 1E308 would be -2E308.
    const struct {
        std::string low, high;
    } cases[] = {{"0.2", "3.5E38"}, {"-3.5E38", "0.4"}, {"0.1", "1E308"}, {"-1E308", "1E308"}, {"-1.7E308", "0.3"}};
    for (const auto& c : cases) {
        host = RecordingHost{};
        // One block only, with the low value in D4 and the high one in E5. The other two cells
        // hold 0.2 and 0.3, so the extremes come from the case.
        const std::string input =
            lines({"Bias/Interaction: Raters", "AM-1-2\t1. Raters: Absolute Measure (-)\t\t2. Items",
                   "Number\t1. Raters\t\tI1\tI2", "1\tAnn\t1. Ann\t" + c.low + "\t0.2",
                   "2\tBob\t2. Bob\t0.3\t" + c.high, ""});
        ASSERT_TRUE(run(9, 4, input, "limits.txt")) << c.low << " " << c.high;
        ASSERT_EQ(charts.size(), 1u);
        const std::string axis = elements(charts[0].xml, "c:valAx")[0];
        // Number formatting can print infinities and NaN in either letter case, so both spellings
        // are searched for in the whole axis element.
        for (const char* bad : {"INF", "inf", "NAN", "nan"})
            EXPECT_FALSE(has(axis, bad)) << c.low << " " << c.high << ": " << bad;
        // Each limit is checked on its own, because one end may be left automatic while the other
        // is written.
        for (const char* limit : {"<c:max val=\"", "<c:min val=\""}) {
            const std::size_t at = axis.find(limit);
            if (at == std::string::npos) continue;  // automatic
            const std::size_t from = at + std::string(limit).size();
            // Cuts out the attribute value: from just after the opening quote up to the next
            // quote.
            const std::string text = axis.substr(from, axis.find('"', from) - from);
            const double value = std::strtod(text.c_str(), nullptr);
            // strtod turns text beyond the double range, such as 2E308, into infinity, which
            // isfinite rejects. The second test is strict, so a limit of exactly 1E308 fails as
            // well.
            EXPECT_TRUE(std::isfinite(value) && std::fabs(value) < 1E308) << limit << text;
        }
    }
}

// Without a recognisable block the run returns false and shows one message box. The trailing space
// in the searched text makes sure the whole place name was matched, not just the start of a longer
// one.
TEST_F(Code9, NoBlockFailsAndHandsNothingOver) {
    EXPECT_FALSE(run(9, 4, lines({"Title", "", ""})));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].second.find("at amrmtvplot "), std::string::npos);
}

using Comparison = ChartRun;

// Builds one block of rows.size() + 2 lines: two heading lines, then number, measure, S.E.,
// measure, S.E. and label in columns A to F. Each inner row must hold four values, since r[0] to
// r[3] are read unchecked. The part of `titles` before "+" goes to the identity chart and the part
// after it to the empirical one.
std::string comparisonblock(int top, const std::vector<std::vector<double>>& rows, const std::string& titles) {
    std::vector<std::string> text;
    (void)top;
    text.push_back(titles + "\tFirst\tSecond\t2024-01-01");
    text.push_back("Number\tMeasure 1\tS.E.\tMeasure 2\tS.E.\tLabel");
    // Entry numbers restart at 1 in each block, so blocks joined into one file repeat the numbers
    // and the labels E1, E2 and so on.
    int n = 1;
    for (const auto& r : rows) {
        char line[200];
        // %g keeps six significant digits. Test values need to fit in that, or the file would hold
        // slightly different numbers from the ones the expected results are worked from.
        std::snprintf(line, sizeof line, "%d\t%g\t%g\t%g\t%g\tE%d", n, r[0], r[1], r[2], r[3], n);
        text.push_back(line);
        ++n;
    }
    return lines(text);
}

// Data fill rows 3 to 20 and the statistics follow at fixed distances. For n data rows the mean is
// at row n + 4, the correlation at n + 15, the two reliabilities at n + 16 and n + 17, and the
// disattenuated correlation at n + 18; with n = 18 these are rows 22, 33, 34, 35 and 36.
TEST_F(Comparison, Code3FormulasOfABlockOfEighteenRows) {
    std::vector<std::vector<double>> rows;
    // The k % 3 term keeps the second measure off a straight line, so the correlation stays below
    // 1.
    for (int k = 1; k <= 18; ++k) rows.push_back({double(k), 0.5, 2.0 * k + (k % 3), 0.4});
    ASSERT_TRUE(run(3, 1, comparisonblock(1, rows, "Identity part+Empirical part")));
    EXPECT_EQ(cell(26, 4).formula, "=($D$22+$B$23*$B$33*2)");
    // Half-width of the interval for row 5. It refers to G1 instead of a written 1.96, so editing
    // that one cell moves all the formulas that use it.
    EXPECT_EQ(cell(5, 7).formula, "=SQRT($C$5^2+$E$5^2)*$G$1*0.5");
    // The guard comes first because a product of zero or less would make SQRT or the division
    // fail. MIN caps the result at 1, which low reliabilities could otherwise exceed.
    EXPECT_EQ(cell(36, 2).formula, "=IF(B34*B35<=0,\"undefined\",MIN(1,B33/SQRT(B34*B35)))");
    EXPECT_EQ(cell(33, 2).formula, "=CORREL($B$3:$B$20, $D$3:$D$20)");
    // The same half-width for row 7, with each S.E. first divided by the row 23 value of its own
    // measure, B23 or D23.
    EXPECT_EQ(cell(7, 12).formula, "=SQRT(   ($C$7/$B$23)^2+ ($E$7/$D$23)^2)*$G$1*0.5");
    EXPECT_EQ(cell(1, 7).kind, workbook::CellKind::number);
    EXPECT_EQ(cell(1, 7).number, 1.96);
    EXPECT_EQ(cell(1, 6).text, "CI=");
    EXPECT_EQ(cell(1, 8).text, "68%=1.00, 90%=1.65, 95%=1.96, 99%=2.58");
    EXPECT_EQ(cell(2, 17).text, "t-statistic");
    EXPECT_EQ(cell(2, 7).text, "C.I. - Identity");
    EXPECT_EQ(cell(22, 1).text, "Mean");
    EXPECT_EQ(cell(36, 1).text, "Disattenuated Correlation");
    // G5 caches 1.96 * 0.5 * sqrt(.25 + .16).
    EXPECT_NEAR(cell(5, 7).number, 1.96 * 0.5 * std::sqrt(0.41), 1e-12);
    // The mean of x 1..18 is 9.5.
    EXPECT_NEAR(cell(22, 2).number, 9.5, 1e-12);

    ASSERT_EQ(charts.size(), 2u);
    // Within a block the empirical chart comes before the identity chart, although the title names
    // them the other way round.
    const std::string& empirical = charts[0].xml;
    const std::string& identity = charts[1].xml;
    // The title joins the two measure headings with "&", which must appear escaped in the XML, and
    // then adds the chart's own part of the text split at "+".
    EXPECT_TRUE(has(empirical, title("First &amp; Second Empirical part")));
    EXPECT_TRUE(has(identity, title("First &amp; Second Identity part")));
    for (const std::string* xml : {&empirical, &identity}) {
        std::vector<std::string> s = series(*xml);
        // Series order matters to the checks below: the points, the upper bound, the lower bound,
        // then the two-point reference line.
        ASSERT_EQ(s.size(), 4u);
        EXPECT_TRUE(has(s[1], "<c:v>Upper 95% Confidence Interval</c:v>"));
        EXPECT_TRUE(has(s[2], "<c:v>Lower 95% Confidence Interval</c:v>"));
        // The bounds have no markers; what is seen is a second-order polynomial trend line fitted
        // through them, with its own name for the legend.
        EXPECT_TRUE(has(s[1], "<c:trendlineType val=\"poly\"/><c:order val=\"2\"/>"));
        EXPECT_TRUE(has(s[1], "Upper two-sided 95% confidence interval"));
        EXPECT_TRUE(has(s[2], "Lower two-sided 95% confidence interval"));
        EXPECT_TRUE(has(s[1], "<c:symbol val=\"none\"/>"));
        EXPECT_TRUE(has(s[3], "prstDash val=\"sysDot\""));
    }
    EXPECT_TRUE(has(series(empirical)[3], "<c:v>Empirical</c:v>"));
    EXPECT_EQ(seriesref(series(empirical)[1], "c:xVal"), "Worksheet!$M$3:$M$20");
    // Two cells are enough for the reference line, as it is drawn between its two end points, here
    // rows 26 and 27.
    EXPECT_EQ(seriesref(series(empirical)[3], "c:yVal"), "Worksheet!$D$26:$D$27");
    EXPECT_TRUE(has(series(identity)[3], "<c:v>Identity</c:v>"));
    EXPECT_EQ(seriesref(series(identity)[2], "c:yVal"), "Worksheet!$K$3:$K$20");
    EXPECT_EQ(seriesref(series(identity)[3], "c:xVal"), "Worksheet!$B$24:$B$25");
}

// One hand-worked case: the S.E. of each measure, the same on all three rows, and the results
// expected in the cached cells.
struct ReliabilityCase {
    double sex, sey;
    double relx, rely;          // cached reliabilities
    std::string disattenuated;  // "" : the number 1
};

TEST_F(Comparison, ReliabilitiesCachedAsWorkedByHand) {
    // x 1, 2, 3 and y 2, 4, 6: variances 1 and 4; the error variance is the
    // mean squared S.E.: .25 gives 1 - .25/1 = .75 and 1 - .25/4 = .9375.
    const ReliabilityCase cases[] = {
        {0.5, 0.5, 0.75, 0.9375, ""},
        {2, 0.5, 0, 0.9375, "undefined"},
    };
    int k = 0;
    for (const ReliabilityCase& c : cases) {
        // Host and workbook are both emptied, so a cell left from the first case cannot satisfy a
        // check of the second.
        host = RecordingHost{};
        book = workbook::Workbook{};
        const std::vector<std::vector<double>> rows = {
            {1, c.sex, 2, c.sey}, {2, c.sex, 4, c.sey}, {3, c.sex, 6, c.sey}};
        ASSERT_TRUE(run(3, 2, comparisonblock(1, rows, "A+B"), "r" + std::to_string(k++) + ".txt"));
        // Three data rows put the correlation at row 18, the reliabilities at 19 and 20 and the
        // disattenuated value at 21. In the second case an S.E. of 2 gives 1 - 4/1 = -3, which is
        // held at 0; the product is then 0 and row 21 reads "undefined".
        EXPECT_NEAR(cell(19, 2).number, c.relx, 1e-12);
        EXPECT_NEAR(cell(20, 2).number, c.rely, 1e-12);
        EXPECT_NEAR(cell(18, 2).number, 1, 1e-12);  // correlation
        if (c.disattenuated.empty()) {
            // The cached result must be a number here, not text. In the first case 1 / sqrt(0.75 *
            // 0.9375) is about 1.19, so this also exercises the cap at 1.
            EXPECT_FALSE(cell(21, 2).cachedtext);
            EXPECT_NEAR(cell(21, 2).number, 1, 1e-12);
        } else {
            EXPECT_EQ(cell(21, 2).text, c.disattenuated);
        }
    }
}

// With both S.E. at zero the t-statistic has a zero divisor, and its cached result must be the
// error text a spreadsheet would show. The half-width in G3 only multiplies by the zero root, so
// it stays a plain 0.
TEST_F(Comparison, BothStandardErrorsZeroDivideByZeroInTheTStatistic) {
    ASSERT_TRUE(run(3, 1, comparisonblock(1, {{1, 0, 2, 0}, {2, 0, 4, 0}, {3, 0, 6, 0}}, "A+B")));
    EXPECT_EQ(cell(3, 17).text, "#DIV/0!");
    EXPECT_NEAR(cell(3, 7).number, 0, 1e-12);
}

// One row leaves no spread to divide by, so some statistics become errors, yet the run must
// succeed and still give both charts. The slope stands at row n + 14, here 15.
TEST_F(Comparison, OneDataRowGivesAValidWorkbook) {
    ASSERT_TRUE(run(3, 3, comparisonblock(1, {{1, 0.5, 2, 0.5}}, "No plus sign")));
    EXPECT_EQ(charts.size(), 2u);
    EXPECT_EQ(cell(15, 2).text, "#DIV/0!");  // slope: the two trend points coincide
    // A title without "+" serves both charts.
    EXPECT_TRUE(has(charts[1].xml, title("First &amp; Second No plus sign")));
}

// Each block gives two charts, so charts 0 and 1 belong to the third block and charts 4 and 5 to
// the first.
TEST_F(Comparison, Code12ChartsThreeBlocksLowestFirst) {
    std::string text;
    const std::vector<std::vector<double>> rows = {{1, 0.5, 2, 0.5}, {2, 0.5, 3, 0.5}, {3, 0.5, 7, 0.5}};
    for (const char* part : {"I1+E1", "I2+E2", "I3+E3"}) {
        // The previous block already ends its last line, so sixteen bare line feeds are sixteen
        // empty rows. Three data rows make a block five rows high, and the next one starts at 1 +
        // 5 + 16 = 22.
        if (!text.empty()) text += std::string(16, '\n');
        text += comparisonblock(1, rows, part);
    }
    // Blocks at rows 1-5, 22-26 and 43-47, each with 16 free rows below.
    ASSERT_TRUE(run(12, 1, text));
    ASSERT_EQ(charts.size(), 6u);
    EXPECT_TRUE(has(charts[0].xml, "E3"));
    EXPECT_TRUE(has(charts[1].xml, "I3"));
    EXPECT_TRUE(has(charts[4].xml, "E1"));
    // The cell range identifies the block beyond doubt: headings at rows 43 and 44, data at 45 to
    // 47.
    EXPECT_EQ(seriesref(series(charts[0].xml)[0], "c:xVal"), "Worksheet!$B$45:$B$47");
    EXPECT_EQ(cell(49, 1).text, "Mean");
    EXPECT_EQ(cell(7, 1).text, "Mean");
}

// The second block starts at row 5, directly below the first, so the statistics of the first would
// overwrite it. The second has nothing beneath it and gets its two charts. The run still succeeds
// and reports the skipped block as a notice, not as a message box.
TEST_F(Comparison, Code12LeavesABlockWithoutRoomUncharted) {
    const std::vector<std::vector<double>> rows = {{1, 0.5, 2, 0.5}, {2, 0.5, 3, 0.5}};
    ASSERT_TRUE(run(12, 1, comparisonblock(1, rows, "I1+E1") + comparisonblock(1, rows, "I2+E2")));
    EXPECT_EQ(charts.size(), 2u);
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0], "Rows 1 to 4 are not charted: the 16 rows below them are not free.");
}

using Code2 = ChartRun;

// `rows` is the last row number, not a count: 30 gives 28 entries, at rows 3 to 30. Entry k has x
// = k and y = k * k mod 7; `label3` replaces the label of row 3 only.
std::string scatterfile(int rows, const std::string& label3 = "C") {
    std::vector<std::string> text = {"x\ty\tstamp", "Entry\tMeasure x\tMeasure y\tLabel"};
    for (int r = 3; r <= rows; ++r) {
        const int k = r - 2;
        text.push_back(std::to_string(k) + "\t" + std::to_string(k) + "\t" + std::to_string(k * k % 7) + "\t" +
                       (k == 1 ? label3 : "L" + std::to_string(k)));
    }
    return lines(text);
}

TEST_F(Code2, CorrelationIsWrittenLiveWithItsPearsonValue) {
    ASSERT_TRUE(run(2, 1, scatterfile(30)));
    EXPECT_EQ(sheetnames(), (std::vector<std::string>{"Worksheet", "Scatterplot"}));
    EXPECT_EQ(cell(1, 5).text, "Correlation");
    EXPECT_EQ(cell(1, 6).formula, "=CORREL($B$3:$B$30,$C$3:$C$30)");
    // Pearson's r worked separately from raw sums, with the same y = k * k % 7 that the input file
    // was built from, to compare with the cached result.
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int k = 1; k <= 28; ++k) {
        const double x = k, y = k * k % 7;
        sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y;
    }
    const double n = 28, r = (sxy - sx * sy / n) / std::sqrt((sxx - sx * sx / n) * (syy - sy * sy / n));
    EXPECT_NEAR(cell(1, 6).number, r, 1e-12);
    const std::string s = series(charts.at(0).xml).at(0);
    // Variant 1 shows markers and no labels; the next test checks the reverse.
    EXPECT_FALSE(has(s, "<c:dLbls>"));
    EXPECT_FALSE(has(s, "<c:symbol val=\"none\"/>"));
    EXPECT_EQ(seriesref(s, "c:xVal"), "Worksheet!$B$3:$B$30");
}

TEST_F(Code2, OtherVariantsShowLabelsOnly) {
    ASSERT_TRUE(run(2, 4, scatterfile(6, "'3-4")));
    const std::string s = series(charts.at(0).xml).at(0);
    EXPECT_TRUE(has(s, "<c:symbol val=\"none\"/>"));
    // The label "'3-4" loses its leading apostrophe and its hyphen becomes an en dash, the three
    // UTF-8 bytes here. The literal is split because the 4 would otherwise be read as part of the
    // hex escape. The entry number and ". " are put in front.
    EXPECT_TRUE(has(s,
                    "<a:t>1. 3\xE2\x80\x93"
                    "4</a:t>"));
    EXPECT_TRUE(has(s, "<a:t>2. L2</a:t>"));
}

TEST_F(Code2, AnEntryNumberThatIsNoNumberFails) {
    std::string text = scatterfile(5);
    // Finds the line that starts with entry 2 and swaps its one digit for "x"; the + 2 steps over
    // the CR LF in the match.
    text.replace(text.find("\r\n2\t") + 2, 1, "x");
    EXPECT_FALSE(run(2, 2, text));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].second.find("at Scatter "), std::string::npos);
}

using Code10 = ChartRun;

// Rows 3 to 25 hold 23 entries in columns A to Y. Chart 0 is the pair 2-3, which reads columns E
// and G; the statistics go to columns U and V from row 28.
TEST_F(Code10, ThreePairChartsWithStatisticsBelowTheTable) {
    std::vector<std::string> text = {"\tRun", "Rater"};
    for (int r = 3; r <= 25; ++r) {
        // All 25 fields exist from the start, so columns not set below stay empty without shifting
        // the label away from column Y.
        std::vector<std::string> f(25);
        const int k = r - 2;
        f[0] = std::to_string(k);
        f[1] = "x";
        f[2] = std::to_string(k);
        f[4] = std::to_string(k + (k % 4));
        f[6] = std::to_string(2 * k);
        for (int c = 10; c < 24; ++c) f[c] = std::to_string(k + c);
        f[24] = "R" + std::to_string(k);
        std::string line = f[0];
        for (int c = 1; c < 25; ++c) line += "\t" + f[c];
        text.push_back(line);
    }
    ASSERT_TRUE(run(10, 3, lines(text)));
    EXPECT_EQ(sheetnames(), (std::vector<std::string>{"Worksheet", "Cluster-2-3", "Cluster-1-3", "Cluster-1-2"}));
    EXPECT_EQ(cell(28, 21).formula, "=AVERAGE($E$3:$E$25)");
    EXPECT_EQ(cell(31, 22).formula, "=$V$28+2*$U$29*$U$30");
    EXPECT_EQ(cell(30, 21).formula, "=CORREL($E$3:$E$25,$G$3:$G$25)");
    // The mean of k + k mod 4 over k = 1..23: (276 + 36) / 23.
    EXPECT_NEAR(cell(28, 21).number, 312.0 / 23, 1e-12);
    const std::vector<std::string> s = series(charts.at(0).xml);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_TRUE(has(s[4], "<c:v>Empirical trend</c:v>"));
    EXPECT_TRUE(has(s[4], "<c:trendlineType val=\"linear\"/>"));
    EXPECT_TRUE(has(s[4], "Regression line"));
    EXPECT_TRUE(has(elements(s[4], "c:trendline")[0], "FF0000"));
    EXPECT_EQ(seriesref(s[4], "c:xVal"), "Worksheet!$U$31:$U$32");
    EXPECT_EQ(seriesref(s[3], "c:xVal"), "Worksheet!$E$26:$E$27");
    EXPECT_EQ(seriesref(s[1], "c:yVal"), "Worksheet!$V$3:$V$25");
    EXPECT_TRUE(has(s[0], "<a:t>R5</a:t>"));
}

using Code7 = ChartRun;

TEST_F(Code7, FourBlocksOfThirtyRows) {
    std::vector<std::string> text;
    for (int r = 1; r <= 120; ++r) {
        // k counts blocks from 0 and `inblock` counts rows within one from 1, so blocks start at
        // rows 1, 31, 61 and 91.
        const int k = (r - 1) / 30, inblock = (r - 1) % 30 + 1;
        std::string line;
        if (r == 1)
            line = "DIF plot\t\t\t\t4.5";
        else if (inblock == 1)
            line = "x";
        else if (inblock == 2)
            line = "Class " + std::to_string(k + 1);
        else if (inblock == 3)
            line = "Number\tItem\tLabel\tMeasure\tS.E.";
        else
            line = std::to_string(inblock) + "\tI\tC" + std::to_string(inblock) + "\t" + std::to_string(inblock % 5) +
                   "\t" + (inblock == 9 ? " " : "0.5");
        text.push_back(line);
    }
    ASSERT_TRUE(run(7, 4, lines(text)));
    EXPECT_EQ(sheetnames(), (std::vector<std::string>{"Worksheet", "Class 4", "Class 3", "Class 2", "Class 1"}));
    // Sheets run from Class 4 down to Class 1, so index 2 is Class 2. Its block starts at row 31,
    // and after three heading rows its data fill rows 34 to 60.
    const std::vector<std::string> block1 = series(charts.at(2).xml);
    ASSERT_EQ(block1.size(), 2u);
    EXPECT_EQ(seriesref(block1[0], "c:cat"), "Worksheet!$C$34:$C$60");
    EXPECT_EQ(seriesref(block1[0], "c:val"), "Worksheet!$D$34:$D$60");
    // Row 9 was written with a single space as its S.E., which must arrive as an empty cell and
    // not as text.
    EXPECT_EQ(cell(9, 5).kind, workbook::CellKind::blank);
}

using Code8 = ChartRun;

TEST_F(Code8, PiChartsThenIpCharts) {
    std::vector<std::string> text;
    for (int r = 1; r <= 27; ++r) {
        // Blocks are 14 rows high, so the second starts at row 15. The input stops at row 27, one
        // row short of a full second block.
        const int k = (r - 1) / 14, inblock = (r - 1) % 14 + 1;
        std::string line;
        if (r == 1)
            line = "DPF\t\t\t\t2";
        else if (inblock == 1)
            line = "x";
        else if (inblock == 2)
            line = "B" + std::to_string(k);
        else if (inblock == 3)
            line = "N\tName\t\tP1\tP2\tP3";
        else
            line = std::to_string(r) + "\tR" + std::to_string(r) + "\t\t1\t" +
                   (r == 6   ? " "
                    : r == 7 ? "  "
                             : "2") +
                   "\t3";
        text.push_back(line);
    }
    ASSERT_TRUE(run(8, 0, lines(text)));
    // All pi charts come first, then all ip charts, each group with its last block first; indexes
    // 0 and 2 are both block B1.
    EXPECT_EQ(sheetnames(), (std::vector<std::string>{"Worksheet", "B1-pi", "B0-pi", "B1-ip", "B0-ip"}));
    const std::vector<std::string> pi1 = series(charts.at(0).xml);
    ASSERT_EQ(pi1.size(), 3u);
    // A pi series is one column over the data rows, so there are three. The range is as tall as
    // the first block's eleven data rows and reaches row 28, one past the end of the input.
    EXPECT_EQ(seriesref(pi1[0], "c:val"), "Worksheet!$D$18:$D$28");
    const std::vector<std::string> ip1 = series(charts.at(2).xml);
    ASSERT_EQ(ip1.size(), 11u);
    // An ip series is one row across D to F, so there are eleven. The categories come from row 3,
    // the first block's headings, even for the second block.
    EXPECT_EQ(seriesref(ip1[0], "c:cat"), "Worksheet!$D$3:$F$3");
    EXPECT_EQ(seriesref(ip1[0], "c:val"), "Worksheet!$D$18:$F$18");
    EXPECT_EQ(cell(6, 5).kind, workbook::CellKind::blank);
    EXPECT_EQ(cell(7, 5).text, "  ");
}

using Code11 = ChartRun;

TEST_F(Code11, RowsSortedThenOneLinePerRow) {
    // Sort keys 3, 5, 5 with column-A keys 9, 2, 7 end as (5, 2), (5, 7), (3, 9).
    ASSERT_TRUE(run(11, 0,
                    lines({"\tItems\tScore\tLines\t\t\t\t1\t\t3", "\tA\tB\tC", "9\t1\t2\t3\t3\tNine",
                           "2\t4\t5\t6\t5\tTwo", "7\t7\t8\t9\t5\tSeven"})));
    // Whole rows move: the sort is descending on column E with ties ascending on column A, so the
    // label "Nine" travels to row 5 with its key.
    EXPECT_EQ(cell(3, 1).number, 2);
    EXPECT_EQ(cell(4, 1).number, 7);
    EXPECT_EQ(cell(5, 1).number, 9);
    EXPECT_EQ(cell(5, 6).text, "Nine");
    EXPECT_EQ(sheetnames().back(), "Linechart");
    const std::vector<std::string> s = series(charts.at(0).xml);
    ASSERT_EQ(s.size(), 3u);
    // References are to positions after the sort, so the third series takes its name from F5 and
    // its values from row 5.
    EXPECT_EQ(seriesref(s[2], "c:tx"), "Worksheet!$F$5");
    EXPECT_EQ(seriesref(s[2], "c:val"), "Worksheet!$B$5:$D$5");
    EXPECT_EQ(seriesref(s[0], "c:cat"), "Worksheet!$B$2:$D$2");
    EXPECT_TRUE(has(s[2], "<c:symbol val=\"plus\"/><c:size val=\"2\"/>"));
}

// J1 holds a count, spelled here as "three"; it must stop the run with one message instead of
// being taken as zero.
TEST_F(Code11, ACountThatIsNoNumberFails) {
    EXPECT_FALSE(run(11, 0, lines({"\tA\tB\tC\t\t\t\t1\t\tthree", "\tA", "1\t1\t2\t3"})));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].second.find("at Linechart "), std::string::npos);
}

using Keyform = ChartRun;

TEST_F(Keyform, ScaleMaximumLeavesRoomForTheLabels) {
    const std::string text = lines({"Keyform", "1\t-2\tlow\t1\t-2\t1\tFirst", "2\t2\thigh\t2\t2\t2\tSecond"});
    ASSERT_TRUE(run(6, 3, text));
    EXPECT_EQ(sheetnames().back(), "Keyform");
    const std::string& xml = charts.at(0).xml;
    const std::vector<std::string> s = series(xml);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(has(s[0], "<c:v>Measure</c:v>"));
    EXPECT_TRUE(has(s[1], "<c:v>Headings</c:v>"));
    // "t" places each label above its point.
    EXPECT_TRUE(has(s[1], "<c:dLblPos val=\"t\"/>"));
    EXPECT_TRUE(has(s[1], title("Second")));
    // The headings read upwards, each point's label too; the removed axis
    // takes its gridlines with it.
    EXPECT_TRUE(has(s[1], "<c:dLbl><c:idx val=\"1\"/><c:layout/><c:tx><c:rich><a:bodyPr rot=\"-5400000\""));
    EXPECT_FALSE(has(xml, "<c:majorGridlines"));
    // Code 6: the scale runs upright; -2 and 2 give the maximum 4.
    EXPECT_TRUE(has(xml, "<c:max val=\"4\"/><c:min val=\"-2\"/>"));
}

TEST_F(Keyform, Code5RemovesTheValueAxisWithItsGridlines) {
    const std::string text = lines({"Keyform", "1\t-2\tlow\t1\t-2\t1\tFirst", "2\t2\thigh\t2\t2\t2\tSecond"});
    ASSERT_TRUE(run(5, 3, text));
    const std::string& xml = charts.at(0).xml;
    // The axis element stays in the chart and is only marked as deleted. Its gridlines belong to
    // that element, so they must be left out separately.
    EXPECT_TRUE(has(xml, "<c:delete val=\"1\"/>"));
    EXPECT_FALSE(has(xml, "<c:majorGridlines"));
}

using Fitcharts = ChartRun;

TEST_F(Fitcharts, Code1WritesANativeBubbleChart) {
    // The letters in A1 are option switches, counted after the leading x: the third is Y here.
    // They steer the chart and are cleared from the finished sheet, as the check on cell (1, 1)
    // shows.
    const std::string text = lines(
        {"xNNYNNNNY\tItems", "Entry\tMeasure\tOutfit\tSize\tLabel", "1\t-1\t0.8\t2\tFirst", "2\t1\t1.3\t3\tSecond"});
    ASSERT_TRUE(run(1, 4, text));
    EXPECT_EQ(sheetnames(), (std::vector<std::string>{"Worksheet", "Bubble chart"}));
    const std::string& xml = charts.at(0).xml;
    EXPECT_TRUE(has(xml, "<c:bubbleChart>"));
    EXPECT_FALSE(has(xml, "<c:scatterChart>"));
    const std::vector<std::string> s = series(xml);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(seriesref(s[0], "c:bubbleSize"), "Worksheet!$D$3:$D$4");
    EXPECT_EQ(seriesref(s[0], "c:xVal"), "Worksheet!$C$3:$C$4");  // option 3: fit across
    // "w" makes the size value set the width of a bubble, not its area. The two elements are
    // matched together because the chart schema fixes their order.
    EXPECT_TRUE(has(xml, "<c:showNegBubbles val=\"1\"/><c:sizeRepresents val=\"w\"/>"));
    EXPECT_TRUE(
        has(xml, title("Overfit" + std::string(13, ' ') + "Outfit (log-scaled)" + std::string(13, ' ') + "Underfit")));
    EXPECT_TRUE(has(xml, title("Less" + std::string(10, ' ') + "Measure" + std::string(10, ' ') + "More")));
    EXPECT_TRUE(has(xml, "<c:logBase val=\"10\"/>"));
    EXPECT_TRUE(has(s[0], title("2. Second")));
    EXPECT_EQ(cell(1, 1).kind, workbook::CellKind::blank);
    // Each point's label stands at 30 degrees; a thin black outline; both
    // axis titles at 14 points.
    EXPECT_TRUE(has(s[0], "<c:dLbl><c:idx val=\"1\"/><c:layout/><c:tx><c:rich><a:bodyPr rot=\"-1800000\""));
    // Line widths are in EMU, 12700 to a point, so 9525 is 0.75 point.
    EXPECT_TRUE(has(s[0], "<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"000000\"/>"));
    // Font sizes are in hundredths of a point, so this rules out any 16-point text.
    EXPECT_FALSE(has(xml, "sz=\"1600\""));
}

// Headings alone give no points to take limits from, yet the run must succeed with one chart.
TEST_F(Fitcharts, Code1WithoutDataRowsIsStillAWorkbook) {
    ASSERT_TRUE(run(1, 3, lines({"x\tItems", "Entry\tMeasure\tOutfit"})));
    EXPECT_EQ(charts.size(), 1u);
}

TEST_F(Fitcharts, Code13DrawsCustomErrorBarsAlongTheMeasure) {
    const std::string text = lines({"xNNY\tItems", "Entry\tMeasure\tInfit\tS.E.\tLabel", "1\t-1\t0.8\t0.2\tFirst",
                                    "2\t1\t1.3\t0.3\tSecond", "3\t0\t1\t0.25\tThird"});
    ASSERT_TRUE(run(13, 3, text));
    EXPECT_EQ(sheetnames(), (std::vector<std::string>{"Worksheet", "Construct Alley"}));
    const std::string& xml = charts.at(0).xml;
    const std::vector<std::string> s = series(xml);
    ASSERT_EQ(s.size(), 1u);
    const std::vector<std::string> bars = elements(s[0], "c:errBars");
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_TRUE(has(bars[0], "<c:errDir val=\"y\"/>"));  // option 3: the measure upright
    EXPECT_TRUE(has(bars[0], "<c:errValType val=\"cust\"/>"));
    // Plus and minus use the same S.E. column, so the bars are symmetric about each point.
    EXPECT_EQ(seriesref(bars[0], "c:plus"), "Worksheet!$D$3:$D$5");
    EXPECT_EQ(seriesref(bars[0], "c:minus"), "Worksheet!$D$3:$D$5");
    // The chart schema puts error bars before the x values in a series; a spreadsheet may refuse a
    // file with them in another order.
    EXPECT_LT(s[0].find("<c:errBars>"), s[0].find("<c:xVal>"));
    EXPECT_TRUE(has(xml, title("Overfit" + std::string(12, ' ') + "Infit" + std::string(12, ' ') + "Underfit")));
    EXPECT_TRUE(has(xml, title("Less" + std::string(10, ' ') + "Measure" + std::string(10, ' ') + "More")));
}

}  // namespace
}  // namespace kelvor::test

namespace kelvor::test {
namespace {

// The limit `tag` ("c:max", "c:min") of a chart axis, or NaN when automatic.
double axislimit(const std::string& axis, const std::string& tag) {
    // The opening quote is part of the search text, so the number starts right after the match.
    const std::string open = "<" + tag + " val=\"";
    const std::size_t at = axis.find(open);
    if (at == std::string::npos) return std::nan("");
    // strtod stops at the closing quote, so the value need not be cut out first.
    return std::strtod(axis.c_str() + at + open.size(), nullptr);
}

// Values that are all equal: every value axis with limits of its own keeps
// a width, so the points show.
TEST_F(ChartRun, EqualValuesStillGiveAxesOfSomeWidth) {
    const std::string scatter =
        "x\ty\tstamp\r\nEntry\tMeasure x\tMeasure y\tLabel\r\n"
        "1\t1\t1\tA\r\n2\t1\t1\tB\r\n3\t1\t1\tC\r\n";
    // Equal measures with zero S.E. remove every source of width at once: no spread in the points
    // and no interval around them.
    const std::string comparison =
        "Identity part+Empirical part\tFirst\tSecond\t2024-01-01\r\n"
        "Number\tMeasure 1\tS.E.\tMeasure 2\tS.E.\tLabel\r\n"
        "1\t1\t0\t1\t0\tE1\r\n2\t1\t0\t1\t0\tE2\r\n3\t1\t0\t1\t0\tE3\r\n";
    const struct {
        int code;
        std::string text;
    } cases[] = {{2, scatter}, {3, comparison}};
    for (const auto& c : cases) {
        host = RecordingHost{};
        ASSERT_TRUE(run(c.code, 1, c.text, "equal.txt")) << c.code;
        // Without this check an empty chart list would let the loops below pass untested.
        ASSERT_FALSE(charts.empty()) << c.code;
        for (const ChartPart& chart : charts) {
            // Both axes of a scatter chart are value axes, so each chart is checked across and
            // upwards.
            for (const std::string& axis : elements(chart.xml, "c:valAx")) {
                const double max = axislimit(axis, "c:max"), min = axislimit(axis, "c:min");
                // An automatic limit leaves the width to the spreadsheet; only axes with both
                // limits written are compared.
                if (std::isnan(max) || std::isnan(min)) continue;
                EXPECT_LT(min, max) << c.code << " " << chart.sheet << ": " << axis;
            }
        }
    }
}

}  // namespace
}  // namespace kelvor::test
