// The curve-selection windows without their windows: the grids' fills, clicks,
// keys and buttons, and graph types 12 and 13 drawn from their marks on the
// example's first facet, the one written scale with DIF classes (fixture D)
// and written dichotomies.
#include "tools/graphs/enhanced/engine/selections.h"

#include <cmath>
#include <gtest/gtest.h>

#include "tests/tools/graphs/enhanced/engine/engineplot.h"
#include "tools/graphs/enhanced/engine/empirical.h"
#include "tools/graphs/enhanced/engine/selectiongrid.h"
#include "tools/graphs/enhanced/engine/windowsetup.h"

using namespace kelvor::graphtest;
using namespace kelvor::plotmill64;

namespace {

// What a layer is expected to look like. Lines have point size 0 in the tests below, empirical
// points 10.
struct Look {
    std::string name;
    std::int64_t colour, width, pointsize;
};

// Compares the layers in drawing order. Layers count from 1 and the list from 0, hence k - 1. The
// size check must be fatal, or the loop would ask for layers that do not exist; it ends this
// helper but not the test that called it.
void expectlooks(const EnginePlot& p, const std::vector<Look>& looks) {
    ASSERT_EQ(p.layers(), std::int64_t(looks.size()));
    for (std::size_t k = 1; k <= looks.size(); ++k) {
        SCOPED_TRACE(k);
        const LayerRecord& l = p.layer(std::int64_t(k));
        EXPECT_EQ(l.mbscurvenames, looks[k - 1].name);
        EXPECT_EQ(l.mbscolorcode, looks[k - 1].colour);
        EXPECT_EQ(l.mbslinewidth, looks[k - 1].width);
        EXPECT_EQ(l.mbspointsize, looks[k - 1].pointsize);
    }
}

// The "Multiple ICCs" grid as its window fills it, marked cell by cell by
// clicks, then OK.
void multipleok(EnginePlot& p, const std::vector<std::pair<std::int64_t, std::int64_t>>& clicks) {
    fillmultipleitems(p.s.multicc, p.g);
    // A click toggles its cell, so a cell listed twice would end up unmarked.
    for (const auto& [row, column] : clicks) clickmultipleitems(p.s.multicc, row, column);
    EXPECT_EQ(multipleitemsaction(p.e, kSelectionOk), SelectionOutcome::hide);
}

// The row of layer k's column pair whose x is `x` (rows from 1); 0 when none.
std::int64_t rowat(const EnginePlot& p, std::int64_t k, double x) {
    // Layer k has its x in column 2k - 1 and its y in column 2k. Cells past a shorter curve's
    // points can be NaN, which fails the comparison and is passed over. The tolerance absorbs
    // rounding in the x values.
    for (std::int64_t r = 1; r <= p.e.chart.dataXY.rows(); ++r)
        if (std::fabs(p.e.chart.dataXY(2 * k - 1, r) - x) < 1e-9) return r;
    return 0;
}

// Fixture D with three classes A, B, C, their uniform values .3, -.3, .1.
Lines threeclasses() {
    // A class row reads item, class, slot, count, score. This one puts class A of item 1 in slot
    // 2, which is 2 x .5 - 2 = -1 logit, with score 2 over 3 observations. B and C have uniform
    // values but no row.
    return withdif(onescalecurves(),
                   {{"A", "B", "C"}, "Gender", "-2", "0.5", {"1\t1\t2\t3\t2"}, {"0.3", "-0.3", "0.1"}});
}

}  // namespace

TEST(SelectionGrid, CellsOutsideReadEmptyAndTakeNothing) {
    SelectionGrid grid;
    grid.reset(2);
    grid.addrow({"a"});
    EXPECT_EQ(grid.LastIndex(), 0);
    // The row was given one cell in a grid of two columns; the cell left out reads as empty text,
    // just like a cell outside the grid.
    EXPECT_EQ(grid.Cell(0, 1), "");
    EXPECT_EQ(grid.Cell(1, 0), "");
    EXPECT_EQ(grid.Cell(-1, 0), "");
    // Neither call may add a row or column; the count below would show it.
    grid.setCell(5, 0, "x");
    grid.mark(0, 9);
    EXPECT_EQ(grid.ListCount(), 1);
    EXPECT_FALSE(grid.CellBackgroundColor(0, 1).has_value());
}

TEST(SelectionGrid, SharedKeyTable) {
    // key, row, column (4 columns, 8 rows) -> used, edited cell (none: {-9, -9})
    struct Case {
        int key;
        std::int64_t row, column;
        bool used;
        std::int64_t editrow, editcolumn;
    };
    // The last cell is row 7, column 3. Left stops at column 1 and Up, Down and the page keys do
    // nothing in column 0, so none of them starts editing there. Up from row 0 answers row -1,
    // while Page Up goes to row 1 even from row 0. Keys at an edge still count as used. The
    // printable characters at the end are not used, which leaves them to the cell being edited.
    const Case cases[] = {
        {kKeyTab, 2, 1, true, 2, 2},         {kKeyRight, 2, 2, true, 2, 3},      {kKeyTab, 2, 3, true, -9, -9},
        {kKeyRight, 2, 3, true, -9, -9},     {kKeyLeft, 2, 2, true, 2, 1},       {kKeyLeft, 2, 1, true, -9, -9},
        {kKeyUp, 2, 1, true, 1, 1},          {kKeyUp, 0, 1, true, -1, 1},        {kKeyUp, 2, 0, true, -9, -9},
        {kKeyDown, 2, 1, true, 3, 1},        {kKeyDown, 7, 1, true, -9, -9},     {kKeyDown, 2, 0, true, -9, -9},
        {kKeyPageUp, 5, 2, true, 1, 2},      {kKeyPageUp, 0, 2, true, 1, 2},     {kKeyPageUp, 5, 0, true, -9, -9},
        {kKeyPageDown, 1, 2, true, 7, 2},    {kKeyPageDown, 1, 0, true, -9, -9}, {kKeyEnd, 0, 0, true, 7, 3},
        {kKeyBackspace, 2, 1, true, -9, -9}, {kKeyReturn, 2, 1, true, -9, -9},   {kKeyEscape, 2, 1, true, -9, -9},
        {kKeyDelete, 2, 1, true, -9, -9},    {kKeyHome, 2, 1, true, -9, -9},     {0xE9, 2, 1, true, -9, -9},
        {'a', 2, 1, false, -9, -9},          {' ', 2, 1, false, -9, -9},         {'~', 2, 1, false, -9, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " at " << c.row << "," << c.column);
        const GridKeyAnswer a = gridkey(c.key, c.row, c.column, 4, 8);
        EXPECT_EQ(a.used, c.used);
        // The mark for "no cell" is -9 and not -1, because -1 is a real answer: Up from row 0.
        if (c.editrow == -9) {
            EXPECT_FALSE(a.edit.has_value());
        } else {
            // Fatal, because the next line reads the optional's value.
            ASSERT_TRUE(a.edit.has_value());
            EXPECT_EQ(*a.edit, std::make_pair(c.editrow, c.editcolumn));
        }
    }
}

TEST(MultipleIcc, GridClicksAndButtons) {
    EnginePlot p(essays("essays-facet1"), 1);
    SelectionGrid& grid = p.s.multicc;
    fillmultipleitems(grid, p.g);
    EXPECT_EQ(multipleitemheadings()[3], "<= Click on blank cell to select");
    // Grid rows count from 0 and items from 1, so the last row is 7 for eight items and row 5
    // holds item 6.
    ASSERT_EQ(grid.LastIndex(), 7);
    EXPECT_EQ(grid.Cell(5, kItemLabel), "6. Farid");
    EXPECT_EQ(grid.Cell(5, kModelMark), "");

    clickmultipleitems(grid, 1, kModelMark);
    EXPECT_EQ(grid.Cell(1, kModelMark), "x");
    EXPECT_EQ(grid.CellBackgroundColor(1, kModelMark), 0x00FF00u);
    clickmultipleitems(grid, 1, kModelMark);
    EXPECT_EQ(grid.Cell(1, kModelMark), "");
    // Clearing by a click leaves a white background, not the unset one of a cell that was not
    // clicked.
    EXPECT_EQ(grid.CellBackgroundColor(1, kModelMark), 0xFFFFFFu);
    grid.setCell(2, kEmpiricalMark, " ");  // "x"-less text: emptied by one click
    clickmultipleitems(grid, 2, kEmpiricalMark);
    EXPECT_EQ(grid.Cell(2, kEmpiricalMark), "");
    // The label column takes no marks, so a click there changes neither text nor background.
    clickmultipleitems(grid, 3, kItemLabel);
    EXPECT_EQ(grid.Cell(3, kItemLabel), "4. Dev");
    EXPECT_FALSE(grid.CellBackgroundColor(3, kItemLabel).has_value());

    // "All Model" marks the empty cells of column 0 only.
    grid.setCell(4, kModelMark, "keep");
    EXPECT_EQ(multipleitemsaction(p.e, 5), SelectionOutcome::stay);
    for (std::int64_t r = 0; r <= 7; ++r) EXPECT_EQ(grid.Cell(r, kModelMark), r == 4 ? "keep" : "x") << r;
    // The cell that was not empty keeps its text and gets no marked background either.
    EXPECT_FALSE(grid.CellBackgroundColor(4, kModelMark).has_value());
    multipleitemsaction(p.e, 6);
    multipleitemsaction(p.e, 7);
    EXPECT_EQ(grid.Cell(7, kInformationMark), "x");
    EXPECT_EQ(multipleitemsaction(p.e, kSelectionClear), SelectionOutcome::stay);
    for (std::int64_t r = 0; r <= 7; ++r) {
        for (std::int64_t c = 0; c <= 2; ++c) EXPECT_EQ(grid.Cell(r, c), "");
        EXPECT_EQ(grid.Cell(r, kItemLabel), p.g.descriptions[r + 1]);
    }
    // Clear empties the three mark columns whatever text they hold and paints them white,
    // including the cell the fill had left alone. The labels in the last column stay.
    EXPECT_EQ(grid.CellBackgroundColor(4, kModelMark), 0xFFFFFFu);

    // The x-axis button names the axis it switches to; Cancel keeps the switch.
    EXPECT_EQ(multipleitemsaction(p.e, 8), SelectionOutcome::stay);
    EXPECT_EQ(p.s.xabsolutebutton, 1);
    // Taken before Cancel, to show below that neither Cancel nor Help draws anything; the graph
    // type stays 1 as well.
    const int renders = p.w.renders;
    EXPECT_EQ(multipleitemsaction(p.e, kSelectionCancel), SelectionOutcome::hide);
    EXPECT_EQ(multipleitemsaction(p.e, kSelectionHelp), SelectionOutcome::help);
    EXPECT_EQ(p.s.xabsolutebutton, 1);
    EXPECT_EQ(p.s.ytype, 1);
    EXPECT_EQ(p.w.renders, renders);
}

TEST(MultipleIcc, AllModelCurvesOfTheExampleFacet) {
    EnginePlot p(essays("essays-facet1"), 1);
    fillmultipleitems(p.s.multicc, p.g);
    multipleitemsaction(p.e, 5);
    EXPECT_EQ(multipleitemsaction(p.e, kSelectionOk), SelectionOutcome::hide);
    EXPECT_EQ(p.s.ytype, 12);
    EXPECT_EQ(p.s.Buttoncaption, "Multiple Item ICCs");
    EXPECT_EQ(p.w.title, "Multiple Item ICCs");
    EXPECT_EQ(p.e.chart.mbstitle, "Item Model/Empirical/Information Curves");
    ASSERT_EQ(p.layers(), 8);
    for (std::int64_t k = 1; k <= 8; ++k) {
        EXPECT_EQ(p.layer(k).mbscurvenames, "M-" + p.g.descriptions[k]);
        EXPECT_EQ(p.layer(k).mbscolorcode, k);
        EXPECT_EQ(p.layer(k).mbslinewidth, 3);
        EXPECT_EQ(p.layer(k).mbslinestyle, kSolid);
        EXPECT_EQ(p.layer(k).mbscurvekind, kModelCurve);
    }
    // A reference, so the checks after the second OK read the new axis values without fetching the
    // entry again.
    const YTemplate& y = p.e.axes.yhold[12];
    EXPECT_EQ(y.ylowvalue, 1);
    EXPECT_EQ(y.yhighvalue, 5);
    EXPECT_EQ(y.ydivisions, 4);
    EXPECT_EQ(y.ylowshown, 1);
    EXPECT_EQ(y.yhighshown, 5);
    // The slider's text follows the number of divisions on the y axis.
    EXPECT_EQ(p.s.slidertextstring[1], "4");
    EXPECT_TRUE(p.s.expectedcurve);
    EXPECT_FALSE(p.s.empiricalcurve);
    // This button comes with empirical curves; the tests that draw some expect it shown.
    EXPECT_FALSE(p.w.buttonshown(29));
    // Thresholds -3.169887, -.2723447, .9424871, 2.499744 from category 1: at
    // 0 logits relative to the item the score is 1 + 1.832102.
    const std::int64_t zero = rowat(p, 8, 0);
    ASSERT_GT(zero, 0);
    // Column 16 is the y of layer 8. The axis is relative, so the item's own measure does not
    // enter the score.
    EXPECT_NEAR(p.e.chart.dataXY(16, zero), 2.832102, 5e-7);
    EXPECT_EQ(p.s.currentitem, 8);  // the last marked item

    // Information marks too: y from 0 to the top, 5 divisions.
    multipleitemsaction(p.e, 7);
    multipleitemsaction(p.e, kSelectionOk);
    // OK left the eight model marks in the grid, so the eight information curves are added to
    // them. They follow the model curves, which makes layer 9 item 1's information.
    EXPECT_EQ(p.layers(), 16);
    EXPECT_EQ(p.layer(9).mbscurvenames, "I-1. Ana");
    EXPECT_EQ(p.layer(9).mbscolorcode, 1);
    EXPECT_EQ(y.ylowvalue, 0);
    EXPECT_EQ(y.yhighvalue, 5);
    EXPECT_EQ(y.ydivisions, 5);
    EXPECT_NEAR(p.e.chart.dataXY(18, rowat(p, 9, 0)), 0.6070451, 5e-7);
}

TEST(MultipleIcc, LayersByKindColoursByItem) {
    EnginePlot p(essays("essays-facet1"), 1);
    multipleok(p, {{0, kModelMark}, {2, kModelMark}, {1, kEmpiricalMark}});
    // Layers are sorted by kind and not by the order of the clicks: empirical points come first,
    // then model curves, then information, as the fixture D test below shows. Within a kind they
    // go by item. Items 1, 2 and 3 have colours 1, 2 and 3 whatever kind is drawn.
    expectlooks(p, {{"E-2. Ben", 2, 2, 10}, {"M-1. Ana", 1, 3, 0}, {"M-3. Chloe", 3, 3, 0}});
    EXPECT_EQ(p.layer(2).mbslinestyle, kSolid);
    EXPECT_TRUE(p.s.empiricalcurve);
    EXPECT_TRUE(p.w.buttonshown(29));
    // Item 3 is the last marked item in the grid, although the last click was on item 2.
    EXPECT_EQ(p.s.currentitem, 3);

    EnginePlot eleven(dichotomies(11), 1);
    fillmultipleitems(eleven.s.multicc, eleven.g);
    multipleitemsaction(eleven.e, 5);
    multipleitemsaction(eleven.e, kSelectionOk);
    ASSERT_EQ(eleven.layers(), 11);
    EXPECT_EQ(eleven.layer(10).mbscolorcode, 10);
    // Ten colours are used in turn, so the eleventh item starts again at 1.
    EXPECT_EQ(eleven.layer(11).mbscolorcode, 1);
    // Dichotomies 0..1: 4 divisions.
    EXPECT_EQ(eleven.e.axes.yhold[12].ydivisions, 4);
}

TEST(MultipleIcc, OneItemWithEveryCurveOnFixtureD) {
    EnginePlot p(onescaledif(), 1);
    multipleok(p, {{0, kModelMark}, {0, kEmpiricalMark}, {0, kInformationMark}});
    expectlooks(p, {{"E-Agreement", 1, 2, 10}, {"M-Agreement", 1, 3, 0}, {"I-Agreement", 1, 3, 0}});
    const auto lines = p.datalines();
    // One heading line and 199 rows of points.
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines[0], "Measure\tE-Agreement\tMeasure\tM-Agreement\tMeasure\tI-Agreement");
    // The bins of fixture F unbanded; the model score 1 and the information
    // 2 / (2 + e) at 0 logits, the information on the model's own x.
    EXPECT_EQ(lines[1].substr(0, 10), "0.15\t0.75\t");
    EXPECT_EQ(lines[2].substr(0, 10), "1.5\t1.98\t-");
    EXPECT_EQ(lines[3].substr(0, 3), "\t\t-");
    // Row 100 is the middle one of 199, hence 0 logits. The empirical cells are empty because the
    // bins ended long before.
    EXPECT_EQ(lines[100], "\t\t0\t1\t0\t0.4238831");
    EXPECT_EQ(p.e.axes.yhold[12].ydivisions, 8);
}

TEST(MultipleIcc, TheAbsoluteAxisMovesEveryCurveOfAnItemAlike) {
    EnginePlot relative(essays("essays-facet1"), 1);
    multipleok(relative, {{0, kModelMark}, {0, kInformationMark}});
    EnginePlot p(essays("essays-facet1"), 1);
    fillmultipleitems(p.s.multicc, p.g);
    multipleitemsaction(p.e, 8);  // absolute
    // The grid is filled a second time in here. The axis switch survives that, since it is held in
    // the selection state and not in the grid.
    multipleok(p, {{0, kModelMark}, {0, kInformationMark}});
    ASSERT_EQ(p.layers(), 2);
    const double dlogit = p.g.dlogit[1];
    EXPECT_EQ(dlogit, -.7729281);
    const PointTable& moved = p.e.chart.dataXY;
    const PointTable& at = relative.e.chart.dataXY;
    // Fatal, because the loop reads both tables by the same row numbers.
    ASSERT_EQ(moved.rows(), at.rows());
    for (std::int64_t r = 1; r <= moved.rows(); r += 37) {
        SCOPED_TRACE(r);
        // The information curve lies on the model curve's x, both moved by
        // the item's measure; the values stay.
        EXPECT_EQ(moved(1, r), moved(3, r));
        EXPECT_NEAR(moved(1, r), at(1, r) + dlogit, 1e-12);
        EXPECT_EQ(at(1, r), at(3, r));
        EXPECT_EQ(moved(2, r), at(2, r));
        EXPECT_EQ(moved(4, r), at(4, r));
    }
    EXPECT_EQ(p.e.chart.mbsxtitle, "Measure on latent variable");
}

TEST(MultipleIcc, NothingToDrawKeepsThePicture) {
    // Top and bottom category are made equal, which leaves the item no score range to draw.
    EnginePlot p(onescale(), 1, [](GraphData& g) { g.topcategories.set(1, 0); });
    const std::string title = p.e.chart.mbstitle;
    const int renders = p.w.renders;
    multipleok(p, {});  // no mark
    // OK switches to graph type 12 even when no curve results; the title and the render count show
    // that the old picture stays.
    EXPECT_EQ(p.s.ytype, 12);
    EXPECT_EQ(p.w.renders, renders);
    EXPECT_EQ(p.e.chart.mbstitle, title);
    // The way out without a drawing has to release this flag too, so that a later redraw is not
    // held back; the call at the end checks it.
    EXPECT_FALSE(p.s.busyreplot);
    multipleok(p, {{0, kModelMark}});  // top = bottom
    EXPECT_EQ(p.w.renders, renders);
    EXPECT_TRUE(p.w.messages.empty());
    // The assembler takes the next call.
    p.e.doRightButtonAction(3);
    EXPECT_EQ(p.w.renders, renders + 1);
}

TEST(MultipleIcc, CancelLeavesTheGraphWorking) {
    EnginePlot p(onescalecurves(), 2);
    setupstartingchart(p.e);  // the sliders' ranges
    const int renders = p.w.renders;
    // The button draws nothing itself. It answers which window the caller has to show, and the
    // grid is filled separately.
    EXPECT_EQ(p.e.doRightButtonAction(10), WindowTask::showmultipleitems);
    fillmultipleitems(p.s.multicc, p.g);
    clickmultipleitems(p.s.multicc, 0, kModelMark);
    multipleitemsaction(p.e, kSelectionCancel);
    EXPECT_EQ(p.s.ytype, 2);
    // These switches belong to the graph on show. Had the marks or Cancel changed them, the next
    // slider move would draw a different picture.
    EXPECT_TRUE(p.s.expectedcurve && p.s.empiricalcurve && p.s.bands);
    EXPECT_EQ(p.w.renders, renders);
    // The sliders and the graph buttons still draw the graph shown.
    p.e.textprocess(4, "0.5");
    EXPECT_EQ(p.w.renders, renders + 1);
    EXPECT_EQ(p.layers(), 4);
    // Shown again, the marks are there.
    EXPECT_EQ(p.s.multicc.Cell(0, kModelMark), "x");
}

TEST(DifWindow, FillOfFixtureD) {
    // Row 0 is the heading, then come the model and the whole sample, then one non-uniform and one
    // uniform row for each class: 3 + 2 x 2 = 7 rows.
    EnginePlot p(onescaledif(), 1);
    SelectionGrid& grid = p.s.nudif;
    filldif(grid, p.g);
    const std::vector<std::vector<std::string>> rows = {
        {"Classification", "x=display", "Label: you can type in text to display"},
        {"Model curve", "", "Model"},
        {"Empirical: All Sample", "", "All Sample"},
        {"Nonuniform: A", "", "A"},
        {"Nonuniform: B", "", "B"},
        {"Uniform: A", "", "A"},
        {"Uniform: B", "", "B"}};
    ASSERT_EQ(grid.ListCount(), 7);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(grid.Cell(std::int64_t(r), std::int64_t(c)), rows[r][c]);
    EXPECT_EQ(grid.Cell(7, 0), "");  // read past the last row

    // Labels: the code alone unless the label differs apart from case.
    p.g.diflabel.set(1, "a");
    EXPECT_EQ(diflabeltext(p.g, 1), "A");
    p.g.diflabel.set(1, "");
    EXPECT_EQ(diflabeltext(p.g, 1), "A");
    p.g.diflabel.set(1, "Girls");
    EXPECT_EQ(diflabeltext(p.g, 1), "A = Girls");

    // A file that ends after "19*" carries no uniform values: no uniform rows.
    Lines lines = onescaledif();
    // Keeps the "19*" line itself and cuts what follows it.
    lines.resize(markerline(lines, "19*") + 1);
    EnginePlot ended(lines, 1);
    filldif(ended.s.nudif, ended.g);
    // 3 rows and the 2 non-uniform ones.
    EXPECT_EQ(ended.s.nudif.ListCount(), 5);
    EXPECT_EQ(ended.s.nudif.Cell(4, 0), "Nonuniform: B");

    EnginePlot three(threeclasses(), 1);
    filldif(three.s.nudif, three.g);
    EXPECT_EQ(three.s.nudif.ListCount(), 9);
    EXPECT_EQ(three.s.nudif.Cell(8, 0), "Uniform: C");
}

TEST(DifWindow, ClicksAndBackgrounds) {
    EnginePlot p(onescaledif(), 1);
    SelectionGrid& grid = p.s.nudif;
    filldif(grid, p.g);
    // Below the heading, a click toggles in the mark column and asks for editing in the label
    // column. The heading, the name column and rows past the end answer none and keep their text.
    EXPECT_EQ(clickdif(grid, 3, kDifMark), DifClick::toggled);
    EXPECT_EQ(grid.Cell(3, kDifMark), "x");
    EXPECT_EQ(clickdif(grid, 1, kDifLabel), DifClick::edit);
    EXPECT_EQ(clickdif(grid, 0, kDifMark), DifClick::none);
    EXPECT_EQ(clickdif(grid, 0, kDifLabel), DifClick::none);
    EXPECT_EQ(clickdif(grid, 2, kDifName), DifClick::none);
    EXPECT_EQ(clickdif(grid, 7, kDifMark), DifClick::none);
    EXPECT_EQ(grid.Cell(0, kDifMark), "x=display");
    EXPECT_EQ(grid.Cell(2, kDifName), "Empirical: All Sample");

    for (std::int64_t r = 0; r <= 6; ++r) EXPECT_EQ(difbackground(grid, r, kDifName), 0xFFFF00u);
    // The heading's mark cell is green although its text is "x=display" and not a plain mark.
    EXPECT_EQ(difbackground(grid, 0, kDifMark), 0x00FF00u);
    EXPECT_EQ(difbackground(grid, 0, kDifLabel), 0xFFFF00u);
    // A cell that was not clicked has no background of its own, unlike the white of a cleared one
    // below.
    EXPECT_EQ(difbackground(grid, 4, kDifMark), kNoBackground);
    // A marked cell stays green through every repaint; a cleared one white.
    for (int paint = 0; paint < 3; ++paint) EXPECT_EQ(difbackground(grid, 3, kDifMark), 0x00FF00u);
    clickdif(grid, 3, kDifMark);
    EXPECT_EQ(grid.Cell(3, kDifMark), "");
    EXPECT_EQ(difbackground(grid, 3, kDifMark), 0xFFFFFFu);
}

TEST(DifWindow, OkMapsRowsToCurves) {
    EnginePlot p(threeclasses(), 1);
    SelectionGrid& grid = p.s.nudif;
    filldif(grid, p.g);
    ASSERT_EQ(p.g.difmodel, 4);
    // With three classes, row 1 is the model curve, row 4 the non-uniform B and row 7 the uniform
    // B.
    for (std::int64_t r : {1, 4, 7}) clickdif(grid, r, kDifMark);
    EXPECT_EQ(nonuniformdifaction(p.e, kSelectionOk), SelectionOutcome::hide);
    EXPECT_EQ(p.s.ytype, 13);
    EXPECT_EQ(p.s.Buttoncaption, "Non-Uniform DIF");
    ASSERT_EQ(p.g.difcurveselect.bound(), 8);
    // The entries are ordered differently from the rows: classes 1 to 3 non-uniform, then the
    // model at 4, the whole sample at 5 and the uniform curves from 6. So row 1 goes to entry 4,
    // row 4 to entry 2 and row 7 to entry 5 + 2 = 7. Entry 0 stays unset.
    for (std::int64_t e = 0; e <= 8; ++e) EXPECT_EQ(p.g.difcurveselect[e], e == 4 || e == 2 || e == 7) << e;

    // Rows 1 and 2 count only "x" (any case); class rows any text.
    nonuniformdifaction(p.e, kSelectionClear);
    EXPECT_EQ(grid.Cell(0, kDifMark), "x=display");
    grid.setCell(1, kDifMark, "X");
    grid.setCell(2, kDifMark, "yes");
    grid.setCell(3, kDifMark, "yes");
    nonuniformdifaction(p.e, kSelectionOk);
    // "X" in row 1 sets entry 4 and "yes" in class row 3 sets entry 1, but "yes" in row 2 leaves
    // entry 5 unset.
    for (std::int64_t e = 0; e <= 8; ++e) EXPECT_EQ(p.g.difcurveselect[e], e == 4 || e == 1) << e;
    grid.setCell(1, kDifMark, "yes");
    nonuniformdifaction(p.e, kSelectionOk);
    // Each OK works the selection out anew, so an entry set by the OK before does not linger.
    EXPECT_FALSE(p.g.difcurveselect[4]);

    EXPECT_EQ(nonuniformdifaction(p.e, 5), SelectionOutcome::stay);
    EXPECT_EQ(grid.Cell(0, kDifMark), "x=display");
    EXPECT_EQ(grid.Cell(8, kDifMark), "x");
    EXPECT_EQ(grid.Cell(1, kDifMark), "yes");  // not empty: kept
    nonuniformdifaction(p.e, kSelectionClear);
    EXPECT_EQ(grid.Cell(0, kDifMark), "x=display");
    for (std::int64_t r = 1; r <= 8; ++r) EXPECT_EQ(grid.Cell(r, kDifMark), "") << r;
    EXPECT_EQ(nonuniformdifaction(p.e, 6), SelectionOutcome::stay);
    EXPECT_EQ(p.s.xabsolutebutton, 1);
    // difcurvetype is left as the reader sized it.
    EXPECT_EQ(p.g.difcurvetype.bound(), 8);
}

TEST(DifGraph, EveryCurveOfFixtureD) {
    EnginePlot p(onescaledif(), 1);
    filldif(p.s.nudif, p.g);
    nonuniformdifaction(p.e, 5);
    nonuniformdifaction(p.e, kSelectionOk);
    // The model and the whole sample come first, then each class with its uniform curve before its
    // points. Both curves of a class share a colour, so A is 3 and B is 4.
    expectlooks(p, {{"Model", 1, 3, 0},
                    {"Empirical", 2, 2, 10},
                    {"A-un.", 3, 3, 0},
                    {"A-nu.", 3, 2, 10},
                    {"B-un.", 4, 3, 0},
                    {"B-nu.", 4, 2, 10}});
    for (std::int64_t k = 1; k <= 6; ++k)
        EXPECT_EQ(p.layer(k).mbscurvekind, k % 2 == 0 ? kEmpiricalPoints : kModelCurve);
    EXPECT_EQ(p.layer(1).mbslinestyle, 0);
    EXPECT_EQ(p.e.chart.mbstitle, "Agreement  (DIF=Gender)");
    EXPECT_EQ(p.w.title, "Non-Uniform DIF");
    const YTemplate& y = p.e.axes.yhold[13];
    EXPECT_EQ(y.ylowvalue, 0);
    EXPECT_EQ(y.yhighvalue, 2);
    EXPECT_EQ(y.ydivisions, 8);
    EXPECT_EQ(p.s.slidertextstring[1], "8");
    EXPECT_TRUE(p.w.buttonshown(29));
    EXPECT_TRUE(p.s.expectedcurve && p.s.empiricalcurve);
    // This button moves to the next item; the test with two items expects it shown.
    EXPECT_FALSE(p.w.buttonshown(1));  // one item

    const auto lines = p.datalines();
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines[0],
              "Measure\tModel\tMeasure\tEmpirical\tMeasure\tA-un.\tMeasure\tA-nu.\tMeasure\tB-un.\tMeasure\tB-nu.");
    // Model 1 at 0; A's curve moved by .3 and B's by -.3 carry that score
    // there; A: 2 of 3 at -1, 3 of 2 at 1; B: 2 of 4 at -.5, 1 of 1 at .5.
    EXPECT_EQ(lines[100], "0\t1\t\t\t0.3\t1\t\t\t-0.3\t1\t\t");
    // The tabs around the numbers tie the match to whole cells, so "0.15" cannot match inside a
    // longer number.
    EXPECT_TRUE(lines[1].find("\t0.15\t0.75\t") != std::string::npos) << lines[1];
    EXPECT_TRUE(lines[1].find("\t-1\t0.6666667\t") != std::string::npos) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("\t-0.5\t0.5")) << lines[1];
    EXPECT_TRUE(lines[2].find("\t1.5\t1.98\t") != std::string::npos) << lines[2];
    EXPECT_TRUE(lines[2].find("\t1\t1.5\t") != std::string::npos) << lines[2];
    EXPECT_TRUE(lines[2].ends_with("\t0.5\t1")) << lines[2];
    // B has two points, so its cells are empty from the third row on.
    EXPECT_TRUE(lines[3].ends_with("\t\t")) << lines[3];

    // The absolute axis moves the model by dlogit and A's curve by .3 + dlogit.
    p.g.dlogit.set(1, 0.5);
    // Switches to the absolute axis without drawing. The OK after it redraws from the marks still
    // in the grid.
    nonuniformdifaction(p.e, 6);
    nonuniformdifaction(p.e, kSelectionOk);
    // Column 5 is the x of the third layer, A's uniform curve, and row 100 its middle point: 0 +
    // .3 + .5 = .8.
    EXPECT_EQ(p.e.chart.dataXY(5, 100), 0.8);
    EXPECT_EQ(p.e.chart.dataXY(1, 100), 0.5);
}

TEST(DifGraph, OnlySomeCurves) {
    EnginePlot p(onescaledif(), 1);
    filldif(p.s.nudif, p.g);
    for (std::int64_t r : {5, 6}) clickdif(p.s.nudif, r, kDifMark);  // uniform only
    nonuniformdifaction(p.e, kSelectionOk);
    // Colours go by what is drawn and not by class number: with the model and the whole sample
    // left out, A and B take 1 and 2 instead of 3 and 4.
    expectlooks(p, {{"A-un.", 1, 3, 0}, {"B-un.", 2, 3, 0}});
    EXPECT_FALSE(p.s.empiricalcurve);
    EXPECT_FALSE(p.w.buttonshown(29));
    EXPECT_EQ(p.e.chart.xyplotrowcount, 199);

    nonuniformdifaction(p.e, kSelectionClear);
    clickdif(p.s.nudif, 4, kDifMark);  // B non-uniform only
    nonuniformdifaction(p.e, kSelectionOk);
    expectlooks(p, {{"B-nu.", 1, 2, 10}});
    EXPECT_FALSE(p.s.expectedcurve);
    // B has two points, yet the table has three rows; its length comes from the bins and not from
    // the class.
    EXPECT_EQ(p.e.chart.xyplotrowcount, 3);  // the bins of "11*"

    // Nothing chosen: nothing drawn, no message.
    const int renders = p.w.renders;
    nonuniformdifaction(p.e, kSelectionClear);
    nonuniformdifaction(p.e, kSelectionOk);
    EXPECT_EQ(p.w.renders, renders);
    // The layer of the last drawing is still there.
    EXPECT_EQ(p.layers(), 1);
    EXPECT_TRUE(p.w.messages.empty());
}

TEST(DifGraph, WithoutClassesOneMessageAndTheWindowWorks) {
    EnginePlot p(onescalecurves(), 13);
    // The message comes from building the plot with graph type 13. Setting up the window below
    // must not repeat it, and another graph type must still draw.
    ASSERT_EQ(p.w.messages.size(), 1u);
    EXPECT_EQ(p.w.messages[0], "Less than two active DIF groups. Graph not displayed.");
    EXPECT_FALSE(p.w.ended);
    setupstartingchart(p.e);
    // The button depends on whether the file has classes, as the second plot below shows.
    EXPECT_FALSE(p.w.buttonshown(17));
    EXPECT_EQ(p.w.renders, 0);
    p.e.doRightButtonAction(6);
    EXPECT_EQ(p.w.renders, 1);
    EXPECT_EQ(p.w.messages.size(), 1u);

    EnginePlot withclasses(onescaledif(), 13);
    setupstartingchart(withclasses.e);
    EXPECT_TRUE(withclasses.w.buttonshown(17));
    // Classes without a chosen curve are no error: nothing marked gives no message.
    EXPECT_TRUE(withclasses.w.messages.empty());
}

TEST(DifGraph, NextItemDrawsTheSameSelection) {
    // The one class row is for item 2, class A, slot 4, with 2 observations and score 1. The four
    // zeros are the uniform values of two items by two classes.
    Lines lines = withdif(twoelements(), {{"A", "B"}, "Gender", "-2", "0.5", {"2\t1\t4\t2\t1"}, {"0", "0", "0", "0"}});
    EnginePlot p(lines, 1);
    filldif(p.s.nudif, p.g);
    clickdif(p.s.nudif, 3, kDifMark);  // A non-uniform: only item 2 has points
    clickdif(p.s.nudif, 1, kDifMark);
    nonuniformdifaction(p.e, kSelectionOk);
    EXPECT_TRUE(p.w.buttonshown(1));
    EXPECT_EQ(p.layers(), 2);
    // Layer 2 is kept for item 1 although it has no points there, so its x cells are NaN.
    EXPECT_TRUE(std::isnan(p.e.chart.dataXY(3, 1)));
    // The next item is drawn from the curves chosen before, with no new OK in the window.
    p.e.doRightButtonAction(1);
    EXPECT_EQ(p.s.currentitem, 2);
    EXPECT_EQ(p.s.ytype, 13);
    EXPECT_EQ(p.e.chart.mbstitle, "8.  Zed  (DIF=Gender)");
    // Slot 4 is 0 logits; 1 of 2 observations.
    EXPECT_EQ(p.e.chart.dataXY(3, 1), 0);
    EXPECT_EQ(p.e.chart.dataXY(4, 1), 0.5);
}

TEST(DifGraph, ClassRowsPastTheTableAreNeverRead) {
    EnginePlot p(onescaledif(), 1);
    ASSERT_EQ(difclass(p.g, 1, 2).size(), 2u);  // rows 3 and 4
    // Row 99 lies past the table, which ends at row 4. The range is cut to the rows that exist, so
    // 3 .. 99 gives rows 3 and 4 again.
    p.g.bdplacerows[{1, 2}] = {3, 99};
    const auto points = difclass(p.g, 1, 2);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].x, 0.5);
    // A range that ends before row 1 has no rows at all, however low it starts.
    p.g.bdplacerows[{1, 2}] = {-7, 0};
    EXPECT_TRUE(difclass(p.g, 1, 2).empty());
    EXPECT_TRUE(difclass(p.g, 5, 1).empty());  // an item without DIF rows
}
