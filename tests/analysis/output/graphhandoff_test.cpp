// The graph data (bins, x range) and the graph hand-over file's sections.
#include "analysis/output/graphhandoff.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/output/graphdata.h"
#include "tools/graphs/handover/handover.h"
#include "tools/graphs/handover/linesource.h"
#include "tools/graphs/handover/reader.h"

using namespace kelvor;
using Lines = std::vector<std::string>;

namespace {

// The lines after marker `marker` up to the next marker line.
Lines section(const Lines& lines, const std::string& marker) {
    auto at = std::find(lines.begin(), lines.end(), marker);
    // The assertion is a non-fatal one, since gtest's ASSERT macros cannot be used in a function
    // that returns a value. The return below then keeps the loop from stepping past the end.
    EXPECT_NE(at, lines.end()) << marker;
    Lines out;
    if (at == lines.end()) return out;
    // An asterisk anywhere in a line ends the section, a lone "*" closer included. Sections that
    // hold such closers, 11* and 13*, have to be read with body instead, or they would be cut at
    // the first one.
    for (++at; at != lines.end() && at->find('*') == std::string::npos; ++at) out.push_back(*at);
    return out;
}

// The lines after `marker` up to the next line that starts with a digit
// and "*" (the next marker), "*" item closers kept.
Lines body(const Lines& lines, const std::string& marker) {
    auto at = std::find(lines.begin(), lines.end(), marker);
    EXPECT_NE(at, lines.end()) << marker;
    Lines out;
    if (at == lines.end()) return out;
    for (++at; at != lines.end(); ++at) {
        // A marker such as "12* null entry" starts with a digit and has an asterisk followed by a
        // blank, while a lone "*" fails the length test and is kept. The cast matters because
        // isdigit is undefined for a negative char, which a byte of a non-ASCII label may be.
        if (at->size() > 1 && std::isdigit(static_cast<unsigned char>((*at)[0])) && at->find("* ") != std::string::npos)
            break;
        // This marker has no text and so no blank after its asterisk; the test above would miss
        // it.
        if (*at == "4*") break;
        out.push_back(*at);
    }
    return out;
}

HandoverItem item(std::int16_t top) {
    HandoverItem it;
    it.top = top;
    it.thresholds.assign(static_cast<std::size_t>(top) + 1, 0.0f);
    it.anchors.assign(static_cast<std::size_t>(top) + 1, 1);
    // The vectors are indexed by category, so slot 0 is present but keeps its 0. Categories 1 to 4
    // get thresholds -.5, 0, .5 and 1.
    for (std::int16_t c = 1; c <= top; ++c) it.thresholds[static_cast<std::size_t>(c)] = 0.5f * c - 1;
    for (std::int16_t c = 0; c <= top; ++c) it.labels.push_back(std::to_string(c));
    return it;
}

GraphData nocurves(std::int32_t items) {
    GraphData g;
    // The range is set by hand since no bins are filled, and it has to be there before xaxisrange
    // reads it. The result is an axis of -2 to 2 with empty empirical sections.
    g.empiricallow = -2;
    g.empiricalhigh = 2;
    graphsetup(g, items);
    xaxisrange(g, 1);
    return g;
}

}  // namespace

TEST(XAxisRange, FollowsTheWorkedRanges) {
    // The low end is a double because a fraction can survive in it, as -5.3 does in the first row;
    // the high end is a whole number. In the second row the outermost ends are -3.2 from the graph
    // range and 3.7 from the empirical one, and the axis becomes -4 to 4.
    struct Case {
        float glow, ghigh, elow, ehigh;
        double low;
        int high;
    } cases[] = {
        {-3.2f, 2.6f, -5.3f, 3.7f, -5.3, 5}, {-3.2f, 2.6f, -2.2f, 3.7f, -4, 4},
        {-4.5f, 4, -4.5f, 4, -4.5, 4},        // |-4.5| rounds to 4: stays
        {-12.3f, 13, -12.3f, 13, -15, 15},    // width 25.3 widens to 30
        {2.6f, -3.2f, -5.3f, 3.7f, -5.3, 5},  // the graph range swapped first
    };
    for (const Case& c : cases) {
        GraphData g;
        g.graphrangelow = c.glow;
        g.graphrangehigh = c.ghigh;
        g.empiricallow = c.elow;
        g.empiricalhigh = c.ehigh;
        xaxisrange(g, 1);
        EXPECT_NEAR(g.xaxislow, c.low, 1e-5) << c.elow;
        EXPECT_EQ(g.xaxishigh, c.high) << c.elow;
    }
}

TEST(XAxisRange, SliderMarginFollowsUscale) {
    GraphData g;
    g.empiricallow = -4;
    g.empiricalhigh = 4;
    xaxisrange(g, 10);
    // The margin is 2 x Uscale beyond the range's end of 4: 4 + 2 x 10 = 24, and the same on the
    // low side.
    EXPECT_EQ(g.xsliderhigh, 24);
    EXPECT_EQ(g.xsliderlow, -24);
}

TEST(EmpiricalBins, BinsPerLogitAndCompactedResults) {
    // One measure: the range becomes +-1 logit, 201 bins, one occupied.
    EmpiricalBins same(0.5, 0.5, 1, {0, 2});
    // A logit holds 100 bins and one more closes the range: 2 x 100 + 1 = 201. The list passed
    // last holds each item's top category, with slot 0 unused because items count from 1.
    EXPECT_EQ(same.bins(), 201);
    // -2..3 logits: 501 bins; x steps by 0.01 x |Uscale| even with Uscale -10.
    EmpiricalBins bins(-2, 3, -10, {0, 2, 1});
    EXPECT_EQ(bins.bins(), 501);
    // The last three values are added to sqresidual, zsquared and variance, in that order. Bins
    // count from 1 at the low end, so -2 falls in bin 1 and -1.99 in bin 2.
    bins.add(1, -2.0, 1, 1, 0.25f, 0.5f, 0.75f);
    bins.add(1, -1.99, 2, 2, 0.25f, 0.5f, 0.75f);
    bins.add(2, -1.99, 1, 1, 1, 1, 1);
    bins.add(1, -9, 0, 0, 0, 0, 0);  // below the range: bin 1
    bins.add(1, 99, 0, 0, 0, 0, 0);  // above it: the last bin
    // Only items 1 and 2 were declared. This call must change nothing, which the item and cell
    // counts below confirm.
    bins.add(3, 0, 0, 0, 0, 0, 0);   // no such item
    GraphData g;
    bins.finish(g);
    // The ends are in user units by the size of Uscale, -2 x 10 and 3 x 10; its minus sign does
    // not turn the range round.
    EXPECT_FLOAT_EQ(g.empiricallow, -20);
    EXPECT_FLOAT_EQ(g.empiricalhigh, 30);
    ASSERT_EQ(g.items.size(), 3u);
    // An item keeps only its occupied bins, here bins 1, 2 and 501, so its list is indexed by
    // position. The test sums stay uncompacted and are indexed by bin number, which is why
    // g.test[2] below is the bin at -1.99 logits.
    ASSERT_EQ(g.items[1].size(), 3u);
    EXPECT_FLOAT_EQ(g.items[1][0].count, 2);  // -2 and -9
    EXPECT_FLOAT_EQ(g.items[1][1].x, -19.9f);
    EXPECT_FLOAT_EQ(g.items[1][1].observed, 2);
    EXPECT_EQ(g.categorycells, 5);        // 3 + 2
    EXPECT_FLOAT_EQ(g.test[2].count, 2);  // both items at -1.99
    EXPECT_FLOAT_EQ(g.test[2].variance, 1.75f);
    // The category cells of all items stand in one row from index 0. Item 1 with top 2 takes cells
    // 0 to 2, so category c of item 2 is cell 3 + c.
    EXPECT_EQ(g.catfreq[2].size(), 1u);  // item 1, category 2
    EXPECT_EQ(g.catfreq[4].size(), 1u);  // item 2, category 1
    EXPECT_EQ(g.maxitembins(), 3);
}

TEST(EmpiricalBins, AVeryWideRangeKeepsAMillionBins) {
    EmpiricalBins bins(-1e6, 1e6, 0, {0, 1});
    // At 100 bins a logit this range would need 200,000,001 bins. The count is capped instead,
    // each bin becomes wider, and the high end must still come out at 1e6.
    EXPECT_EQ(bins.bins(), 1000000);
    bins.add(1, 1e6, 1, 1, 0, 0, 0);
    GraphData g;
    bins.finish(g);
    EXPECT_NEAR(g.empiricalhigh, 1e6, 1);  // Uscale 0 counts as 1
}

TEST(GraphHandover, CommaLineAndLabelLines) {
    // Zeros before the decimal point are dropped. After the first value, one that is not negative
    // gets a blank where the minus sign would stand.
    EXPECT_EQ(commaline(1.5f, 2.25f, -0.5f), "1.5, 2.25,-.5");
    // The map leads from an original code to its category, with -1 for a code that is not used.
    // Category 2 is found at code 3, whose label gives "3 Agree"; category 1 is found at code 2,
    // which has no label and gives the bare code. In the last call no code leads to category 1, so
    // the line is empty.
    const std::vector<std::int16_t> map = {0, -1, 1, 2};
    const std::vector<std::string> labels = {"Low", "", "", "Agree"};
    EXPECT_EQ(categorylabelline(map, labels, 3, 2), "3 Agree");
    EXPECT_EQ(categorylabelline(map, labels, 3, 1), "2");
    EXPECT_EQ(categorylabelline({0, 2}, labels, 1, 1), "");
}

TEST(GraphHandover, ScalesEntryWithTopsThreeAndFour) {
    HandoverInput in;
    in.umean = 50;
    in.uscale = -10;
    in.hardware = 80;
    in.maxcategory = 4;
    in.items = {item(3), item(4)};
    in.items[0].anchors[2] = 0;  // category 2 unobserved
    in.items[1].anchors[1] = 2;
    in.items[0].labels[1] = "";
    in.items[0].description = "Model = ?,?,R3";
    const GraphData g = nocurves(2);
    const Lines lines = handoverlines(in, g);
    ASSERT_GE(lines.size(), 8u);
    // These eight lines stand before the first marker and are known by position alone. The fourth
    // is N because elements is false; a facet entry writes Y there.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 8), (Lines{"50", "-10", "80", "N", "-2", "2", "-2", "2"}));
    EXPECT_EQ(section(lines, "3* active items/groups and models"), (Lines{"2", "0", "0"}));
    EXPECT_EQ(section(lines, "3B* item difficulties"), (Lines{"2", "0", "0"}));
    Lines cat = section(lines, "5* catlogits!");
    // After the item count and the largest category come the thresholds from category 1 up to each
    // item's own top, 3 and 4 of them. Category 0 has none, so the first value is -.5, and the
    // shorter item is not padded to the largest category.
    EXPECT_EQ(cat.size(), 2u + 3 + 4);
    EXPECT_EQ(cat[0], "2");
    EXPECT_EQ(cat[1], "4");
    EXPECT_EQ(cat[2], "-.5");
    // The same layout holds for the anchors: 1, 0, 1 belong to the item with top 3 and 2, 1, 1, 1
    // to the one with top 4.
    EXPECT_EQ(section(lines, "6* catanchor"), (Lines{"2", "4", "1", "0", "1", "2", "1", "1", "1"}));
    EXPECT_EQ(section(lines, "7*  catorder"), (Lines{"2", "0", "0"}));
    EXPECT_EQ(section(lines, "8* group/item descriptions"), (Lines{"2", "Model = ?,?,R3", ""}));
    EXPECT_EQ(section(lines, "9* score file"), (Lines{"0"}));
    // Labels do include category 0, which makes 4 + 5 = 9 lines. The label emptied above still
    // takes its line; without it a reader going by position would shift all later labels.
    EXPECT_EQ(section(lines, "10* category labels").size(), 9u);
    // With no bins the largest bin count is 0, but each item still writes its closer.
    EXPECT_EQ(body(lines, "11* empirical ICC"), (Lines{"0", "*", "*"}));
    EXPECT_EQ(section(lines, "13*  category frequencies"), (Lines{"0", "0", "0"}));
    EXPECT_EQ(section(lines, "15*  end of OPTION frequencies"), (Lines{"0"}));
    // All 18 markers, in order, the last line last.
    const Lines markers = {"3* active items/groups and models",
                           "3B* item difficulties",
                           "4*",
                           "5* catlogits!",
                           "6* catanchor",
                           "7*  catorder",
                           "8* group/item descriptions",
                           "9* score file",
                           "10* category labels",
                           "11* empirical ICC",
                           "12* null entry",
                           "13*  category frequencies",
                           "14* option-category frequencies",
                           "15*  end of OPTION frequencies",
                           "16*   END OF TEST RANDOMNESS",
                           "17* END OF BYITEM",
                           "18* END OF PDIF CODE LIST",
                           "19* END OF PDIF VALUE LIST"};
    // Each search starts where the previous marker was found, so a marker that is present but out
    // of order is not found and fails the test.
    std::size_t from = 0;
    for (const std::string& m : markers) {
        auto at = std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), m);
        ASSERT_NE(at, lines.end()) << m;
        from = static_cast<std::size_t>(at - lines.begin());
    }
    EXPECT_EQ(lines.back(), "19* END OF PDIF VALUE LIST");
}

TEST(GraphHandover, FacetEntryWithTestCurves) {
    HandoverInput in;
    in.uscale = 10;
    in.elements = true;
    in.maxcategory = 1;
    HandoverItem smith = item(1);
    smith.measure = -1.25f;  // sign already turned for a positive facet
    smith.description = "12. Smith";
    in.items = {smith};
    std::vector<double> seen;
    // The callback records the logits it is asked for, so the test can check the conversion from
    // axis units as well as the lines written.
    in.expectinfo = [&seen](std::size_t, double logits) {
        seen.push_back(logits);
        return std::pair<double, double>(0.5, 0.25);
    };
    GraphData g;
    g.graphrangelow = -4;
    g.graphrangehigh = 5;
    g.empiricallow = -4;
    g.empiricalhigh = 5;
    graphsetup(g, 1);
    // The axis is set directly, since xaxisrange could move its ends and with them the number of
    // points checked below.
    g.xaxislow = -4;
    g.xaxishigh = 5;
    const Lines lines = handoverlines(in, g);
    EXPECT_EQ(lines[3], "Y");
    EXPECT_EQ(section(lines, "3B* item difficulties"), (Lines{"1", "-1.25"}));
    EXPECT_EQ(section(lines, "8* group/item descriptions"), (Lines{"1", "12. Smith"}));
    const Lines curves = section(lines, "9* score file");
    // The curve has 100 points per axis unit plus 2, so a width of 9 gives 902. Each point takes
    // three lines after the count line: x, score and information; point i, counted from 0, starts
    // at index 3 x i + 1.
    ASSERT_EQ(curves.size(), 1u + 902 * 3);
    EXPECT_EQ(curves[0], "902");
    EXPECT_EQ(curves[1], "-4");
    EXPECT_EQ(curves[2], ".5");
    EXPECT_EQ(curves[3], ".25");
    EXPECT_EQ(curves[901 * 3 + 1], "5");
    // Taken relative to Smith's own -1.25 logits.
    ASSERT_EQ(seen.size(), 902u);
    // The axis is in user units, so -4 at Uscale 10 is -.4 logits. Subtracting the measure of
    // -1.25 gives .85 for the first point, and the last one is .5 + 1.25 = 1.75.
    EXPECT_NEAR(seen.front(), -0.4 + 1.25, 1e-9);
    EXPECT_NEAR(seen.back(), 0.5 + 1.25, 1e-9);
}

TEST(GraphHandover, TestCurvesSumTheElementsAtTheirOwnMeasures) {
    // Two elements at 0 and 2 logits on one dichotomy, Uscale 1: at x = 0
    // the test score is .5 + 1/(1+e^2) = .6192 and the information
    // .25 + .1050 = .3550; at x = 2 the score is .8808 + .5 = 1.3808.
    HandoverInput in;
    in.elements = true;
    in.maxcategory = 1;
    in.items = {item(1), item(1)};
    in.items[1].measure = 2;
    // The element's index is ignored, so both elements have the same curve. Any difference between
    // them has to come from their measures being subtracted before the call.
    in.expectinfo = [](std::size_t, double logits) {
        const double p = 1 / (1 + std::exp(-logits));
        return std::pair<double, double>(p, p * (1 - p));
    };
    GraphData g;
    graphsetup(g, 2);
    g.xaxislow = 0;
    g.xaxishigh = 2;
    const Lines curves = section(handoverlines(in, g), "9* score file");
    ASSERT_EQ(curves.size(), 1u + 202 * 3);
    EXPECT_EQ(curves[1], "0");
    EXPECT_NEAR(std::stod(curves[2]), 0.6192, 5e-5);
    EXPECT_NEAR(std::stod(curves[3]), 0.3550, 5e-5);
    // The width of 2 gives 202 points, so index 201 is the last one, at x = 2. There the two
    // elements have changed places, which leaves the information at .3550 as it was at x = 0.
    EXPECT_EQ(curves[201 * 3 + 1], "2");
    EXPECT_NEAR(std::stod(curves[201 * 3 + 2]), 1.3808, 5e-5);
    EXPECT_NEAR(std::stod(curves[201 * 3 + 3]), 0.3550, 5e-5);
}

TEST(GraphHandover, EmpiricalSections) {
    HandoverInput in;
    in.maxcategory = 1;
    in.items = {item(1)};
    EmpiricalBins bins(0, 1, 1, {0, 1});
    // The three sums are all different and one is negative, which no real variance would be, so
    // that a change in their order or in the sign's place shows in the lines below.
    bins.add(1, 0.5, 1, 1, 2.25f, 1.5f, -0.5f);
    GraphData g;
    bins.finish(g);
    xaxisrange(g, 1);
    const Lines lines = handoverlines(in, g);
    EXPECT_EQ(body(lines, "11* empirical ICC"), (Lines{"1", ".5", "1", "1", "1.5,-.5, 2.25", "*"}));
    // After the three counts comes one block per category cell. Category 0 has no observations and
    // is only its closer; category 1 has x .5 with count 1 before its own.
    EXPECT_EQ(body(lines, "13*  category frequencies"), (Lines{"1", "2", "2", "*", ".5", "1", "*"}));
    // These lines carry the count but not the observed sum, so a bin takes three lines here
    // against four under 11*.
    EXPECT_EQ(section(lines, "15*  end of OPTION frequencies"), (Lines{"1", ".5", "1", "1.5,-.5, 2.25"}));
}

TEST(GraphHandover, CountModelsCarryTheirTypeAndDiscriminationIn3Star) {
    // A rating scale keeps the bare "0" every reader knows; the count models
    // add their discrimination after a comma.
    HandoverInput in;
    in.uscale = 1;
    in.maxcategory = 4;
    in.items = {item(4), item(4), item(4)};
    in.items[1].modeltype = 1;
    in.items[1].discrimination = .8f;
    in.items[2].modeltype = 2;
    in.items[2].discrimination = 1.25f;
    const Lines lines = handoverlines(in, nocurves(3));
    EXPECT_EQ(section(lines, "3* active items/groups and models"), (Lines{"3", "0", "1,.8", "2,1.25"}));
}

namespace {

// The file keeps single values to 7 significant digits.
void expectnear(double written, double read, const std::string& what) {
    // The tolerance is relative above 1 and absolute below it: 5e-5 for a mean of 50, but 1e-6 for
    // a threshold of 1/7.
    EXPECT_NEAR(written, read, 1e-6 * std::max(1.0, std::fabs(written))) << what;
}

template <typename T>
void expectsame(const graphs::List<T>& written, const graphs::List<T>& read, const std::string& what) {
    // The bounds must agree before both lists are indexed. A failed ASSERT leaves only this
    // helper, so the caller goes on to compare the remaining fields. The bound is the last index
    // and not a count, hence the <= in the loop.
    ASSERT_EQ(written.bound(), read.bound()) << what;
    for (std::int64_t i = 0; i <= written.bound(); ++i) {
        if constexpr (std::is_same_v<T, double>)
            expectnear(written[i], read[i], what + " " + std::to_string(i));
        else
            EXPECT_EQ(written[i], read[i]) << what << " " << i;
    }
}

template <typename T>
void expectsame(const graphs::Grid<T>& written, const graphs::Grid<T>& read, const std::string& what) {
    ASSERT_EQ(written.rows(), read.rows()) << what;
    ASSERT_EQ(written.columns(), read.columns()) << what;
    for (std::int64_t r = 0; r <= written.rows(); ++r)
        for (std::int64_t c = 0; c <= written.columns(); ++c) {
            const std::string at = what + " (" + std::to_string(r) + ", " + std::to_string(c) + ")";
            if constexpr (std::is_same_v<T, double>)
                expectnear(written(r, c), read(r, c), at);
            else
                EXPECT_EQ(written(r, c), read(r, c)) << at;
        }
}

void expectsame(const graphs::Handover& w, const graphs::Handover& r) {
    EXPECT_EQ(w.reached, r.reached);
    EXPECT_EQ(w.tail, r.tail);
    // The first pair is spelled out because the list's element type is deduced from it; the bare
    // braces that follow cannot supply one.
    for (auto [a, b] : {std::pair{w.usermean, r.usermean},
                        {w.userscale, r.userscale},
                        {w.largestexponent, r.largestexponent},
                        {w.relativelow, r.relativelow},
                        {w.relativehigh, r.relativehigh},
                        {w.absolutelow, r.absolutelow},
                        {w.absolutehigh, r.absolutehigh}})
        expectnear(a, b, "header");
    EXPECT_EQ(w.byitem, r.byitem);
    expectsame(w.modeltypes, r.modeltypes, "model types");
    expectsame(w.difficulties, r.difficulties, "difficulties");
    expectsame(w.tops, r.tops, "tops");
    expectsame(w.bottoms, r.bottoms, "bottoms");
    expectsame(w.descriptions, r.descriptions, "descriptions");
    EXPECT_EQ(w.largestcategory, r.largestcategory);
    expectsame(w.thresholds, r.thresholds, "thresholds");
    expectsame(w.anchors, r.anchors, "anchors");
    expectsame(w.labels, r.labels, "labels");
    EXPECT_EQ(w.testpointcount, r.testpointcount);
    EXPECT_EQ(w.testcurvesmissing, r.testcurvesmissing);
    expectsame(w.testpoints, r.testpoints, "test points");
    EXPECT_EQ(w.iccbincount, r.iccbincount);
    EXPECT_EQ(w.binsread, r.binsread);
    // The sizes are asserted level by level, first the items and then each item's bins, since the
    // loops index both models by the size of the written one.
    ASSERT_EQ(w.iccbins.size(), r.iccbins.size());
    for (std::size_t i = 0; i < w.iccbins.size(); ++i) {
        ASSERT_EQ(w.iccbins[i].size(), r.iccbins[i].size()) << "item " << i;
        for (std::size_t b = 0; b < w.iccbins[i].size(); ++b) {
            const graphs::IccBin &x = w.iccbins[i][b], &y = r.iccbins[i][b];
            for (auto [a, c] : {std::pair{x.x, y.x},
                                {x.observed, y.observed},
                                {x.count, y.count},
                                {x.first, y.first},
                                {x.second, y.second},
                                {x.third, y.third}})
                expectnear(a, c, "bin " + std::to_string(b) + " of item " + std::to_string(i));
        }
    }
    EXPECT_EQ(w.categoryrowcount, r.categoryrowcount);
    expectsame(w.categorymeasures, r.categorymeasures, "category measures");
    expectsame(w.categorycounts, r.categorycounts, "category counts");
    EXPECT_EQ(w.optionpaircount, r.optionpaircount);
    EXPECT_EQ(w.optioncodecount, r.optioncodecount);
    EXPECT_EQ(w.randomnesscount, r.randomnesscount);
    EXPECT_EQ(w.randomnessread, r.randomnessread);
    expectsame(w.randomnessx, r.randomnessx, "randomness x");
    expectsame(w.randomnesscounts, r.randomnesscounts, "randomness counts");
    expectsame(w.randomnessfirst, r.randomnessfirst, "randomness first");
    expectsame(w.randomnesssecond, r.randomnesssecond, "randomness second");
    expectsame(w.randomnessthird, r.randomnessthird, "randomness third");
    EXPECT_EQ(w.difclasscount, r.difclasscount);
    EXPECT_EQ(w.difrowcount, r.difrowcount);
    EXPECT_TRUE(r.difrows.empty());
}

}  // namespace

TEST(GraphHandover, TheFileReadsBackAsTheModelItIsWrittenFrom) {
    // A facet entry with a rating scale and a binomial item, anchoring of
    // every kind, labels with and without text, empirical bins with and
    // without a count, a widened x axis and one that is not.
    HandoverInput in;
    in.umean = 50;
    in.uscale = -10;
    in.hardware = 80;
    in.elements = true;
    in.maxcategory = 3;
    in.items = {item(3), item(2)};
    in.items[0].measure = -1.25f;
    in.items[0].anchors[2] = 0;
    in.items[0].anchors[3] = 2;
    in.items[0].labels = {"0 None", "", "2 Some", "3 Élan"};
    in.items[0].description = "7. Élément 7";
    in.items[1].modeltype = 1;
    in.items[1].discrimination = .8f;
    // 1/3 and 1/7 have no finite decimal form, so they come back rounded and put the 7-digit
    // tolerance to use.
    in.items[1].measure = 1 / 3.0f;
    in.items[1].thresholds = {0, 1 / 7.0f, -2.5e-3f};
    in.items[1].stepoffset = 2;
    in.items[1].description = "8. Zed";
    in.expectinfo = [](std::size_t item, double logits) {
        const double p = 1 / (1 + std::exp(-logits - static_cast<double>(item)));
        return std::pair<double, double>(p, p * (1 - p));
    };
    GraphData g;
    // Slot 0 is unused, so two items need three entries.
    g.items.resize(3);
    g.items[1] = {{-1.5f, 2.25f, 3, .5f, 9, .75f}, {.5f, 0, 0, 0, 0, 0}, {1.0f / 3, 4, 4, .5f, 1, 2}};
    g.items[2] = {{2, 1.5f, 1, .25f, 0, 1}};
    // Each inner list is one category cell, and categorycells has to match their number. The empty
    // one in the middle checks that a cell without data keeps its place in the file.
    g.catfreq = {{{-1, 2}, {1, 0}, {2.5f, 7}}, {}, {{.125f, 1}}};
    g.categorycells = 3;
    g.test = {{-2, 0, 5, 1, 10, 2}, {0, 0, 0, 0, 0, 0}, {3, 0, 1e-3f, 1, .5f, 2}};
    // The two rule sets are opposite in every switch. The same text has to give the same model
    // under both.
    const graphs::ReadRules enhanced{.anycase = true, .single = false, .lenient = false, .uniformdif = true};
    const graphs::ReadRules standard{.anycase = false, .single = true, .lenient = true, .uniformdif = false};
    for (const bool widened : {false, true}) {
        g.xaxislow = widened ? -20 : -4.7;
        g.xaxiswidened = widened;
        g.xaxishigh = widened ? 20 : 5;
        const graphs::Handover model = handovermodel(in, g);
        // Again 100 points per unit plus 2: 40 x 100 + 2 = 4002 for the widened axis and 9.7 x 100
        // + 2 = 972 for the other.
        ASSERT_EQ(model.testpointcount, widened ? 4002 : 972);
        ASSERT_EQ(model.iccbins[1].size(), 2u);  // the bin without a count is not written
        std::string text;
        for (const std::string& line : handoverlines(in, g)) text += line + "\r\n";
        for (const graphs::ReadRules& rules : {enhanced, standard}) {
            // Reading uses up the source, so each rule set gets a new one, and a new model to
            // fill.
            graphs::LineSource lines(text);
            graphs::Handover read;
            const auto stop = graphs::readhandover(lines, rules, read);
            // A stop says at which marker and line reading broke off; an empty one means the whole
            // text was read. Without this check a half-filled model would produce a long run of
            // misleading differences.
            ASSERT_FALSE(stop) << stop->marker << " " << stop->line;
            expectsame(model, read);
            EXPECT_EQ(read.difficulties[1], -1.25);
            // Slot 0 of a threshold row, which no category needs, holds the item's discrimination.
            EXPECT_EQ(read.thresholds(2, 0), .8);  // the file's ".8", not the float's
            EXPECT_EQ(read.labels(1, 3), "3 Élan");
            EXPECT_EQ(read.anchors(1, 3), 2);
        }
    }
}
