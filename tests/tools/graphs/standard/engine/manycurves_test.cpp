// The many-curve graphs headless: the item marks and the DIF rows as their
// dialogs edit them, the multiple-item graph (type 12) and the DIF graph
// (type 13) on hand-set items with hand-worked curves, and the refusal of
// type 13 on a file without DIF classes.
#include "tools/graphs/standard/engine/manycurves.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/runprogram.h"
#include "tests/support/scratch.h"
#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tests/tools/graphs/standard/engine/itemscales.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/engine/axes.h"
#include "tools/graphs/standard/engine/buttons.h"
#include "tools/graphs/standard/engine/curvegrid.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/graphtypes.h"
#include "tools/graphs/standard/engine/replot.h"
#include "tools/graphs/standard/engine/selection.h"
#include "tools/graphs/standard/engine/startup.h"

using namespace kelvor::plotmill32;
using kelvor::graphtest::Lines;
using kelvor::plotmill32::test::RecordingHost;

namespace {

// Written as red, green, blue from the high byte down. The names stand in the order in which the
// many-curve graphs hand colours out: the first curve or item drawn is blue, the sixth black, and
// the seventh is blue again.
constexpr std::uint32_t kBlue = 0x0000FF, kRed = 0xFF0000, kMagenta = 0xFF00FF, kGreen = 0x00FF00, kCyan = 0x00FFFF,
                        kBlack = 0x000000;

// A recording host that also draws, so that a button press in a test changes the chart itself and
// not just the list of calls. Message boxes are kept as text, so a test can compare a whole box
// with one string.
class ReplotHost : public RecordingHost {
public:
    // The base class records the call first. Then the graph is drawn with this same host and the
    // caller's flag, so whatever the drawing reports lands in the same records.
    void redrawgraph(GraphState& s, std::int32_t flag) override {
        RecordingHost::redrawgraph(s, flag);
        replotgraph(*this, s, flag);
    }
    void msgboxsub(const std::string& text, std::int32_t flags, const std::string& caption,
                   std::int32_t helpcontext) override {
        // One string holds the box as "caption: text [flags, helpcontext]"; the refusal of type 13
        // below ends in "[1, 25]".
        boxes.push_back(caption + ": " + text + " [" + std::to_string(flags) + ", " + std::to_string(helpcontext) +
                        "]");
    }
};

// Items "A", "B", ... of one scale on the grid -2..2 (one unit apart).
GraphState lettered(std::int32_t count, const std::vector<float>& thresholds, std::int32_t bottom = 0) {
    GraphState s = test::items(count, thresholds, bottom);
    s.descriptions.resize(count);
    // Items count from 1 and the letters repeat after 26: item 27 is "A" again, and item 1000 is
    // "L", since 999 % 26 = 11.
    for (std::int32_t i = 1; i <= count; ++i)
        s.descriptions.set(i, std::string(1, static_cast<char>('A' + (i - 1) % 26)));
    // Starting runs before the axis values and the marks are set by hand. In the other order,
    // whatever it sets could replace them.
    Starting(s);
    // Each x template gets the range of the grid, so the expected x values do not depend on which
    // template a graph type picks.
    for (XTemplate& x : s.xhold) x = XTemplate{4, -2, 2, -2, 2};
    s.rlowvalueRel = s.rlowvalueAbs = -2;  // one empirical bin spans the range
    s.rhighvalueRel = s.rhighvalueAbs = 2;
    // The marks need one row per item before mark() can set any; after loading, no item is marked.
    s.multiccshown.load(count);
    return s;
}

// Adds marks in each listed column for each listed item and leaves earlier marks alone, so two
// calls build up one selection. A test that wants a new selection must call multiccshown.clear()
// first.
void mark(GraphState& s, std::initializer_list<std::int32_t> items, std::initializer_list<int> columns) {
    for (std::int32_t i : items)
        for (int c : columns) s.multiccshown.set(i, c, true);
}

void draw(ReplotHost& host, GraphState& s, std::int32_t type) {
    s.ytype = type;
    replotgraph(host, s, 0);
}

// A curve takes two chart columns, x in the odd one and y in the even one, and its label sits on
// the odd one. Curve n is therefore at column 2n - 1: 18 columns give 9 labels, an empty chart
// gives none.
std::vector<std::string> labels(const GraphState& s) {
    std::vector<std::string> out;
    for (std::int32_t c = 1; c <= s.chart.columns(); c += 2) out.push_back(s.chart.label(c));
    return out;
}

// Steps over the odd columns as labels() does, so entry n of both lists belongs to the same curve.
std::vector<std::uint32_t> colors(const GraphState& s) {
    std::vector<std::uint32_t> out;
    for (std::int32_t c = 1; c <= s.chart.columns(); c += 2) out.push_back(s.chart.style(c).color);
    return out;
}

// The Rasch probability of the upper category at `x` logits, threshold 0.
double logistic(double x) { return 1 / (1 + std::exp(-x)); }

}  // namespace

// Follows the marks through their whole life: not loaded, loaded with nothing marked, toggled,
// filled by column, cleared, unloaded. Clicks outside the item rows or the mark columns must
// change nothing.
TEST(ItemMarks, ClicksSelectAllAndClear) {
    ItemMarks marks;
    EXPECT_FALSE(marks.loaded());
    marks.load(3);
    marks.toggle(1, kModelMark);
    marks.toggle(2, kInformationMark);
    marks.toggle(2, kInformationMark);  // a second click takes the mark away
    marks.toggle(0, kModelMark);        // the heading row
    marks.toggle(1, 3);                 // the description column
    EXPECT_TRUE(marks.marked(1, kModelMark));
    EXPECT_FALSE(marks.marked(2, kInformationMark));
    EXPECT_FALSE(marks.marked(1, 3));
    marks.selectall(kModelMark);  // fills the empty cells, keeps the marked one
    for (std::int32_t i = 1; i <= 3; ++i) EXPECT_TRUE(marks.marked(i, kModelMark));
    // Select-all fills just the column it is given; the neighbouring columns keep their state.
    EXPECT_FALSE(marks.marked(3, kEmpiricalMark));
    marks.clear();
    for (std::int32_t i = 1; i <= 3; ++i)
        for (int c = 0; c < kMarkColumns; ++c) EXPECT_FALSE(marks.marked(i, c));
    // After clear() the list is still loaded and takes new marks. Unloading drops the rows too,
    // even with a mark set, so the item count falls to 0.
    marks.set(2, kEmpiricalMark, true);
    marks.unload();
    EXPECT_FALSE(marks.loaded());
    EXPECT_EQ(marks.items(), 0);
}

// The dialog lists the model first, then the whole sample, then the classes, while the state
// stores the classes first. The test checks the mapping between the two orders, and that OK writes
// back only when at least one row is marked.
TEST(DifRows, GridRowsFromTheDataAndOkWritesThemBack) {
    RecordingHost host;
    GraphState s;
    Lines lines = kelvor::graphtest::withdif(kelvor::graphtest::twoelements());
    // The line is emptied before reading, so the second class arrives without a name. Its row then
    // shows a quoted blank as the code and an empty label.
    lines = kelvor::graphtest::replaced(lines, kelvor::graphtest::markerline(lines, "17*") + 3, "");  // 'Boys' empty
    ASSERT_EQ(test::readlines(lines, host, s), 0);
    DifRows rows;
    rows.load(s);
    ASSERT_EQ(rows.size(), 4);
    const DifRow expected[] = {
        {"Model", true, "Model curve"}, {"All", true, "Empirical: All"}, {"Girls", true, "Girls"}, {"\" \"", true, ""}};
    for (std::int32_t r = 1; r <= 4; ++r) {
        EXPECT_EQ(rows.row(r).code, expected[r - 1].code) << r;
        EXPECT_EQ(rows.row(r).marked, expected[r - 1].marked) << r;
        EXPECT_EQ(rows.row(r).label, expected[r - 1].label) << r;
    }
    // With n classes, row 1 is entry n + 2, row 2 is entry n + 1, and a class row r is entry r -
    // 2. For n = 2, rows 1, 2 and 3 give 4, 3 and 1.
    EXPECT_EQ(difentry(1, 2), 4);
    EXPECT_EQ(difentry(2, 2), 3);
    EXPECT_EQ(difentry(3, 2), 1);

    rows.clear();
    rows.toggle(1, 0);  // only the mark column answers
    rows.toggle(1, 2);
    EXPECT_FALSE(rows.row(1).marked);
    rows.toggle(1, 1);
    rows.setlabel(3, "Girls typed");
    // Switched on beforehand, so that the checks below prove that apply() turns them off.
    s.bands = s.zones = s.optioncurve = true;
    ASSERT_TRUE(rows.apply(s));  // only the model row
    EXPECT_TRUE(s.expectedcurve);
    EXPECT_FALSE(s.empiricalcurve);
    EXPECT_FALSE(s.bands || s.zones || s.optioncurve);
    EXPECT_EQ(s.ytype, 13);
    // The typed label is stored although the Girls row is not marked; the code read from the file
    // stays as it was.
    EXPECT_EQ(s.diflabel[1], "Girls typed");
    EXPECT_EQ(s.difcode[1], "Girls");
    // Entry 4 is the model when there are two classes, and entry 1 is Girls.
    EXPECT_TRUE(s.difcurveselect[4]);
    EXPECT_FALSE(s.difcurveselect[1]);

    // Nothing marked: the graph stays as it was, its type, flags and choices.
    rows.clear();
    // A label that differs from the stored one, so a write by the refused apply() would show up
    // below.
    rows.setlabel(3, "Girls again");
    s.ytype = 2;
    s.expectedcurve = s.empiricalcurve = s.bands = true;
    EXPECT_FALSE(rows.apply(s));
    EXPECT_EQ(s.ytype, 2);
    EXPECT_TRUE(s.expectedcurve && s.empiricalcurve && s.bands);
    EXPECT_EQ(s.diflabel[1], "Girls typed");
    EXPECT_TRUE(s.difcurveselect[4]);
    rows.selectall();
    for (std::int32_t r = 1; r <= 4; ++r) EXPECT_TRUE(rows.row(r).marked);
}

// Curves come in three blocks, empirical, model, information, with the items in order inside each
// block. An item has the same colour and the same chartref number in all three blocks.
TEST(MultipleItems, ThreeItemsInAllColumns) {
    ReplotHost host;
    GraphState s = lettered(3, {0});
    // The caption starts as if the legend were hidden; drawing must show the legend and turn the
    // caption round to match.
    s.controls.LegendButtonCaption = "Display Legend";
    mark(s, {1, 2, 3}, {kModelMark, kEmpiricalMark, kInformationMark});
    draw(host, s, 12);
    EXPECT_EQ(labels(s), (std::vector<std::string>{"E-A", "E-B", "E-C", "M-A", "M-B", "M-C", "I-A", "I-B", "I-C"}));
    EXPECT_EQ(colors(s),
              (std::vector<std::uint32_t>{kBlue, kRed, kMagenta, kBlue, kRed, kMagenta, kBlue, kRed, kMagenta}));
    // Entry 0 is unused because curves count from 1; curve 4, "M-A", refers back to 1 just as
    // curve 1, "E-A", does.
    EXPECT_EQ(s.chartref, (std::vector<std::int32_t>{0, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(s.curvenames[4], "M-A");
    EXPECT_EQ(s.chart.title, "Item Characteristic Curves");
    EXPECT_TRUE(s.chart.legendvisible);
    EXPECT_EQ(s.controls.LegendButtonCaption, "Hide Legend");
    EXPECT_EQ(s.controls.caption, s.yhold[12].ycaption);
    // Columns 1 to 5 are the three empirical curves, thin and with markers; from column 7 on come
    // the model and information curves, thick and without markers.
    for (std::int32_t c = 1; c <= 5; c += 2) {
        EXPECT_EQ(s.chart.style(c).width, 10);
        EXPECT_TRUE(s.chart.style(c).markers);
        EXPECT_EQ(s.chart.style(c).markerwidth, 30);
    }
    for (std::int32_t c = 7; c <= 17; c += 2) {
        EXPECT_EQ(s.chart.style(c).width, 40);
        EXPECT_FALSE(s.chart.style(c).markers);
    }
    EXPECT_TRUE(s.expectedcurve && s.empiricalcurve);
    EXPECT_FALSE(s.bands || s.zones);
    // The series range covers the empirical curves by their odd columns: three curves run from 1
    // to 2 × 3 - 1 = 5.
    EXPECT_EQ(s.firstseries, 1);
    EXPECT_EQ(s.lastseries, 5);
    // The fixture starts at item 1, so this value shows that drawing moves the current item.
    EXPECT_EQ(s.currentitem, 3);
    // y from 0 (information) to the highest top; 1 unit → 4 divisions.
    EXPECT_EQ(s.yhold[12].ylowvalue, 0);
    EXPECT_EQ(s.yhold[12].yhighvalue, 1);
    EXPECT_EQ(s.yhold[12].ydivisions, 4);
    EXPECT_EQ(s.chart.y.maximum, 1);
    // Model and information of item A on the grid -2..2.
    ASSERT_EQ(s.chart.rows(), 5);
    // Four grid steps give five rows, x = -2 to 2. At row 3 x is 0, so the model gives .5 and the
    // information .5 × .5 = .25.
    for (std::int32_t r = 1; r <= 5; ++r) {
        const double x = r - 3, p = logistic(x);
        EXPECT_EQ(s.chart.cell(r, 7).value, static_cast<float>(x));
        EXPECT_NEAR(s.chart.cell(r, 8).value, p, 1e-6);
        EXPECT_EQ(s.chart.cell(r, 13).value, static_cast<float>(x));
        EXPECT_NEAR(s.chart.cell(r, 14).value, p * (1 - p), 1e-6);
    }
    EXPECT_TRUE(host.failures.empty()) << (host.failures.empty() ? "" : host.failures[0]);
    EXPECT_TRUE(s.controls.windowvisible);
}

TEST(MultipleItems, ColoursRepeatAfterSixAndAnItemKeepsOneColour) {
    ReplotHost host;
    GraphState s = lettered(8, {0});
    mark(s, {1, 2, 3, 4, 5, 6, 7}, {kModelMark});
    mark(s, {1}, {kInformationMark});
    draw(host, s, 12);
    // Seven model curves and one information curve. The seventh curve is blue because the six
    // colours have run out; the eighth is blue because it belongs to item 1, which already has
    // that colour.
    EXPECT_EQ(colors(s), (std::vector<std::uint32_t>{kBlue, kRed, kMagenta, kGreen, kCyan, kBlack, kBlue, kBlue}));
    // An item with an information mark only takes the next colour.
    s.multiccshown.clear();
    mark(s, {2}, {kModelMark, kInformationMark});
    mark(s, {5}, {kInformationMark});
    draw(host, s, 12);
    EXPECT_EQ(labels(s), (std::vector<std::string>{"M-B", "I-B", "I-E"}));
    // Colours go by order of drawing, not by item number: item 2 is drawn first and takes blue,
    // item 5 comes next and takes red.
    EXPECT_EQ(colors(s), (std::vector<std::uint32_t>{kBlue, kBlue, kRed}));
    EXPECT_TRUE(s.expectedcurve);
    EXPECT_FALSE(s.empiricalcurve);
}

// The axis runs from the bottom category to the bottom plus the number of thresholds, and an
// information curve pulls the low end down to 0. A range of 3 is cut into quarters, giving 12
// divisions; ranges of 4 and 10 get one division per unit.
TEST(MultipleItems, YRangeAndDivisions) {
    struct Case {
        std::vector<float> thresholds;
        std::int32_t bottom;
        bool information;
        float low, high;
        std::int32_t divisions;
    };
    const Case cases[] = {
        {{-1, 0, 1}, 0, false, 0, 3, 12},
        {{-1, 0, 1}, 1, false, 1, 4, 12},
        {{-1, 0, 1}, 1, true, 0, 4, 4},
        {{-1, -.5f, .5f, 1}, 0, false, 0, 4, 4},
        {std::vector<float>(10, 0), 0, false, 0, 10, 10},
    };
    for (const Case& c : cases) {
        ReplotHost host;
        GraphState s = lettered(2, c.thresholds, c.bottom);
        // Two different items carry the marks, so the range must take in both: with bottom 1 and
        // three thresholds, the model needs 1 to 4 and the information starts at 0, giving 0 to 4.
        mark(s, {2}, {kModelMark});
        if (c.information) mark(s, {1}, {kInformationMark});
        draw(host, s, 12);
        EXPECT_EQ(s.yhold[12].ylowvalue, c.low);
        EXPECT_EQ(s.yhold[12].yhighvalue, c.high);
        EXPECT_EQ(s.yhold[12].ydivisions, c.divisions);
        EXPECT_EQ(s.yhold[12].ylowshown, c.low);
        EXPECT_EQ(s.yhold[12].yhighshown, c.high);
    }
}

TEST(MultipleItems, AbsoluteAxisAndRowsPastTheGrid) {
    ReplotHost host;
    GraphState s = lettered(2, {0});
    s.userscale = -2;  // Minikel writes negative scales: the shift takes |Uscale|
    s.dlogit.set(1, .5f);
    s.byitem = "Y";
    s.controls.XscaleButtonCaption = "Relative x-axis";
    // Seven empirical bins outnumber the five grid points; item B has one
    // point, .5 with 1 in 2 observed.
    for (auto* e : {&s.binmeasures, &s.binscores, &s.bincounts}) e->resize(7, 2);
    s.binmeasures.set(1, 2, .5f);
    s.binscores.set(1, 2, 1);
    s.bincounts.set(1, 2, 2);
    mark(s, {1}, {kModelMark, kInformationMark});
    mark(s, {2}, {kEmpiricalMark});
    draw(host, s, 12);
    EXPECT_EQ(s.xabsolutebutton, 1);
    // The longer of the two lengths wins, seven bins against five grid points. The model curves go
    // on at the same step past the grid instead of stopping at row 5.
    ASSERT_EQ(s.chart.rows(), 7);
    ASSERT_EQ(s.chart.columns(), 6);
    for (std::int32_t r = 1; r <= 7; ++r) {
        // Grid unit 1 in user units of 2 a logit: measure (r − 3) / 2 logits,
        // drawn at 2 × measure + 2 × .5.
        const double logits = (r - 3) / 2.0, p = logistic(logits);
        // Row 1 is -1 logit, drawn at 2 × -1 + 1 = -1; row 7 is 2 logits, drawn at 5.
        EXPECT_FLOAT_EQ(s.chart.cell(r, 3).value, static_cast<float>(r - 3 + 1)) << r;
        EXPECT_NEAR(s.chart.cell(r, 4).value, p, 1e-6);
        EXPECT_FLOAT_EQ(s.chart.cell(r, 5).value, s.chart.cell(r, 3).value);  // information on the model's x
        EXPECT_NEAR(s.chart.cell(r, 6).value, p * (1 - p), 1e-6);
    }
    // The empirical point stays at the .5 stored for its bin; unlike the model's x, it is not
    // multiplied by the user scale.
    EXPECT_FLOAT_EQ(s.chart.cell(1, 1).value, .5f);
    EXPECT_FLOAT_EQ(s.chart.cell(1, 2).value, .5f);
    for (std::int32_t r = 2; r <= 7; ++r) EXPECT_TRUE(s.chart.cell(r, 1).null && s.chart.cell(r, 2).null);
    EXPECT_EQ(s.multiccempirical, std::vector<std::int32_t>{2});
    // A single point has no line to show it, so it is drawn as a cross, with its edge in the
    // curve's colour.
    EXPECT_TRUE(s.chart.style(1).crossmarker);
    EXPECT_EQ(s.chart.style(1).markeredge, 0x0000FFu);
    // Item B's empirical curve took blue first; item A's two curves share red.
    EXPECT_EQ(colors(s), (std::vector<std::uint32_t>{kBlue, kRed, kRed}));
}

// A graph of another type is drawn first, so there is something to keep. The first pass has no
// marks; the second has a marked item whose range is empty, since both its bottom and its top are
// 0.
TEST(MultipleItems, NothingToDrawKeepsTheChartAndShowsTheWindow) {
    ReplotHost host;
    GraphState s = lettered(2, {0});
    recomputemodelcurves(host, s, 4, 0);  // item information: one curve
    ASSERT_EQ(s.chart.columns(), 2);
    // Compared exactly later on, because an untouched cell must hold the very same value.
    const float before = s.chart.cell(3, 2).value;
    for (const bool topzero : {false, true}) {
        if (topzero) {
            s.topcategories.set(2, 0);  // marked, but high = low
            mark(s, {2}, {kModelMark});
        }
        draw(host, s, 12);
        EXPECT_EQ(s.chart.columns(), 2);
        EXPECT_EQ(s.chart.cell(3, 2).value, before);
        EXPECT_TRUE(s.controls.windowvisible);
        EXPECT_EQ(s.chart.label(1), "Item information function");
    }
}

TEST(MultipleItems, AThousandMarkedItemsDraw) {
    ReplotHost host;
    GraphState s = lettered(1000, {-1, 1});
    for (std::int32_t i = 1; i <= 1000; ++i) s.multiccshown.set(i, kModelMark, true);
    s.multiccshown.selectall(kInformationMark);
    draw(host, s, 12);
    // Two curves per item and two columns per curve give 4000 columns; the last label is therefore
    // on column 3999.
    EXPECT_EQ(s.chart.columns(), 4000);
    EXPECT_EQ(s.chart.label(3999), "I-L");  // item 1000
    EXPECT_TRUE(host.failures.empty());
}

namespace {

// Two elements with the DIF classes "Girls" and 'Boys' of the fixture, on the
// grid -2..2.
GraphState difstate(RecordingHost& host, Lines lines = kelvor::graphtest::withdif(kelvor::graphtest::twoelements())) {
    GraphState s;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns a state.
    EXPECT_EQ(test::readlines(lines, host, s), 0);
    Starting(s);
    setaxesfromdata(s);
    return s;
}

}  // namespace

// The curves follow the order of the selection entries: classes from 1, then the whole sample,
// then the model. The same state then goes to the next element through the button, which redraws
// through ReplotHost.
TEST(NonUniformDif, ClassesThenTheWholeSampleThenTheModel) {
    ReplotHost host;
    GraphState s = difstate(host);
    s.diflabel.set(2, "Boys typed");
    recomputemodelcurves(host, s, 13, 0);
    EXPECT_EQ(labels(s), (std::vector<std::string>{"Girls", "Boys typed", "Empirical: All", "Model curve"}));
    EXPECT_EQ(std::vector<std::string>(s.curvenames.begin() + 1, s.curvenames.end()), labels(s));
    EXPECT_EQ(colors(s), (std::vector<std::uint32_t>{kBlue, kRed, kMagenta, kGreen}));
    EXPECT_EQ(s.chartref, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(s.chart.title, "7. Élément 7  (DIF=Gender)");
    EXPECT_EQ(s.chart.style(7).width, 40);
    EXPECT_EQ(s.chart.style(1).width, 10);
    EXPECT_TRUE(s.controls.PreviousVisible && s.controls.NextVisible && s.controls.SelectionButtonVisible);
    // Element 1: bottom 1, T = 2 → 1..3 in 8 divisions.
    EXPECT_EQ(s.yhold[13].ylowvalue, 1);
    EXPECT_EQ(s.yhold[13].yhighvalue, 3);
    EXPECT_EQ(s.yhold[13].ydivisions, 8);
    EXPECT_EQ(s.firstseries, 1);
    // The two classes and the whole sample are the empirical curves, at columns 1, 3 and 5; the
    // model at column 7 is left out of the range.
    EXPECT_EQ(s.lastseries, 5);
    EXPECT_TRUE(s.controls.windowvisible);
    // 'Boys' has one fine bin, at 1 with 3 in 5: one point, its mean .6 held
    // above the bottom 1 by the margin (3 − 1) × .01.
    EXPECT_FLOAT_EQ(s.chart.cell(1, 3).value, 1);
    EXPECT_FLOAT_EQ(s.chart.cell(1, 4).value, 1.02f);
    EXPECT_TRUE(s.chart.cell(2, 3).null);
    EXPECT_TRUE(s.chart.style(3).crossmarker);

    // Next: element 2 with the same selection.
    ASSERT_TRUE(press(host, s, "Next"));
    EXPECT_EQ(s.currentitem, 2);
    EXPECT_EQ(s.chart.title, "8.  Zed  (DIF=Gender)");
    EXPECT_EQ(labels(s).size(), 4u);
    // Neither class has bins for element 2: no points, and no message.
    for (std::int32_t r = 1; r <= s.chart.rows(); ++r)
        for (std::int32_t c = 1; c <= 4; ++c) EXPECT_TRUE(s.chart.cell(r, c).null) << r << " " << c;
    EXPECT_TRUE(host.failures.empty());
    EXPECT_TRUE(host.boxes.empty());
}

TEST(NonUniformDif, SelectionsAndTheirRows) {
    ReplotHost host;
    GraphState s = difstate(host);
    const std::int32_t grid = s.gridsteps + 1, bins = static_cast<std::int32_t>(s.binmeasures.rows());
    // One class and the model: blue and red.
    for (std::int32_t r : {2, 3}) s.difcurveselect.set(r, false);
    recomputemodelcurves(host, s, 13, 0);
    EXPECT_EQ(labels(s), (std::vector<std::string>{"Girls", "Model curve"}));
    EXPECT_EQ(colors(s), (std::vector<std::uint32_t>{kBlue, kRed}));
    EXPECT_EQ(s.chart.rows(), std::max(grid, bins));
    // The model alone: one blue curve over the grid points.
    s.difcurveselect.set(1, false);
    // Values that no drawing here would set by itself: with no empirical curve the series range
    // must stay untouched, which the check for 7 below confirms.
    s.firstseries = s.lastseries = 7;
    recomputemodelcurves(host, s, 13, 0);
    EXPECT_EQ(labels(s), (std::vector<std::string>{"Model curve"}));
    EXPECT_EQ(colors(s), (std::vector<std::uint32_t>{kBlue}));
    // Without an empirical curve the bins no longer count towards the rows.
    EXPECT_EQ(s.chart.rows(), grid);
    EXPECT_TRUE(s.expectedcurve);
    EXPECT_FALSE(s.empiricalcurve);
    EXPECT_EQ(s.firstseries, 7);
    // Nothing: an empty chart with its title, and the common end.
    s.difcurveselect.set(4, false);
    // Unlike the multiple-item graph, which keeps the old chart when nothing is marked, this one
    // empties it and still sets title and caption.
    recomputemodelcurves(host, s, 13, 0);
    EXPECT_EQ(s.chart.columns(), 0);
    EXPECT_EQ(s.chart.rows(), 0);
    EXPECT_FALSE(s.expectedcurve || s.empiricalcurve);
    EXPECT_EQ(s.chart.title, "7. Élément 7  (DIF=Gender)");
    EXPECT_EQ(s.controls.caption, s.yhold[13].ycaption);
}

// The division rule of the multiple-item graph applies here too: a range of 2 gives 8 quarters, a
// range of 5 gives 5 whole units.
TEST(NonUniformDif, YDivisionsByTopCategory) {
    for (const auto& [top, divisions] : {std::pair{2, 8}, {5, 5}}) {
        ReplotHost host;
        GraphState s = lettered(1, std::vector<float>(static_cast<std::size_t>(top), 0), 1);
        // One class makes three entries: the class, the whole sample and the model. Only entry 3,
        // the model, is selected.
        s.difnumber = 1;
        for (auto* l : {&s.diflabel, &s.difcode}) l->resize(3);
        s.difcurveselect.resize(3);
        s.difcurveselect.set(3, true);
        draw(host, s, 13);
        EXPECT_EQ(s.yhold[13].ylowvalue, 1);
        EXPECT_EQ(s.yhold[13].yhighvalue, 1 + top);
        EXPECT_EQ(s.yhold[13].ydivisions, divisions);
        EXPECT_FALSE(s.controls.NextVisible);  // one item
    }
}

TEST(NonUniformDif, AFileWithoutClassesIsRefused) {
    ReplotHost host;
    GraphState s = difstate(host, kelvor::graphtest::twoelements());
    ASSERT_EQ(s.difnumber, 0);
    recomputemodelcurves(host, s, 13, 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], "Graphing ...: Less than two active DIF groups. Graph not displayed. [1, 25]");
    EXPECT_TRUE(s.controls.windowunloaded);
    EXPECT_FALSE(s.controls.windowvisible);
    // The type is already 13 when the graph is refused, and it is not set back.
    EXPECT_EQ(s.ytype, 13);
}

TEST(NonUniformDif, GroupsAboveTheTestPointCountDrawEveryClass) {
    // Element 2's rows name group 2, above the one test-curve point left in "9*".
    Lines lines = kelvor::graphtest::withdif(kelvor::graphtest::twoelements());
    // Cuts the lines between the two markers and puts in a count of 1 with a single point, so the
    // file stays readable with fewer test points than the group number used below.
    const std::size_t points = kelvor::graphtest::markerline(lines, "9*") + 1;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(points),
                lines.begin() + static_cast<std::ptrdiff_t>(kelvor::graphtest::markerline(lines, "10*")));
    const Lines onepoint = {"1", "0", "1", ".5"};
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(points), onepoint.begin(), onepoint.end());
    // Looked up only now, because the cut above has moved the later lines.
    const std::size_t at = kelvor::graphtest::markerline(lines, "18*");
    lines = kelvor::graphtest::replaced(lines, at + 4, "2\t1\t4\t10\t7");
    lines = kelvor::graphtest::replaced(lines, at + 5, "2\t2\t6\t5\t3");
    ReplotHost host;
    GraphState s = difstate(host, lines);
    ASSERT_EQ(s.testpoints.rows(), 1);
    // Confirms that the edited rows really give a group of 2 against one test point; without that
    // the test would prove nothing.
    ASSERT_EQ(s.bdplace(2, 2, 0), 2);
    s.currentitem = 2;
    recomputemodelcurves(host, s, 13, 0);
    EXPECT_EQ(labels(s), (std::vector<std::string>{"Girls", "Boys", "Empirical: All", "Model curve"}));
    // Columns 1 and 3 are the x values of the two classes; a first row that is not null shows that
    // both have a point.
    EXPECT_FALSE(s.chart.cell(1, 1).null);
    EXPECT_FALSE(s.chart.cell(1, 3).null);
    EXPECT_TRUE(host.failures.empty());
}

// Runs the real executable, so the message is expected on the error stream instead of in a
// recorded box. The refusal still counts as a normal end, with status 0.
TEST(NonUniformDif, TheProgramStartedWithCode13RefusesAndEndsWithZero) {
    const std::string dir = kelvor::test::scratchfolder();
    const std::string path = dir + "/nodif.txt";
    kelvor::graphtest::writehandover(path, kelvor::graphtest::twoelements());
    const auto run = kelvor::test::runprogram(PLOTMILL32_PATH, {"13", path}, dir);
    // These checks are EXPECTs, so a failure does not skip the removal of the scratch folder.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, std::string(kNoDifGroups) + "\n");
    std::filesystem::remove_all(dir);
}
