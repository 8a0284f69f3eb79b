// plotmill32's hand-over reader on files made by the suite's own writer: what
// it keeps of each section, where a file may end, how lists end, the repair
// of the x ranges, and the messages of broken and hostile files.
#include <cmath>
#include <gtest/gtest.h>

#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/engine/fromhandover.h"
#include "tools/graphs/standard/engine/graphstate.h"

using namespace kelvor::plotmill32;
using namespace kelvor::graphtest;
using kelvor::plotmill32::test::RecordingHost;

namespace {

const std::string kNotEnough =
    "Graphs h12: Graphs: Not enough data in /tmp/kelvor/Graph12.txt - please email your control and data file to "
    "the Kelvor developers";

// Reads `lines` and expects no box.
GraphState readclean(const Lines& lines, const std::string& lineend = "\r\n") {
    RecordingHost host;
    GraphState s;
    EXPECT_EQ(test::readlines(lines, host, s, lineend), 0);
    EXPECT_TRUE(host.boxes.empty()) << host.boxes.front();
    EXPECT_TRUE(host.failures.empty());
    return s;
}

}  // namespace

TEST(Reader, EssaysScalesWithoutCurves) {
    // The analysis's own numbers are what the file says: header line 5 and
    // the thresholds after "5*"'s two counts.
    const Lines& lines = essays("essays-scales-nocurves");
    const GraphState s = readclean(lines);
    const float low = std::stof(lines[4]);
    EXPECT_LT(low, -4);
    EXPECT_EQ(lines[5], "4");
    EXPECT_EQ(s.rlowvalueRel, low);
    EXPECT_EQ(s.rhighvalueRel, -low);  // repaired: symmetric about 0
    EXPECT_EQ(s.byitem, "N");
    EXPECT_EQ(s.topcategories.bound(), 1);
    EXPECT_EQ(s.topcategories[1], 4);
    EXPECT_EQ(s.bottomcategories[1], 1);
    EXPECT_EQ(s.pointprobabilities.size(), 6u);  // M 5
    const std::size_t thresholds = markerline(lines, "5*") + 3;
    EXPECT_EQ(s.thresholds(1, 1), std::stof(lines[thresholds]));
    EXPECT_EQ(s.thresholds(1, 4), std::stof(lines[thresholds + 3]));
    EXPECT_EQ(s.categorylabels(1, 0), "1");
    // "11*" "0" then one "*": no empirical curves, the "*" skipped.
    EXPECT_EQ(s.binmeasures.rows(), 0);
    EXPECT_FALSE(s.empranpresent);
    EXPECT_EQ(s.maxrinfo, 1);
    EXPECT_EQ(s.tgraphpresent, 0);
    EXPECT_FALSE(s.controls.TCCButtonVisible || s.controls.TIFButtonVisible);
    EXPECT_EQ(s.difnumber, 0);
}

TEST(Reader, EssaysFacetsWithTestCurvesAndEmpiricalCurves) {
    for (const char* name : {"essays-facet1", "essays-facet2", "essays-facet3", "essays-facet1-nocurves"}) {
        const GraphState s = readclean(essays(name));
        EXPECT_EQ(s.byitem, "Y") << name;
        EXPECT_EQ(s.tgraphpresent, 1) << name;
        EXPECT_TRUE(s.controls.TCCButtonVisible) << name;
        EXPECT_EQ(s.tgraphlow[1], 2);
        EXPECT_EQ(s.tgraphhigh[2], 3);
        EXPECT_GE(s.maxtinfo, 1) << name;
        EXPECT_EQ(s.maxtinfo, std::ceil(s.maxtinfo)) << name;
        EXPECT_EQ(s.descriptions.bound(), s.topcategories.bound()) << name;
    }
    const Lines& lines = essays("essays-facet1");
    const GraphState raters = readclean(lines);
    EXPECT_EQ(raters.topcategories.bound(), 8);
    EXPECT_EQ(raters.testpoints.rows(), std::stoi(lines[markerline(lines, "9*") + 1]));
    EXPECT_GT(raters.testpoints.rows(), 800);
    EXPECT_TRUE(raters.empranpresent);
    EXPECT_GT(raters.maxrinfo, 1);
    EXPECT_GT(raters.allcats, 0);
}

TEST(Reader, LineEndsLabelsAndTrimming) {
    const Lines lines = twoelements();
    const GraphState crlf = readclean(lines, "\r\n");
    const GraphState lf = readclean(lines, "\n");
    const GraphState cr = readclean(lines, "\r");
    for (const GraphState* s : {&crlf, &lf, &cr}) {
        EXPECT_EQ(s->descriptions[1], "7. Élément 7");
        EXPECT_EQ(s->descriptions[2], "8.  Zed");  // as the writer left it
        EXPECT_EQ(s->categorylabels(1, 1), "1 mid");
        EXPECT_EQ(s->dlogit[2], -1.25f);
        EXPECT_EQ(s->anchors(1, 2), 2);
        EXPECT_EQ(s->userscale, 2);
        EXPECT_EQ(s->usermean, 50);
    }
    // Line 4 is trimmed and raised.
    EXPECT_EQ(readclean(replaced(lines, 3, " y ")).byitem, "Y");
    // Numbers: blanks inside are passed over, D is an exponent, counts round half to even.
    const std::size_t measures = markerline(lines, "3B*") + 2;
    EXPECT_EQ(readclean(replaced(lines, measures, " - 1 . 5")).dlogit[1], -1.5f);
    EXPECT_EQ(readclean(replaced(lines, measures, "25D-2")).dlogit[1], .25f);
    const std::size_t model = markerline(lines, "3*") + 2;
    EXPECT_EQ(readclean(replaced(lines, model, "2.5")).modeltypes[1], 2);
    EXPECT_EQ(readclean(replaced(lines, model, "3.5")).modeltypes[1], 4);
}

TEST(Reader, ACategoryLabelledOnlyByItsCodeShowsTheCodeOnce) {
    // A label line is the code, a blank and the label; Minikel labels a
    // category without one by its code once its own graph window has shown it.
    // An empty line shows the raw value: element 1's categories start at 1.
    const Lines lines = twoelements();
    const std::size_t first = markerline(lines, "10*") + 1;
    struct Case {
        const char* line;
        const char* shown;
    };
    const Case cases[] = {
        {"0 0", "0"},       {" 0  0 ", "0"}, {"12 12", "12"}, {"0 low", "0 low"}, {"0 00", "0 00"},
        {"0 0 0", "0 0 0"}, {"0", "0"},      {"", "1"},       {"x x", "x x"},     {"0 0a", "0 0a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readclean(replaced(lines, first, c.line)).categorylabels(1, 0), c.shown) << c.line;
}

TEST(Reader, EmpiricalPointsOptionsAndDifRows) {
    const GraphState s = readclean(withdif(withoptions(twoelements())));
    // Element 1's two bins, element 2's one bin (its empty one not written).
    EXPECT_EQ(s.binmeasures.rows(), 2);
    EXPECT_EQ(s.binmeasures(2, 1), 0);
    EXPECT_EQ(s.binscores(1, 1), 1.5f);
    EXPECT_EQ(s.bincounts(2, 1), 4);
    EXPECT_EQ(s.binmeasures(1, 2), 1);
    EXPECT_EQ(s.bincounts(2, 2), 0);
    EXPECT_EQ(s.binrandomfirst(1, 1), 9);
    EXPECT_EQ(s.binrandomsecond(1, 1), .75f);
    EXPECT_EQ(s.binrandomthird(2, 1), .5f);
    EXPECT_EQ(s.maxrinfo, 3);  // 9 / 3
    EXPECT_EQ(s.allcats, 5);
    EXPECT_EQ(s.empcatmeas(2, 2), 1);
    EXPECT_EQ(s.empcatcnt(2, 2), 3);
    EXPECT_EQ(s.categs, 3);
    EXPECT_EQ(s.catcodes[2], "B ");
    EXPECT_EQ(s.alloptref[1], 1);
    EXPECT_EQ(s.alloptref[2], 0);
    EXPECT_EQ(s.alloptref[3], 2);
    EXPECT_EQ(s.empoptcnt(2, 1), 7);
    EXPECT_EQ(s.randomnesscounts[1], 5);
    EXPECT_EQ(s.trmaxrinfo, 2);  // 10 / 5
    EXPECT_EQ(s.difnumber, 2);
    const std::vector<std::string> labels = {"Girls", "Boys", "Empirical: All", "Model curve"};
    const std::vector<std::string> codes = {"Girls", "'Boys'", "All", "Model"};
    for (std::int32_t r = 1; r <= 4; ++r) {
        EXPECT_EQ(s.diflabel[r], labels[static_cast<std::size_t>(r - 1)]);
        EXPECT_EQ(s.difcode[r], codes[static_cast<std::size_t>(r - 1)]);
        EXPECT_TRUE(s.difcurveselect[r]);
    }
    EXPECT_EQ(s.pdif, "Gender");
    EXPECT_EQ(s.bdmeas[1], 0);  // .5 × 4 − 2
    EXPECT_EQ(s.bdcount[2], 5);
    EXPECT_EQ(s.bdscore[3], 1);
    EXPECT_EQ(s.bdplace(1, 1, 0), 1);
    EXPECT_EQ(s.bdplace(1, 1, 1), 3);
    EXPECT_EQ(s.bdplace(1, 2, 0), 2);
    // Sized from the rows (the largest item they name), not the test points.
    EXPECT_EQ(s.bdplaceitems, 1);
}

TEST(Reader, DifClassLinesKeepTheirQuotesAsCodes) {
    Lines lines = withdif(twoelements());
    const std::size_t at = markerline(lines, "17*") + 2;
    lines = replaced(replaced(lines, at, "  "), at + 1, "\"Girls \"");
    const GraphState s = readclean(lines);
    EXPECT_EQ(s.diflabel[1], "");
    EXPECT_EQ(s.difcode[1], "\" \"");
    EXPECT_EQ(s.diflabel[2], "Girls");
    EXPECT_EQ(s.difcode[2], "\"Girls \"");  // a blank inside the quotes keeps them
}

TEST(Reader, ListsEndAsEachSectionSays) {
    const Lines lines = withoptions(twoelements());
    // "11*": only a line that is exactly "*" ends an item's bins, so the
    // bins run on into the next sections.
    {
        const std::size_t end = markerline(lines, "12*") - 1;  // element 2's "*"
        RecordingHost host;
        GraphState s;
        EXPECT_EQ(test::readlines(replaced(lines, end, "* "), host, s), 1);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].rfind("plotmill32 5.3.3: Mismatch at 12* l$=", 0), 0u) << host.boxes[0];
    }
    // "13*" and "14*": a line beginning with "*".
    {
        Lines changed = lines;
        const std::size_t cells = markerline(changed, "13*");
        for (std::size_t i = cells; i < markerline(changed, "15*"); ++i)
            if (changed[i] == "*") changed[i] = "* end";
        const GraphState s = readclean(changed);
        EXPECT_EQ(s.empcatcnt(2, 2), 3);
        EXPECT_EQ(s.empoptcnt(2, 1), 7);
    }
    // "15*": any line holding a "*".
    {
        const std::size_t end = markerline(lines, "16*");
        const GraphState s = readclean(replaced(lines, end, "x*y"));
        EXPECT_EQ(s.randomnesscounts[1], 5);
    }
}

TEST(Reader, FilesEndingEarly) {
    const Lines lines = twoelements();
    // Right after "3B*": no message, measures 0..0, the rest skipped, ranges repaired.
    {
        const GraphState s = readclean(firstlines(lines, markerline(lines, "3B*") + 1));
        EXPECT_EQ(s.dlogit.bound(), 0);
        EXPECT_EQ(s.topcategories.bound(), -1);
        EXPECT_EQ(s.difnumber, 0);
        EXPECT_EQ(s.trmaxrinfo, 1);
        EXPECT_EQ(s.rlowvalueRel, -1);
    }
    // Right after "9*" or "11*": "Not enough data" at the "13*" marker, the
    // end of the program; what was read stays, unrepaired.
    for (const char* marker : {"9*", "11*"}) {
        Lines cut = firstlines(lines, markerline(lines, marker) + 1);
        cut[5] = "3";  // relative range -1..3: a repair would make it -3..3
        RecordingHost host;
        GraphState s;
        EXPECT_EQ(test::readlines(cut, host, s), 1) << marker;
        EXPECT_EQ(host.boxes, std::vector<std::string>{kNotEnough}) << marker;
        EXPECT_EQ(s.rlowvalueRel, -1) << marker;
        EXPECT_EQ(s.topcategories[1], 2) << marker;
        EXPECT_EQ(s.controls.TCCButtonVisible, std::string(marker) == "11*") << marker;
        EXPECT_EQ(s.maxrinfo, 1) << marker;
    }
    // After "13*", "14*", "15*" and "17*": the rest is empty, no message.
    for (const char* marker : {"13*", "14*", "15*", "17*"}) {
        const GraphState s = readclean(firstlines(lines, markerline(lines, marker) + 1));
        EXPECT_EQ(s.difnumber, 0) << marker;
        EXPECT_EQ(s.rlowvalueRel, -1) << marker;
        EXPECT_EQ(s.trmaxrinfo, std::string(marker) == "17*" ? 2 : 1) << marker;
    }
    // Inside a section: element 2's threshold missing.
    RecordingHost host;
    GraphState s;
    EXPECT_EQ(test::readlines(firstlines(lines, markerline(lines, "5*") + 5), host, s), 1);
    EXPECT_EQ(host.boxes, std::vector<std::string>{kNotEnough});
}

TEST(Reader, RepairOfTheXRanges) {
    struct Case {
        float low, high;
        bool absolute;
        float repairedlow, repairedhigh;
    };
    const Case cases[] = {
        {3, 3, true, 3, 4},   {-4, 2.5f, true, -4, 2.5f}, {-3, 2.5f, true, -3, 3}, {-4, 4.5f, true, -4.5f, 4.5f},
        {3, 3, false, -4, 4}, {-4, 2, false, -4, 4},      {1, 5, false, -5, 5},
    };
    for (const Case& c : cases) {
        GraphState s;
        s.rlowvalueAbs = s.rlowvalueRel = -1;
        s.rhighvalueAbs = s.rhighvalueRel = 1;
        (c.absolute ? s.rlowvalueAbs : s.rlowvalueRel) = c.low;
        (c.absolute ? s.rhighvalueAbs : s.rhighvalueRel) = c.high;
        repairranges(s);
        EXPECT_EQ(c.absolute ? s.rlowvalueAbs : s.rlowvalueRel, c.repairedlow) << c.low << " " << c.high;
        EXPECT_EQ(c.absolute ? s.rhighvalueAbs : s.rhighvalueRel, c.repairedhigh) << c.low << " " << c.high;
    }
}

TEST(Reader, SoundFormsOfTheWritersFiles) {
    const Lines lines = twoelements();
    // An item listing more bins than "11*" counts raises the count.
    {
        const std::size_t count = markerline(lines, "11*") + 1;
        const GraphState s = readclean(replaced(lines, count, "1"));
        EXPECT_EQ(s.binmeasures.rows(), 2);
        EXPECT_EQ(s.bincounts(2, 1), 4);
    }
    // No user scale counts as one unit per logit.
    EXPECT_EQ(readclean(replaced(lines, 1, "0")).userscale, 1);
}

TEST(Reader, BrokenAndHostileFilesAreRefused) {
    const Lines lines = withdif(twoelements());
    const std::size_t items = markerline(lines, "3*") + 1;
    const std::size_t tops = markerline(lines, "4*") + 1;
    const std::size_t largest = markerline(lines, "5*") + 2;
    const std::size_t row = markerline(lines, "18*") + 4;
    struct Case {
        std::size_t index;
        std::string text, box;
    };
    const std::string caption = "plotmill32 5.3.3: ";
    const Case cases[] = {
        {markerline(lines, "4*"), "4 *", caption + "Mismatch at 4* l$=4 *"},
        {markerline(lines, "3B*"), "3b* item difficulties", caption + "Mismatch at 3B* l$=3b* item difficulties"},
        {items, "-1", caption + "Mismatch at 3* l$=-1"},
        {items, "1e40", caption + "Mismatch at 3* l$=1e40"},
        {markerline(lines, "13*") + 1, "-1", caption + "Mismatch at 13* l$=-1"},
        {tops + 1, "-2", caption + "Mismatch at 4* l$=-2"},
        {tops + 1, "40000", caption + "Mismatch at 4* l$=40000"},
        {largest, "1", caption + "Mismatch at 5* l$=1"},
        {largest, "40000", caption + "Mismatch at 5* l$=40000"},
        {markerline(lines, "3B*") + 2, "1e39", caption + "Mismatch at 3B* l$=1e39"},
        // The difficulties count the models' items: no fewer, and no marker
        // line taken for a count of 3.
        {markerline(lines, "3B*") + 1, "1", caption + "Mismatch at 3B* l$=1"},
        {markerline(lines, "3B*") + 1, "3B* item difficulties", caption + "Mismatch at 3B* l$=3B* item difficulties"},
        {row, "3\t1\t4\t10\t7", caption + "Mismatch at 18* l$=3\t1\t4\t10\t7"},
        {row, "1\t3\t4\t10\t7", caption + "Mismatch at 18* l$=1\t3\t4\t10\t7"},
        {row, "1\t1\t4\t10", caption + "Mismatch at 18* l$=1\t1\t4\t10"},
        {tops, " 3 ", "Please report this bug to the Kelvor developers: cratemij:  2 catmaxij:  3"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        GraphState s;
        EXPECT_EQ(test::readlines(replaced(lines, c.index, c.text), host, s), 1) << c.text;
        EXPECT_EQ(host.boxes, std::vector<std::string>{c.box}) << c.text;
    }
}

TEST(Reader, CountsBeyondTheFileAreAFileThatEndsEarly) {
    // More points, items or classes than the lines left can hold: the file
    // ended before its count was met.
    const Lines lines = withdif(twoelements());
    const std::size_t cases[] = {markerline(lines, "3*") + 1, markerline(lines, "9*") + 1, markerline(lines, "13*") + 1,
                                 markerline(lines, "17*") + 1};
    for (const std::size_t index : cases) {
        for (const std::string& count : {std::to_string(lines.size()), std::string("2000000000")}) {
            RecordingHost host;
            GraphState s;
            EXPECT_EQ(test::readlines(replaced(lines, index, count), host, s), 1) << index;
            EXPECT_EQ(host.boxes, std::vector<std::string>{kNotEnough}) << lines[index - 1] << " " << count;
        }
    }
}

TEST(Reader, AFileCutAfterAnyLineNeverSaysMismatch) {
    // Cut after every line in turn: either one of the places a file may end
    // without a word, or "Not enough data", which ends the program; the cut
    // inside "9*" among them.
    const Lines lines = withdif(withoptions(twoelements()));
    const std::size_t insidetest = markerline(lines, "9*") + 5;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        RecordingHost host;
        GraphState s;
        const int status = test::readlines(firstlines(lines, n), host, s);
        EXPECT_EQ(status, host.boxes.empty() ? 0 : 1) << n;
        EXPECT_TRUE(host.boxes.empty() || host.boxes == std::vector<std::string>{kNotEnough})
            << n << ": " << host.boxes.front();
        if (n == insidetest) {
            EXPECT_EQ(host.boxes, std::vector<std::string>{kNotEnough});
        }
    }
}

TEST(Reader, HeaderNumbersBeyondTheAxesAreRefused) {
    // Header lines 1, 2 and 5 to 8: user mean, user scale, the x ranges.
    for (const HeaderNumber& c : headernumbers) {
        RecordingHost host;
        GraphState s;
        const int status = test::readlines(replaced(twoelements(), c.index, c.text), host, s);
        if (c.refused) {
            EXPECT_EQ(status, 1) << c.text;
            EXPECT_EQ(host.boxes,
                      std::vector<std::string>{"plotmill32 5.3.3: Mismatch at header l$=" + std::string(c.text)})
                << c.text;
        } else {
            EXPECT_EQ(status, 0) << c.text;
            EXPECT_TRUE(host.boxes.empty()) << c.text;
        }
    }
}

TEST(Reader, LongLabelsAreCutWhenRead) {
    // Descriptions, category labels and DIF class lines longer than any legend
    // shows keep their first 2000 bytes, cut before the character that
    // straddles them.
    Lines lines = withdif(onescalecurves());
    std::string accented = "x";
    for (int i = 0; i < 30000; ++i) accented += "\xC3\xA9";
    for (const char* marker : {"8*", "10*"}) lines[markerline(lines, marker) + 2] = accented;
    lines[markerline(lines, "17*") + 2] = accented;
    const GraphState s = readclean(lines);
    EXPECT_EQ(s.descriptions[1], accented.substr(0, 1999));
    EXPECT_EQ(s.categorylabels(1, 1), accented.substr(0, 1999));
    EXPECT_EQ(s.categorylabels(1, 2), "2 Agree");
    EXPECT_EQ(s.diflabel[1], accented.substr(0, 1999));
}
