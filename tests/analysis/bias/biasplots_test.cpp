// The bias-plot file of the spreadsheet chart builder, on its bytes, and the
// start of the chart builder.
#include "analysis/bias/biasplots.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/analysis/bias/biasfixture.h"
#include "tests/analysis/bias/biastestparts.h"

namespace kelvor {
namespace {

using test::Elem;
using test::TermSpec;

const std::string nbsp = "\xC2\xA0";

// Persons, Raters (negative) and Items (positive); bias between raters and items.
struct PlotData : test::BiasFixture {
    PlotData() {
        a.report.messagesout = true;
        a.settings.title = "^Essay scoring  run 3";
        a.rundate = "17 Dec 2026 02:33:07";
        a.settings.uscale = 2;
        a.settings.umean = 50;
    }
    // r raters, i items; labels of items are their numbers.
    void crossed(int raters, int items, const std::vector<TermSpec>& terms) {
        std::vector<Elem> elems = {{1, 1, "P1", -1, 0, {}}};
        for (int r = 1; r <= raters; ++r) elems.push_back({2, r, "R" + std::to_string(r), -1, 0, {}});
        for (int i = 1; i <= items; ++i) elems.push_back({3, i, std::to_string(i), -1, 0, {}});
        interaction({"Persons", "Raters", "Items"}, elems, {2, 3}, terms);
        a.arrays.positive[2] = 0;
        a.arrays.positive[3] = 1;
    }
    std::string file(bool plot13, bool plot14) {
        bool pruned = false;
        std::string text;
        for (const std::string& l : biasplotlines(a.settings, a.arrays, a.rundate, b, plot13, plot14, pruned))
            text += l + "\r\n";
        return text;
    }
};

struct BiasPlots : PlotData, ::testing::Test {
    // Two raters by two items, measures R1 .5, R2 -.5, I1 1, I2 -1. Term 3
    // (R1, I2) has no S.E.; term 4 (R2, I2) a count of 1.
    void twobytwo() {
        crossed(2, 2,
                {{0, 0, 0.25f, 0.5f, 4, 8, 0},
                 {1, 0, -0.5f, 0.25f, 4, 6, 0},
                 {0, 1, 0.0f, 0.0f, 4, 5, 0},
                 {1, 1, 1.0f, 0.5f, 1, 2, 0}});
        ModelArrays& m = a.arrays;
        m.elemmeasure[2] = 0.5f;
        m.elemmeasure[3] = -0.5f;
        m.elemmeasure[4] = 1.0f;
        m.elemmeasure[5] = -1.0f;
    }
};

TEST_F(BiasPlots, EveryBlockOnItsBytes) {
    twobytwo();
    const std::string raters = "Number\t2. Raters\t\t1" + nbsp + "\t2" + nbsp + "\r\n";
    const std::string items = "Number\t3. Items\t\t1. R1\t2. R2\r\n";
    const std::string expected =
        "Bias/Interaction: 2. Raters, 3. Items\tEssay scoring\t\t17 Dec 2026 02:33:07\r\n"
        // AM: (measure + s x size) x 2 + 50, raters negative (s = -1).
        "AM-2-3\t2. Raters: Absolute Measure (-)\t\t3. Items\r\n" +
        raters +
        "1\tR1\t1. R1\t50.50\t51.00\r\n"
        "2\tR2\t2. R2\t50.00\t47.00\r\n"
        "\r\n"
        "AM-3-2\t3. Items: Absolute Measure (+)\t\t2. Raters\r\n" +
        items + "1\t1\t1" + nbsp +
        "\t52.50\t51.00\r\n"
        "2\t2\t2" +
        nbsp +
        "\t48.00\t50.00\r\n"
        "\r\n"
        // PM: (size1 - size2) x 2 x s of the column facet; a cell needs both
        // S.E.s and counts summing over 2.
        "PM-2-3\t2. Raters: Pairwise Relative Measure (+)\t\t3. Items\r\n" +
        raters +
        "1_2\tR1 _ R2\t1. R1 _ 2. R2\t1.50\t \r\n"
        "\r\n"
        "PM-3-2\t3. Items: Pairwise Relative Measure (-)\t\t2. Raters\r\n" +
        items +
        "1_2\t1 _ 2\t1 _ 2\t \t3.00\r\n"
        "\r\n"
        // AO: observed / count, no marker.
        "AO-2-3\t2. Raters: Average Observation\t\t3. Items\r\n" +
        raters +
        "1\tR1\t1. R1\t2.00\t1.25\r\n"
        "2\tR2\t2. R2\t1.50\t2.00\r\n"
        "\r\n"
        "AO-3-2\t3. Items: Average Observation\t\t2. Raters\r\n" +
        items + "1\t1\t1" + nbsp +
        "\t2.00\t1.50\r\n"
        "2\t2\t2" +
        nbsp +
        "\t1.25\t2.00\r\n"
        "\r\n"
        // RM: size x s x 2.
        "RM-2-3\t2. Raters: Relative-to-overall Measure (-)\t\t3. Items\r\n" +
        raters +
        "1\tR1\t1. R1\t-.50\t.00\r\n"
        "2\tR2\t2. R2\t1.00\t-2.00\r\n"
        "\r\n"
        "RM-3-2\t3. Items: Relative-to-overall Measure (+)\t\t2. Raters\r\n" +
        items + "1\t1\t1" + nbsp +
        "\t.50\t-1.00\r\n"
        "2\t2\t2" +
        nbsp +
        "\t.00\t2.00\r\n"
        "\r\n"
        // PT: .75 / sqrt(.3125) = 1.342; -1.5 / sqrt(.3125) x -1 = 2.683.
        "PT-2-3\t2. Raters: Pairwise t-statistic (+)\t\t3. Items\r\n" +
        raters +
        "1_2\tR1 _ R2\t1. R1 _ 2. R2\t1.34\t \r\n"
        "\r\n"
        "PT-3-2\t3. Items: Pairwise t-statistic (-)\t\t2. Raters\r\n" +
        items +
        "1_2\t1 _ 2\t1 _ 2\t \t2.68\r\n"
        "\r\n"
        // TV: size / S.E., unsigned; blank without an S.E.
        "TV-2-3\t2. Raters: t-value relative-to-overall (-)\t\t3. Items\r\n" +
        raters +
        "1\tR1\t1. R1\t.50\t \r\n"
        "2\tR2\t2. R2\t-2.00\t2.00\r\n"
        "\r\n"
        "TV-3-2\t3. Items: t-value relative-to-overall (+)\t\t2. Raters\r\n" +
        items + "1\t1\t1" + nbsp +
        "\t.50\t-2.00\r\n"
        "2\t2\t2" +
        nbsp +
        "\t \t2.00\r\n"
        "\r\n";
    EXPECT_EQ(file(true, true), expected);
}

TEST_F(BiasPlots, BlocksOfTheChosenOptions) {
    twobytwo();
    struct Case {
        bool plot13, plot14;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {true, false, {"AM-2-3", "AM-3-2", "AO-2-3", "AO-3-2", "RM-2-3", "RM-3-2", "TV-2-3", "TV-3-2"}},
        {false, true, {"PM-2-3", "PM-3-2", "PT-2-3", "PT-3-2"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        bool pruned = true;
        const auto lines = biasplotlines(a.settings, a.arrays, a.rundate, b, c.plot13, c.plot14, pruned);
        EXPECT_FALSE(pruned);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].rfind("Bias/Interaction: 2. Raters, 3. Items\t", 0), 0u);
        std::vector<std::string> ids;
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (i == 1 || lines[i - 1].empty()) ids.push_back(lines[i].substr(0, lines[i].find('\t')));
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(BiasPlots, OneElementInTheRowsGivesEmptyPairBlocks) {
    crossed(1, 3, {{0, 0, 0.1f, 0.3f, 4, 2, 2}, {0, 1, 0.2f, 0.3f, 4, 2, 2}, {0, 2, 0.3f, 0.3f, 4, 2, 2}});
    bool pruned = false;
    const auto lines = biasplotlines(a.settings, a.arrays, a.rundate, b, false, true, pruned);
    // PM 2-3: the single rater has no pair.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "PM-2-3\t2. Raters: Pairwise Relative Measure (+)\t\t3. Items");
    EXPECT_EQ(lines[2].substr(0, 19), "Number\t2. Raters\t\t1");
    EXPECT_EQ(lines[3], "");
    // PM 3-2: the three item pairs.
    EXPECT_EQ(lines[6].substr(0, 4), "1_2\t");
    EXPECT_EQ(lines[8].substr(0, 4), "2_3\t");
}

TEST_F(BiasPlots, NoPlotUnlessTwoFacetsWithTerms) {
    twobytwo();
    bool pruned = false;
    // Every term without status: nothing to plot.
    std::fill(b.status.begin(), b.status.end(), kTermNone);
    EXPECT_TRUE(biasplotlines(a.settings, a.arrays, a.rundate, b, true, true, pruned).empty());
    twobytwo();
    b.selection.facets.push_back(1);
    EXPECT_TRUE(biasplotlines(a.settings, a.arrays, a.rundate, b, true, true, pruned).empty());
}

TEST_F(BiasPlots, LabelsCannotSplitFieldsOrLines) {
    twobytwo();
    a.arrays.elemlabel[2] = "Tab\there";
    a.arrays.elemlabel[3] = "\"Quoted\" one\r\nnext";
    a.arrays.elemlabel[4] = "=SUM(A1)";
    a.arrays.facetlabel[2] = "Rat\ters";
    bool pruned = false;
    const auto lines = biasplotlines(a.settings, a.arrays, a.rundate, b, true, false, pruned);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "AM-2-3\t2. Rat ers: Absolute Measure (-)\t\t3. Items");
    EXPECT_EQ(lines[3], "1\tTab here\t1. Tab here\t50.50\t51.00");
    // A text that begins with a quote is written quoted, as the chart builder reads it back.
    EXPECT_EQ(lines[4], "2\t\"\"\"Quoted\"\" one  next\"\t2. \"Quoted\" one  next\t50.00\t47.00");
    // No line end inside a line.
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find('\r'), std::string::npos);
        EXPECT_EQ(l.find('\n'), std::string::npos);
    }
    EXPECT_EQ(lines[7], "Number\t3. Items\t\t1. Tab here\t2. \"Quoted\" one  next");
    EXPECT_EQ(lines[8], "1\t=SUM(A1)\t1. =SUM(A1)\t52.50\t51.00");
}

// The plot file written below a work folder, handed to the chart builder.
struct Launch : PlotData, ::testing::Test {
    Launch() {
        // Temporary files below a folder whose name has blanks, quotes and "$".
        a.settings.folder = path("work \"x\" $HOME dir");
        std::filesystem::create_directories(a.settings.folder);
    }
    test::TestBiasParts parts{a};
};

TEST_F(Launch, TheFileIsWrittenWholeAndHandedToTheBuilder) {
    crossed(2, 2, {{0, 0, 0.1f, 0.3f, 4, 2, 2}, {1, 1, 0.2f, 0.3f, 4, 2, 2}});
    const std::string plot = biasplots(parts.parts, b, true, true);
    ASSERT_FALSE(plot.empty());
    EXPECT_NE(plot.find("work \"x\" $HOME dir"), std::string::npos) << plot;
    EXPECT_EQ(parts.services.charts, std::vector<std::string>{plot});
    // The file is complete and ends its lines with CR LF.
    const std::string text = test::readfile(plot);
    EXPECT_EQ(text.rfind("Bias/Interaction: 2. Raters, 3. Items\tEssay scoring\t\t", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    EXPECT_TRUE(parts.control.failures.empty());
}

TEST_F(Launch, NoFileAndNoBuilderOutsideTwoFacets) {
    crossed(2, 2, {{0, 0, 0.1f, 0.3f, 4, 2, 2}, {1, 1, 0.2f, 0.3f, 4, 2, 2}});
    b.selection.facets.push_back(1);
    EXPECT_EQ(biasplots(parts.parts, b, true, true), "");
    EXPECT_TRUE(parts.services.charts.empty());
}

TEST_F(Launch, ManyElementsArePrunedWithOneWarning) {
    // 251 raters by 2 items: 250 raters plotted; 251 x 250 / 2 pairs of them cut at 250.
    std::vector<TermSpec> terms;
    for (int r = 0; r < 251; ++r)
        for (int i = 0; i < 2; ++i) terms.push_back({r, i, 0.01f * static_cast<float>(r), 0.3f, 4, 2, 2});
    crossed(251, 2, terms);
    bool pruned = false;
    const auto lines = biasplotlines(a.settings, a.arrays, a.rundate, b, true, true, pruned);
    EXPECT_TRUE(pruned);
    std::size_t am = 0, pm = 0;
    for (std::size_t i = 3; i < lines.size() && !lines[i].empty(); ++i) ++am;
    EXPECT_EQ(am, 250u);
    const auto pmstart =
        std::find(lines.begin(), lines.end(), "PM-2-3\t2. Raters: Pairwise Relative Measure (+)\t\t3. Items");
    ASSERT_NE(pmstart, lines.end());
    for (auto it = pmstart + 2; it != lines.end() && !it->empty(); ++it) ++pm;
    EXPECT_EQ(pm, 250u);
    EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), '\t'), 3 + 1);  // heading: 2 items

    biasplots(parts.parts, b, true, true);
    int warnings = 0;
    for (const auto& l : host.lines)
        warnings += l.second == "Warning (11)! Plotted interactions pruned to first 250 per Excel plot" ? 1 : 0;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace kelvor
