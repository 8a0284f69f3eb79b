// The hand-over reader on files made by the suite's own writer: what each
// section fills, hand-worked; the sections the analysis never writes; the
// points where a file may end early; the repairs.
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>

#include "tests/tools/graphs/enhanced/engine/reading.h"
#include "tests/tools/graphs/lib/graphdump.h"
#include "tools/graphs/enhanced/engine/displaystate.h"

using namespace kelvor::graphtest;
using kelvor::plotmill64::GraphData;

namespace {

// Reads the lines and dumps what the reader filled, with a default display state, so two dumps can
// differ only through the graph data. The message is checked with EXPECT because ASSERT cannot
// stand in a function that returns a value; after a failed read the dump still runs on whatever
// was filled.
std::vector<std::string> dumped(const Lines& lines, const std::string& lineend = "\r\n") {
    const Reading r = readfile(lines, lineend);
    EXPECT_EQ(r.message(), "");
    return dumpgraphdata(kelvor::plotmill64::DisplayState{}, r.g);
}

}  // namespace

TEST(Reader, EveryFixtureReadsAlikeWithEveryLineEndAndUnderAGermanLocale) {
    std::vector<NamedFile> files = allfiles();
    // The fixed count keeps an empty or shortened list from passing the loop unnoticed. A new
    // fixture has to raise it.
    ASSERT_EQ(files.size(), 17u);
    for (const NamedFile& f : files) {
        SCOPED_TRACE(f.name);
        const std::vector<std::string> crlf = dumped(f.lines);
        EXPECT_EQ(dumped(f.lines, "\n"), crlf);
        EXPECT_EQ(dumped(f.lines, "\r"), crlf);
        // With a null pointer setlocale just reports the current locale. The name is copied
        // because the next setlocale call may overwrite the string behind the pointer.
        const std::string saved = std::setlocale(LC_ALL, nullptr);
        // German uses a comma as the decimal separator, so parsing or printing that followed the C
        // locale would no longer give "0.5" the same meaning. The comparison inside is non-fatal,
        // so the old locale is put back even when the dumps differ.
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {
            EXPECT_EQ(dumped(f.lines), crlf);
            std::setlocale(LC_ALL, saved.c_str());
        } else {
            ADD_FAILURE() << "de_DE.UTF-8 is not installed (scripts/setup.sh makes it)";
        }
    }
}

TEST(Reader, TheExampleScalesFile) {
    const Reading r = readfile(essays("essays-scales"));
    ASSERT_EQ(r.message(), "");
    const GraphData& g = r.g;
    EXPECT_EQ(g.byitem, "N");
    EXPECT_EQ(g.userscale, 1);
    // The header's relative range -4.309154 .. 4, made symmetric.
    EXPECT_EQ(g.rlowvalueRel, -4.309154);
    // The wider side sets both ends: 4.309154 beats 4, so the low end stays as written and the
    // high end grows.
    EXPECT_EQ(g.rhighvalueRel, 4.309154);
    ASSERT_EQ(g.topcategories.bound(), 1);
    EXPECT_EQ(g.topcategories[1], 4);  // R5: categories 1-5
    EXPECT_EQ(g.bottomcategories[1], 1);
    EXPECT_EQ(g.dlogit[1], 0);
    // Sized by the file's category count M, which the example's scale leaves
    // above its top category.
    const Lines& lines = essays("essays-scales");
    EXPECT_EQ(g.pointprobabilities.bound(), std::stoll(lines[markerline(lines, "5*") + 2]));
    EXPECT_EQ(g.thresholds(1, 0), 0);
    EXPECT_EQ(g.testpoints.rows(), -1);  // "9*" 0: no test curves
    EXPECT_EQ(g.maxtinfo, 0);
    // With empirical curves: 48 ratings in the scale's bins.
    double count = 0;
    for (std::int64_t j = 1; j <= g.bincounts.rows(); ++j) count += g.bincounts(j, 1);
    EXPECT_EQ(count, 48);
    EXPECT_FALSE(g.hideRandomnessButton);
    EXPECT_EQ(g.difnumber, 0);
}

TEST(Reader, TheExampleFacetFiles) {
    const Reading r = readfile(essays("essays-facet1"));
    ASSERT_EQ(r.message(), "");
    EXPECT_EQ(r.g.byitem, "Y");
    EXPECT_EQ(r.g.topcategories.bound(), 8);
    EXPECT_EQ(r.g.descriptions[1], "1. Ana");
    EXPECT_EQ(r.g.testpoints.rows(), 833);
    EXPECT_EQ(r.g.tgraphlow[1], 2);
    EXPECT_EQ(r.g.tgraphhigh[2], 3);
    EXPECT_GE(r.g.maxtinfo, 1);
    // Equal to its own ceiling means a whole number. The information maximum is rounded up: the
    // two-element file's total of .25 is held as 1, while a file without test curves keeps 0.
    EXPECT_EQ(r.g.maxtinfo, std::ceil(r.g.maxtinfo));
    for (const char* name : {"essays-facet2", "essays-facet3"}) EXPECT_EQ(readfile(essays(name)).message(), "") << name;
}

TEST(Reader, NoCurvesFileHasNoEmpiricalCurves) {
    for (const char* name : {"essays-scales-nocurves", "essays-facet1-nocurves"}) {
        SCOPED_TRACE(name);
        const Reading r = readfile(essays(name));
        ASSERT_EQ(r.message(), "");
        // Without bins these tables have 0 rows, where missing test points leave -1, so a row
        // count has to be compared with the right one of the two.
        EXPECT_EQ(r.g.binmeasures.rows(), 0);
        EXPECT_EQ(r.g.binrandomfirst.rows(), 0);
        EXPECT_EQ(r.g.binrandomfirst.columns(), 0);
        EXPECT_EQ(r.g.maxrinfo, 1);
        EXPECT_TRUE(r.g.hideRandomnessButton);
    }
}

TEST(Reader, TwoElementsByHand) {
    const Reading r = readfile(twoelements());
    ASSERT_EQ(r.message(), "");
    const GraphData& g = r.g;
    EXPECT_EQ(g.usermean, 50);
    EXPECT_EQ(g.userscale, 2);
    EXPECT_EQ(g.largestexponent, 80);
    EXPECT_EQ(g.byitem, "Y");
    EXPECT_EQ(g.rlowvalueRel, -1);
    EXPECT_EQ(g.rhighvalueRel, 1);
    EXPECT_EQ(g.rlowvalueAbs, -1);
    EXPECT_EQ(g.rhighvalueAbs, 1);
    EXPECT_EQ(g.modeltypes[2], 0);
    EXPECT_EQ(g.itemgroups[2], 2);
    EXPECT_EQ(g.dlogit[1], .5);
    EXPECT_EQ(g.dlogit[2], -1.25);
    EXPECT_EQ(g.topcategories[1], 2);
    EXPECT_EQ(g.topcategories[2], 1);
    EXPECT_EQ(g.thresholds(1, 1), -1);
    EXPECT_EQ(g.thresholds(1, 2), 1);
    EXPECT_EQ(g.thresholds(2, 1), 0);
    EXPECT_EQ(g.anchors(1, 2), 2);
    EXPECT_EQ(g.bottomcategories[1], 1);
    EXPECT_EQ(g.descriptions[1], "7. Élément 7");
    EXPECT_EQ(g.categorylabels(1, 1), "1 mid");
    EXPECT_EQ(g.categorylabels(2, 0), "0");
    // Test curves from -1 to 1 in 201 steps: 202 points, each item adding .5
    // and .125.
    ASSERT_EQ(g.testpoints.rows(), 202);
    EXPECT_EQ(g.testpoints(1, 1), -1);
    // The step 2 / 201 has no exact decimal or binary form, so the last point can miss 1 by a
    // rounding error; the first is the range's own low end and is compared exactly.
    EXPECT_NEAR(g.testpoints(202, 1), 1, 1e-6);
    EXPECT_EQ(g.testpoints(100, 2), 1);
    EXPECT_EQ(g.testpoints(100, 3), .25);
    EXPECT_EQ(g.maxtinfo, 1);
    // Empirical bins: B 2; element 2's bin without observations is not written.
    EXPECT_EQ(g.binmeasures.rows(), 2);
    EXPECT_EQ(g.binmeasures(1, 1), -1);
    EXPECT_EQ(g.binscores(1, 1), 1.5);
    EXPECT_EQ(g.bincounts(1, 1), 3);
    EXPECT_EQ(g.binrandomfirst(1, 1), 9);
    EXPECT_EQ(g.binrandomsecond(1, 1), .75);
    EXPECT_EQ(g.binrandomthird(1, 1), .25);
    EXPECT_EQ(g.binmeasures(2, 1), 0);
    EXPECT_EQ(g.bincounts(2, 1), 4);
    EXPECT_EQ(g.binmeasures(1, 2), 1);
    // Rows are bins and columns are elements. Element 2 has one written bin in a table of two
    // rows, so its second cell stays 0.
    EXPECT_EQ(g.bincounts(2, 2), 0);
    EXPECT_EQ(g.maxrinfo, 3);  // 9 / 3
    EXPECT_FALSE(g.hideRandomnessButton);
    // Category cells: C 2 pairs, 5 rows.
    EXPECT_EQ(g.allcats, 5);
    EXPECT_EQ(g.empcatmeas.columns(), 2);
    EXPECT_EQ(g.empcatmeas(2, 2), 1);
    EXPECT_EQ(g.empcatcnt(2, 2), 3);
    EXPECT_EQ(g.empcatcnt(3, 1), 0);
    EXPECT_EQ(g.empcatmeas(4, 1), .5);
    // Test randomness: one bin of 5 with sums 10, 1, .5.
    ASSERT_EQ(g.randomnessmeasures.bound(), 1);
    EXPECT_EQ(g.randomnesscounts[1], 5);
    EXPECT_EQ(g.randomnessfirst[1], 10);
    EXPECT_EQ(g.randomnessthird[1], .5);
    // 10 / 5, the first sum over the count, as for the element bins above.
    EXPECT_EQ(g.trmaxrinfo, 2);
    EXPECT_EQ(g.difnumber, 0);
    EXPECT_EQ(g.categs, 0);
}

TEST(Reader, OptionFrequenciesAndDifClasses) {
    const Reading r = readfile(withdif(withoptions(twoelements())));
    ASSERT_EQ(r.message(), "");
    const GraphData& g = r.g;
    EXPECT_EQ(g.categs, 3);
    ASSERT_EQ(g.catcodes.bound(), 3);
    EXPECT_EQ(g.catcodes[1], "A ");
    EXPECT_EQ(g.catcodes[3], "C ");
    EXPECT_EQ(g.alloptref[1], 1);
    EXPECT_EQ(g.alloptref[2], 0);
    EXPECT_EQ(g.alloptref[3], 2);
    EXPECT_EQ(g.empoptmeas(1, 2), .5);
    EXPECT_EQ(g.empoptcnt(1, 2), 6);
    EXPECT_EQ(g.empoptmeas(2, 1), 2);
    EXPECT_EQ(g.empoptcnt(2, 1), 7);

    EXPECT_EQ(g.difnumber, 2);
    // The two entries for the whole sample follow the classes: classes + 1 is the model curve and
    // classes + 2 the empirical one, here 3 and 4.
    EXPECT_EQ(g.difmodel, 3);
    EXPECT_EQ(g.difempiricalall, 4);
    EXPECT_EQ(g.difcode[1], "Girls");
    EXPECT_EQ(g.diflabel[2], "Boys");
    EXPECT_EQ(g.difcode[3], "Model curve");
    EXPECT_EQ(g.difcode[4], "Empirical: All Sample");
    EXPECT_EQ(g.diflabel[3], "Model");
    EXPECT_EQ(g.diflabel[4], "All Sample");
    // Two entries for each class and the two for the whole sample: 2 x 2 + 2 = 6.
    EXPECT_EQ(g.difcurveselect.bound(), 6);
    EXPECT_EQ(g.pdif, "Gender");
    EXPECT_EQ(g.bdmin, -2);
    EXPECT_EQ(g.bdslot, .5);
    EXPECT_EQ(g.bdmeas[1], 0);  // 4 x .5 - 2
    EXPECT_EQ(g.bdmeas[2], 1);
    EXPECT_EQ(g.bdmeas[3], .5);
    EXPECT_EQ(g.bdcount[1], 10);
    EXPECT_EQ(g.bdscore[3], 1);
    // The last index picks the first (0) or last (1) table row of an item's class. Class 1 runs
    // from row 1 to row 3 and class 2 starts at row 2, so rows between the two ends can belong to
    // another class. Item 2 has no rows and holds 0.
    EXPECT_EQ(g.bdplace(1, 1, 0), 1);
    EXPECT_EQ(g.bdplace(1, 1, 1), 3);
    EXPECT_EQ(g.bdplace(1, 2, 0), 2);
    EXPECT_EQ(g.bdplace(2, 1, 0), 0);
    // "19*": items x classes values in order.
    EXPECT_EQ(g.uniformdif(1, 1), 1.5);
    EXPECT_EQ(g.uniformdif(1, 2), 2.5);
    // The fourth value in the file: (2 - 1) x 2 classes + 2 = 4.
    EXPECT_EQ(g.uniformdif(2, 2), 4.5);
}

TEST(Reader, TrimmingOfEachKindOfLine) {
    Lines lines = withdif(twoelements());
    // The flag in the header is both trimmed and put in upper case.
    lines[3] = " y ";
    lines = replaced(lines, markerline(lines, "8*") + 2, "  7. Élément 7  ");
    lines = replaced(lines, markerline(lines, "10*") + 2, "  1 mid\t");
    const Reading r = readfile(lines);
    ASSERT_EQ(r.message(), "");
    EXPECT_EQ(r.g.byitem, "Y");
    // Descriptions keep their blanks at both ends, while category labels lose blanks and tabs.
    // Trimming both alike would break one of these two checks.
    EXPECT_EQ(r.g.descriptions[1], "  7. Élément 7  ");
    EXPECT_EQ(r.g.categorylabels(1, 1), "1 mid");
    EXPECT_EQ(r.g.difcode[1], "Girls");
    EXPECT_EQ(r.g.pdif, "Gender");
}

TEST(Reader, CommaLinesAndBinsWithoutObservations) {
    Lines lines = twoelements();
    const std::size_t icc = markerline(lines, "11*");
    // Element 1's first bin keeps one sum, its second two; element 2 gets a
    // bin of no observations (three lines) before its bin.
    lines[icc + 5] = "0.5";
    lines[icc + 9] = "0.5,1.2";
    // Inserted last, so the two indexes used above still point at element 1's bins. A bin without
    // observations has no line of sums, hence three lines instead of four. Element 2 had one bin,
    // so the second still fits the table's two rows.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(icc + 11), {"-2", "0", "0"});
    const Reading r = readfile(lines);
    ASSERT_EQ(r.message(), "");
    EXPECT_EQ(r.g.binrandomfirst(1, 1), .5);
    EXPECT_EQ(r.g.binrandomsecond(1, 1), 0);
    EXPECT_EQ(r.g.binrandomfirst(2, 1), .5);
    EXPECT_EQ(r.g.binrandomsecond(2, 1), 1.2);
    EXPECT_EQ(r.g.binrandomthird(2, 1), 0);
    EXPECT_EQ(r.g.binmeasures(1, 2), -2);
    EXPECT_EQ(r.g.bincounts(1, 2), 0);
    EXPECT_EQ(r.g.binmeasures(2, 2), 1);
    EXPECT_EQ(r.g.bincounts(2, 2), 2);
    // Element 1's ratios are .5 / 3 and .5 / 4; the maximum does not fall below 1, the value a
    // file without bins also gets.
    EXPECT_EQ(r.g.maxrinfo, 1);
}

TEST(Reader, HeaderRepairs) {
    struct Case {
        const char* uscale;
        const char* maxexp;
        double heldscale, heldexp;
    };
    // (A user scale beyond a double is refused with the other header numbers
    // beyond the axes.)
    const Case cases[] = {{"0", "80", 1, 80}, {"0", "1e999", 1, 88}, {"-10", "100", -10, 88}};
    for (const Case& c : cases) {
        Lines lines = onescale();
        lines[1] = c.uscale;
        lines[2] = c.maxexp;
        const Reading r = readfile(lines);
        ASSERT_EQ(r.message(), "") << c.uscale;
        EXPECT_EQ(r.g.userscale, c.heldscale) << c.uscale;
        EXPECT_EQ(r.g.largestexponent, c.heldexp) << c.maxexp;
    }
}

TEST(Reader, RangeRepairs) {
    struct Case {
        double low, high, wantlow, wanthigh;
    };
    // The larger magnitude sets both ends, even when both are negative: -7 .. -3 gives -7 .. 7. An
    // empty range is widened first: 2 .. 2 becomes 2 .. 3 and then -3 .. 3.
    const Case relative[] = {{-3, 5, -5, 5}, {-7, -3, -7, 7}, {2, 2, -3, 3}, {-4, 4, -4, 4}};
    // The absolute range is made symmetric only in the first case, where the ends lie on both
    // sides of 0 with magnitudes .5 apart. With magnitudes 2 apart it stays, and so does a range
    // below 0, although -4.5 and -4 are also .5 apart. An empty range just gains 1 at the top.
    const Case absolute[] = {{-4, 4.5, -4.5, 4.5}, {-4, 6, -4, 6}, {3, 3, 3, 4}, {-4.5, -4, -4.5, -4}};
    for (const Case& c : relative) {
        GraphData g;
        g.rlowvalueRel = c.low;
        g.rhighvalueRel = c.high;
        kelvor::plotmill64::repairranges(g);
        EXPECT_EQ(g.rlowvalueRel, c.wantlow) << c.low << " " << c.high;
        EXPECT_EQ(g.rhighvalueRel, c.wanthigh) << c.low << " " << c.high;
    }
    for (const Case& c : absolute) {
        GraphData g;
        g.rlowvalueAbs = c.low;
        g.rhighvalueAbs = c.high;
        kelvor::plotmill64::repairranges(g);
        EXPECT_EQ(g.rlowvalueAbs, c.wantlow) << c.low << " " << c.high;
        EXPECT_EQ(g.rhighvalueAbs, c.wanthigh) << c.low << " " << c.high;
    }
}

TEST(Reader, LongLabelsAreCutWhenRead) {
    // Descriptions and category labels longer than any legend shows keep
    // their first 2000 bytes, cut before the character that straddles them.
    Lines lines = onescale();
    // The single "x" puts every two-byte character across an even and the following odd byte.
    // After 1 + 999 x 2 = 1999 bytes the next one would take bytes 2000 and 2001, so a plain cut
    // at 2000 would leave half a character.
    std::string accented = "x";
    for (int i = 0; i < 30000; ++i) accented += "\xC3\xA9";
    lines[markerline(lines, "8*") + 2] = accented;
    lines[markerline(lines, "10*") + 2] = accented;
    const Reading r = readfile(lines);
    ASSERT_EQ(r.message(), "");
    EXPECT_EQ(r.g.descriptions[1], accented.substr(0, 1999));
    EXPECT_EQ(r.g.categorylabels(1, 1), accented.substr(0, 1999));
    // The rest of the long line is dropped, not taken for the next label.
    EXPECT_EQ(r.g.categorylabels(1, 2), "2 Agree");
}
