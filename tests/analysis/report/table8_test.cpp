// Table 8: the axis rule, the structure measures against hand-worked
// values, the category table's layouts and the sub-table selection.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/core/modelkernel.h"
#include "analysis/report/categorystatistics.h"
#include "analysis/report/categorytable.h"
#include "analysis/report/probabilitycurves.h"
#include "analysis/report/scalestructure.h"
#include "analysis/report/table8axis.h"
#include "analysis/report/table8measures.h"
#include "tests/analysis/core/table8fixture.h"

using namespace kelvor;
using test::ScaleSpec;

namespace {

std::vector<std::string> asciilines(test::Table8Fixture& f) {
    std::vector<std::string> out;
    for (std::string l : f.lines()) out.push_back(test::ascii(l));
    return out;
}

bool has(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// The table row of a code: the line that starts with "|", the code in 3 columns and a blank.
std::string rowof(const std::vector<std::string>& lines, int code) {
    std::string head = "|" + std::string(3 - std::to_string(code).size(), ' ') + std::to_string(code) + " ";
    for (const std::string& l : lines)
        if (l.rfind(head, 0) == 0) return l;
    return "";
}

}  // namespace

TEST(Table8Axis, RoundStep) {
    const std::pair<int, int> cases[] = {{1, 1},   {5, 5},   {6, 10},   {10, 10},   {11, 20},   {20, 20},
                                         {21, 30}, {50, 50}, {51, 100}, {101, 200}, {501, 1000}};
    for (auto [in, out] : cases) EXPECT_EQ(roundstep(in), out) << in;
}

TEST(Table8Axis, Ends) {
    struct Case {
        float low, high;
        int lo, hi, n, c;
    };
    const Case cases[] = {
        {-3.2f, 2.7f, -4, 4, 4, 17},
        {0, 0, -1, 1, 2, 34},                             // equal ends are widened
        {2.7f, -3.2f, -3, 2, 5, 13},                      // swapped after rounding: 2 and -3
        {-1e30f, 1e30f, -1000000000, 1000000000, 10, 6},  // held to 32 bits, step 2E8
    };
    for (const Case& c : cases) {
        const ScaleAxis x = scaleaxis(c.low, c.high, 68);
        EXPECT_EQ(x.lo, c.lo) << c.low;
        EXPECT_EQ(x.hi, c.hi) << c.low;
        EXPECT_EQ(x.n, c.n) << c.low;
        EXPECT_EQ(x.c, c.c) << c.low;
        EXPECT_EQ(x.width, c.n * c.c);
        EXPECT_FLOAT_EQ(x.plotunit, static_cast<float>(c.hi - c.lo) / static_cast<float>(c.n * c.c));
    }
    // Never 0 columns per interval, never a NaN unit.
    const ScaleAxis wide = scaleaxis(-5, 5, 1);
    EXPECT_GE(wide.c, 1);
    EXPECT_TRUE(std::isfinite(wide.plotunit));
}

TEST(Table8Axis, Labels) {
    const ScaleAxis x = scaleaxis(-3.2f, 2.7f, 68);
    std::string line = "Measr:" + std::string(72, ' ');
    axislabels(line, x, 9, 78);
    EXPECT_EQ(line.substr(0, 14), "Measr:-4.0    ");
    EXPECT_EQ(line.substr(23, 4), "-2.0");
    EXPECT_EQ(line.substr(75, 3), "4.0");
    // A three-digit label moves right rather than cover the caption's colon.
    const ScaleAxis wide = scaleaxis(-30, 30, 68);
    ASSERT_EQ(wide.lo, -30);
    line = "Measr:" + std::string(72, ' ');
    axislabels(line, wide, 9, 78, 6);
    EXPECT_EQ(line.substr(0, 11), "Measr:-30.0");
}

TEST(Table8Measures, MostProbable) {
    struct Case {
        std::vector<float> thresholds;
        std::vector<float> m;
        std::vector<std::int16_t> f;
        int unobserved = 0;  // a kept unobserved category, 0 none
        float uscale = 1;
    };
    const Case cases[] = {
        {{-1, 0, 1}, {0, -1, 0, 1}, {0, -1, -1, -1}},
        {{1, -1}, {0, 1, 0}, {0, 0, -1}},  // category 1 never wins
        // Category 2 kept unobserved: P3/P1 = e^(2B - F3), so 3 overtakes 1 at F3/2.
        {{-1, 0, 1}, {0, -1, 0, 0.5f}, {0, -1, 0, -1}, 2},
        // A reversed user scale: the same categories win, at -2 x their logits.
        {{-1, 0, 1}, {0, 2, 0, -2}, {0, -1, -1, -1}, 0, -2},
        {{1, -1}, {0, -2, 0}, {0, 0, -1}, 0, -2},
        {{-1, 0, 1}, {0, 2, 0, -1}, {0, -1, 0, -1}, 2, -2},
    };
    for (const Case& c : cases) {
        std::vector<float> param = {1};
        param.insert(param.end(), c.thresholds.begin(), c.thresholds.end());
        std::vector<std::int16_t> status(param.size(), 0);
        if (c.unobserved > 0) status[static_cast<std::size_t>(c.unobserved)] = -3;
        const ScaleRow row{param, status};
        const auto top = static_cast<std::int16_t>(c.thresholds.size());
        const StructureMeasures m = structuremeasures(row, ScaleKind::ratingscale, top, c.uscale, 88);
        for (int k = 1; k <= top; ++k) {
            EXPECT_FLOAT_EQ(m.mostprobable[k], c.m[k]) << k << " uscale " << c.uscale;
            EXPECT_EQ(m.modal[k], c.f[k]) << k << " uscale " << c.uscale;
        }
    }
}

// Axis -4..4 over 68 columns: measure x sits at 9 + 8.5 (x + 4). A reversed
// scale's zones run from the top category down: 3 up to -2, 2 up to 0, 1 up
// to 2, then 0.
TEST(Table8Chart, ReversedScaleZonesRunFromTheTopCategory) {
    const ScaleAxis axis = scaleaxis(-4, 4, 68);
    ASSERT_EQ(axis.width, 68);
    const std::vector<float> starts = {0, 2, 0, -2}, offaxis(4, 100.0f);
    const std::vector<std::int16_t> modal(4, -1);
    std::string want = "  Mode:<" + std::string(69, '-') + ">";
    for (auto [position, mark] :
         {std::pair{9, '3'}, {25, '3'}, {26, '2'}, {42, '2'}, {43, '1'}, {59, '1'}, {60, '0'}, {77, '0'}})
        want[static_cast<std::size_t>(position - 1)] = mark;
    EXPECT_EQ(structurebar("  Mode", axis, starts, modal, false, offaxis, 3, {0, 1, 2, 3}, true), want);
    // The same zones the other way round read 0, 01, 12, 23, 3 from the left.
    std::string forward = "  Mode:<" + std::string(69, '-') + ">";
    for (auto [position, mark] :
         {std::pair{9, '0'}, {25, '0'}, {26, '1'}, {42, '1'}, {43, '2'}, {59, '2'}, {60, '3'}, {77, '3'}})
        forward[static_cast<std::size_t>(position - 1)] = mark;
    EXPECT_EQ(structurebar("  Mode", axis, {0, -2, 0, 2}, modal, false, offaxis, 3, {0, 1, 2, 3}), forward);
}

TEST(Table8Measures, ThreeCategoriesHandWorked) {
    // Thresholds -1 and 1: expected score 1 at 0 with P(1) = e / (2 + e);
    // the Thurstone thresholds are symmetric.
    std::vector<float> param = {1, -1, 1};
    std::vector<std::int16_t> status(3, 0);
    const StructureMeasures m = structuremeasures(ScaleRow{param, status}, ScaleKind::ratingscale, 2, 1, 88);
    EXPECT_NEAR(m.expectation[1], 0.0f, 0.02f);
    EXPECT_NEAR(m.peak[1], std::exp(1.0) / (2 + std::exp(1.0)), 0.001);
    EXPECT_NEAR(m.thurstone[1], -m.thurstone[2], 0.02f);
    EXPECT_NEAR(m.expectation[0], -m.expectation[2], 0.02f);
}

TEST(Table8Measures, SymmetricScaleToThePrintedDecimals) {
    // Thresholds -1.5, 0, 1.5 (worked by bisection on the exact model): the
    // structure measures are symmetric and right to well below .005.
    std::vector<float> param = {1, -1.5f, 0, 1.5f};
    std::vector<std::int16_t> status(4, 0);
    const StructureMeasures m = structuremeasures(ScaleRow{param, status}, ScaleKind::ratingscale, 3, 1, 88);
    const struct {
        float got, exact;
    } cases[] = {
        {m.expectation[0], -2.7417f}, {m.expectation[1], -0.8382f}, {m.expectation[2], 0.8382f},
        {m.expectation[3], 2.7417f},  {m.halfpoint[1], -1.8909f},   {m.halfpoint[2], 0},
        {m.halfpoint[3], 1.8909f},    {m.thurstone[1], -1.6778f},   {m.thurstone[2], 0},
        {m.thurstone[3], 1.6778f},    {m.peakmark[0], -2.6668f},    {m.peakmark[3], 2.6668f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.exact, 2e-4) << c.exact;
}

TEST(Table8Table, DataBlockWidthAndAbsentCodes) {
    struct Case {
        std::vector<int> codes;
        bool wide;
        std::vector<int> absent;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, false, {}},
        {{1, 3, 5}, true, {2, 4}},
    };
    for (const Case& c : cases) {
        test::Table8Fixture f;
        std::vector<float> thresholds;
        for (std::size_t k = 1; k < c.codes.size(); ++k) thresholds.push_back(static_cast<float>(k) - 2.0f);
        f.scales({{c.codes, thresholds, std::vector<double>(c.codes.size(), 5)}});
        categorytable({f.report, f.a.settings, f.a.arrays, f.a.fit, f.a.report}, "N", 0, -1, 1);
        const auto lines = asciilines(f);
        EXPECT_EQ(has(lines, "|   Score  Total     Used    %    % |"), c.wide);
        EXPECT_EQ(has(lines, "|Score Total      Used    %    % |"), !c.wide);
        for (int code : c.absent) {
            const std::string row = rowof(lines, code);
            ASSERT_FALSE(row.empty()) << code;
            // Code and Total only.
            EXPECT_EQ(row.substr(0, 17), "|  " + std::to_string(code) + "           0 ");
            EXPECT_EQ(row.find_first_not_of(" |", 17), std::string::npos) << row;
        }
        if (c.wide) {
            EXPECT_EQ(rowof(lines, 5).substr(0, 9), "|  5   2 ");
        }
    }
}

TEST(Table8Table, StructureHeadingsAndValues) {
    test::Table8Fixture f;
    f.scales({{{0, 1, 2, 3}, {-1, 0, 1}, {10, 10, 10, 10}}});
    categorytable({f.report, f.a.settings, f.a.arrays, f.a.fit, f.a.report}, "N", 0, -1, 1);
    const auto lines = asciilines(f);
    for (const char* part :
         {"RASCH-ANDRICH", "  EXPECTATION  ", "  MOST  ", "  RASCH-  ", " Cat", "(Mean)", "(Modal)", "(Median)"})
        EXPECT_TRUE(has(lines, part)) << part;
    EXPECT_FALSE(has(lines, " Obsd-Expd  Andrich"));
    // MOST PROBABLE from: -1.00, .00, 1.00.
    EXPECT_NE(rowof(lines, 1).find("|  -1.00 |"), std::string::npos) << rowof(lines, 1);
    EXPECT_NE(rowof(lines, 2).find("|    .00 |"), std::string::npos) << rowof(lines, 2);
    EXPECT_NE(rowof(lines, 3).find("|   1.00 |"), std::string::npos) << rowof(lines, 3);
    EXPECT_NE(rowof(lines, 0).find("|   low  |   low    |100%|"), std::string::npos);
}

TEST(Table8Table, UscaleZeroCountsAsOneInEveryColumn) {
    // Structure measures, thresholds and the curves alike stay in logits.
    std::vector<std::vector<std::string>> tables;
    for (float uscale : {1.0f, 0.0f}) {
        test::Table8Fixture f;
        f.scales({{{0, 1, 2, 3}, {-1, 0, 1}, {10, 10, 10, 10}}});
        f.a.settings.uscale = uscale;
        categorytable({f.report, f.a.settings, f.a.arrays, f.a.fit, f.a.report}, "NBC", 0, -1, 1);
        tables.push_back(asciilines(f));
    }
    EXPECT_EQ(tables[1], tables[0]);
    EXPECT_NE(rowof(tables[1], 1).find("|  -1.00 |"), std::string::npos) << rowof(tables[1], 1);
}

TEST(Table8Table, DiagnosticBlockOnlyForLargeResiduals) {
    test::Table8Fixture f;
    f.scales({{{0, 1, 2}, {-1, 1}, {10, 10, 10}}});
    f.a.arrays.catexpcount[0][1] = 9.2;  // residual .8
    categorytable({f.report, f.a.settings, f.a.arrays, f.a.fit, f.a.report}, "N", 0, -1, 1);
    const auto lines = asciilines(f);
    EXPECT_TRUE(has(lines, " Obsd-Expd  Andrich"));
    EXPECT_NE(rowof(lines, 1).find("|       .8  "), std::string::npos) << rowof(lines, 1);
}

TEST(Table8Table, ThresholdTexts) {
    struct Case {
        std::vector<double> counts;
        std::vector<std::int16_t> status;
        std::string text;  // threshold block of category 2
    };
    const Case cases[] = {
        {{10, 10, 10}, {0, 0, 0}, "|  1.00    .50|"},
        {{10, 10, 0}, {0, 0, 0}, "|infin.       |"},
        {{10, 10, 0}, {0, 0, -1}, "|  1.00A      |"},
    };
    for (const Case& c : cases) {
        test::Table8Fixture f;
        f.scales({{{0, 1, 2}, {-1, 1}, c.counts, 0, 1, c.status}});
        categorytable({f.report, f.a.settings, f.a.arrays, f.a.fit, f.a.report}, "N", 0, -1, 1);
        const std::string row = rowof(asciilines(f), 2);
        EXPECT_NE(row.find(c.text), std::string::npos) << row;
        EXPECT_EQ(row.find("nan"), std::string::npos);
    }
}

TEST(Table8Table, CountScales) {
    // Four binomial trials: ln(1/4), ln(2/3), ln(3/2), ln(4).
    const char* binomial[] = {"", "  -1.39", "   -.41", "    .41", "   1.39"};
    for (int k = 0; k <= 4; ++k) EXPECT_EQ(countthreshold(ScaleKind::binomialtrials, 4, k, 1, 1), binomial[k]) << k;
    EXPECT_EQ(discriminationline(ScaleKind::poissoncounts, 1.0f, true, 0), "Poisson discrimination:  1.00 Anchored");
    EXPECT_EQ(discriminationline(ScaleKind::binomialtrials, 1.0f, false, 3.99999),
              "Binomial trials discrimination:  1.00 S.E. .50");
}

TEST(Table8Table, BadScalesGiveNoNumberFaults) {
    const std::vector<ScaleSpec> cases = {
        {{0, 1, 2}, {-1, 1}, {10, 0, 0}},  // one observed category
        {{0, 1, 2}, {0, 0}, {0, 0, 7}},    // all unobserved but one
        {{0}, {}, {4}},                    // top category 0
        {{0, 1, 2}, {-1, 1}, {0, 0, 0}},   // nothing used
    };
    for (const ScaleSpec& s : cases) {
        test::Table8Fixture f;
        f.scales({s});
        categorytable({f.report, f.a.settings, f.a.arrays, f.a.fit, f.a.report}, "NBC", 0, -1, 1);
        for (const std::string& l : asciilines(f)) {
            EXPECT_EQ(l.find("nan"), std::string::npos) << l;
            EXPECT_EQ(l.find("inf "), std::string::npos) << l;
        }
    }
}

TEST(Table8Driver, Selections) {
    struct Case {
        std::string selection;
        std::vector<std::string> heads;
    };
    const Case cases[] = {
        {"nbc", {}},
        {"NB+,2,", {"Table 8.2  Category Statistics."}},
        {"+N", {}},
        {"NBC", {"Table 8.1  Category Statistics.", "Table 8.2  Category Statistics."}},
    };
    for (const Case& c : cases) {
        test::Table8Fixture f;
        f.scales({{{0, 1, 2}, {-1, 1}, {5, 5, 5}}, {{0, 1, 2, 3}, {-1, 0, 1}, {5, 5, 5, 5}}});
        categorystatistics(f.a, c.selection);
        std::vector<std::string> heads;
        const auto lines = asciilines(f);
        for (const std::string& l : lines)
            if (l.rfind("Table 8.", 0) == 0) heads.push_back(l);
        EXPECT_EQ(heads, c.heads) << c.selection;
        if (c.selection == "nbc") {
            EXPECT_TRUE(lines.empty());
            EXPECT_TRUE(f.shown().empty());
        }
    }
}

TEST(Table8Driver, ChartsAndRange) {
    test::Table8Fixture f;
    f.scales({{{0, 1, 2}, {-1, 1}, {5, 5, 5}}});
    f.a.arrays.nratingscales = 0;
    f.a.arrays.ratingscales.assign(1, {});
    f.a.arrays.ratingscales[0][kScaleName] = "Name";
    f.a.arrays.ratingscales[0][kScaleExtra] = "item4";
    f.a.arrays.modeldefinition[0] = 0;
    categorystatistics(f.a, "BC");
    const auto lines = asciilines(f);
    EXPECT_TRUE(has(lines, "Scale structure for \"NAME\" (ITEM4)"));
    for (const char* part :
         {"  Mode:<", "Median:<", "  Mean:<", "Measr:", "Probability Curves", "Expected Score Ogive (Model ICC)"})
        EXPECT_TRUE(has(lines, part)) << part;
    // The range holds 0 and was widened both ways.
    EXPECT_LT(f.a.report.curvelow, 0.0f);
    EXPECT_GT(f.a.report.curvehigh, 0.0f);
    // The left margin reads "1    Probability    0" downward; 21 rows.
    std::string margin;
    bool in = false;
    for (const std::string& l : lines) {
        if (l == "Probability Curves") in = true;
        if (in && l.size() > 8 && l[7] == '|' && l[6] == ' ') margin += l[5];
        if (in && l.rfind("Expected Score", 0) == 0) break;
    }
    EXPECT_EQ(margin, "1    Probability    0");

    // Uscale 10: a three-digit low label leaves the caption's colon standing.
    test::Table8Fixture g;
    g.scales({{{0, 1, 2}, {-1, 1}, {5, 5, 5}}});
    g.a.settings.uscale = 10;
    categorystatistics(g.a, "B");
    const auto wide = asciilines(g);
    const auto measr =
        std::find_if(wide.begin(), wide.end(), [](const std::string& l) { return l.rfind("Measr", 0) == 0; });
    ASSERT_NE(measr, wide.end());
    EXPECT_EQ(measr->substr(0, 7), "Measr:-") << *measr;
}

TEST(Table8Rows, CountsQualityAndStructureHandWorked) {
    // Three categories used 20, 30 and 50 times (code 0 met 21 times in
    // all), expected 25, 30 and 45 times; the top threshold anchored.
    test::Table8Fixture f;
    f.scales({{{0, 1, 2}, {-1, 1}, {20, 30, 50}, 0, 1, {0, 0, -1}}});
    f.a.arrays.catdatacount[0][0] = 21;
    f.a.arrays.catexpcount[0] = {25, 30, 45};
    // Average measure, outfit numerator and denominator, expected measure.
    f.a.fit.passsums.catstats[0][0] = {-1.0, 2, 4, -0.8, 0, 0};
    f.a.fit.passsums.catstats[0][1] = {-1.5, 30, 2, -0.2, 0, 0};
    f.a.fit.passsums.catstats[0][2] = {1.0, 1, 0, 0.9, 0, 0};
    const CategoryRows rows = categoryrows(f.a.arrays, f.a.fit, f.a.settings, 0, -1);
    EXPECT_TRUE(rows.choice.diagnostic);  // residuals of 5
    EXPECT_FALSE(rows.choice.wide);
    EXPECT_EQ(rows.decimals, 0);
    EXPECT_EQ(rows.low, 0);
    EXPECT_EQ(rows.high, 2);
    ASSERT_EQ(rows.rows.size(), 3u);
    const CategoryRow& r0 = rows.rows[0];
    const CategoryRow& r1 = rows.rows[1];
    const CategoryRow& r2 = rows.rows[2];
    EXPECT_EQ(r0.position, 0);
    EXPECT_DOUBLE_EQ(r0.total, 21);
    EXPECT_DOUBLE_EQ(r0.used, 20);
    // Percents of the 100 used responses: 20, 30, 50; running 20, 50, 100.
    EXPECT_DOUBLE_EQ(r0.percent, 20);
    EXPECT_DOUBLE_EQ(r1.percent, 30);
    EXPECT_DOUBLE_EQ(r1.cumulative, 50);
    EXPECT_DOUBLE_EQ(r2.cumulative, 100);
    // Outfit 2 / 4; 30 / 2 held at 9.9; none without a denominator.
    EXPECT_FLOAT_EQ(r0.outfit, 0.5f);
    EXPECT_FLOAT_EQ(r1.outfit, 9.9f);
    EXPECT_FALSE(r2.hasoutfit);
    // -1.5 falls below -1.0; 1.0 does not fall below -1.5.
    EXPECT_FALSE(r0.disordered);
    EXPECT_TRUE(r1.disordered);
    EXPECT_FALSE(r2.disordered);
    EXPECT_DOUBLE_EQ(r1.expected, -0.2);
    EXPECT_DOUBLE_EQ(r0.residual, -5);
    EXPECT_DOUBLE_EQ(r2.residual, 5);
    // Displacement ln(E1/E0) - ln(O1/O0): ln(30/25) - ln(30/20) = ln .8 and
    // ln(45/30) - ln(50/30) = ln .9; none for the bottom category.
    EXPECT_FALSE(r0.hasdisplacement);
    EXPECT_NEAR(r1.displacement, -0.2231436, 1e-7);
    EXPECT_NEAR(r2.displacement, -0.1053605, 1e-7);
    // Thresholds -1 and 1 (the top one anchored), S.E. 1 / sqrt(4).
    EXPECT_FLOAT_EQ(r1.threshold, -1);
    EXPECT_FALSE(r1.anchored);
    EXPECT_TRUE(r2.anchored);
    EXPECT_TRUE(r1.hasse);
    EXPECT_NEAR(r1.se, 0.5f, 1e-5);
    // The structure measures of thresholds -1 and 1 are symmetric.
    EXPECT_NEAR(rows.structure.expectation[0], -rows.structure.expectation[2], 0.02f);
}

TEST(Table8Rows, CodesOffTheScaleAndCountScales) {
    // Codes 1, 3 and 5 as categories 0..2: codes 2 and 4 are counts only.
    test::Table8Fixture f;
    f.scales({{{1, 3, 5}, {-1, 1}, {5, 5, 5}}});
    CategoryRows rows = categoryrows(f.a.arrays, f.a.fit, f.a.settings, 0, -1);
    ASSERT_EQ(rows.rows.size(), 5u);
    const int positions[] = {0, -1, 1, -1, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows.rows[i].code, i + 1);
        EXPECT_EQ(rows.rows[i].position, positions[i]) << i;
    }
    EXPECT_TRUE(rows.choice.wide);
    // A binomial-trials scale: the code is the category; its discrimination
    // line reads the first threshold's information.
    test::Table8Fixture g;
    g.scales({{{0, 1, 2}, {0, 0}, {4, 4, 4}, 1, 0.8f, {-1, 0, 0}}});
    rows = categoryrows(g.a.arrays, g.a.fit, g.a.settings, 0, -1);
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[2].position, 2);
    EXPECT_FLOAT_EQ(rows.discrimination, 0.8f);
    EXPECT_TRUE(rows.discriminationanchored);
    EXPECT_DOUBLE_EQ(rows.information, 4);
    EXPECT_TRUE(rows.structure.expectation.empty());
}

TEST(Table8Curves, ADichotomyCrossesAtItsThreshold) {
    test::Table8Fixture f;
    f.scales({ScaleSpec({0, 1}, {0.0f}, {5, 5})});
    EXPECT_TRUE(probabilitycurvelines(f.a.settings, f.a.arrays, -4, 4, 0, ScaleKind::ratingscale, 0, 1)
                    .empty());  // no category above 0
    const std::vector<std::string> lines =
        probabilitycurvelines(f.a.settings, f.a.arrays, -4, 4, 0, ScaleKind::ratingscale, 1, 1);
    // Blank, title, labels, frame, 21 rows, frame, labels; the same around the
    // ogive's 17 rows (16 for one score point); a blank line.
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[1], "Probability Curves");
    EXPECT_EQ(lines[28], "Expected Score Ogive (Model ICC)");
    const ScaleAxis axis = scaleaxis(-4, 4, 68);
    const std::size_t first = 8;  // indent, margin digit, blank, frame bar
    const std::size_t zero = first + static_cast<std::size_t>(-axis.lo / axis.step * axis.c);
    // At the threshold both categories have probability .5: row 10 of 20.
    EXPECT_EQ(lines[4 + 10][zero], '*');
    // Far below it category 0 is near 1 (the top row), category 1 near 0.
    const float low = std::exp(static_cast<float>(axis.lo));
    ASSERT_LT(low / (1 + low), 0.025f);
    EXPECT_EQ(lines[4][first], '0');
    EXPECT_EQ(lines[4 + 20][first], '1');
    EXPECT_EQ(lines[4].substr(5, 1), "1");  // the margin: probability 1 at the top
}
