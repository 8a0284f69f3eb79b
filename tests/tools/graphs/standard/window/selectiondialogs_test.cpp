// The two selection dialogs offscreen: their grids, clicks, select and clear
// buttons, OK and Cancel, and what the replot then draws.
#include "tools/graphs/standard/window/selectiondialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/analysis/app/offscreenapp.h"
#include "tests/tools/graphs/lib/handoverfixtures.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/engine/axes.h"
#include "tools/graphs/standard/engine/curvegrid.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/graphtypes.h"
#include "tools/graphs/standard/engine/manycurves.h"
#include "tools/graphs/standard/engine/replot.h"
#include "tools/graphs/standard/window/graphwindow.h"

using namespace kelvor::plotmill32;
using kelvor::plotmill32::test::RecordingHost;

namespace {

QApplication& app() { return kelvor::test::offscreenapp(); }

class ReplotHost : public RecordingHost {
public:
    // The base class records the request first, then the real replot fills s.chart, so a test can
    // check both what was asked for and what was drawn.
    void redrawgraph(GraphState& s, std::int32_t flag) override {
        RecordingHost::redrawgraph(s, flag);
        replotgraph(*this, s, flag);
    }
};

// The two elements with DIF classes "Girls" and 'Boys', set up as at start.
GraphState difstate(RecordingHost& host) {
    // The calls go in the order of a real start: the file is read into s, then Starting, then the
    // axes, which need the data, then the model curves. A nonzero result from readlines is
    // reported as a test failure.
    GraphState s;
    EXPECT_EQ(test::readlines(kelvor::graphtest::withdif(kelvor::graphtest::twoelements()), host, s), 0);
    Starting(s);
    setaxesfromdata(s);
    recomputemodelcurves(host, s, 2, 0);
    return s;
}

// A cell without an item reads as empty text, so callers need not tell the two apart.
std::string text(QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text().toStdString() : std::string();
}

// Unlike text(), this needs a cell that has an item, since the item is used without a check.
QColor background(QTableWidget* grid, int row, int column) { return grid->item(row, column)->background().color(); }

// Curves lie in the chart as pairs of columns, x then y, with the name on the x column. With 4
// columns the loop reads the labels of columns 1 and 3, giving two names.
std::vector<std::string> legend(const GraphState& s) {
    std::vector<std::string> out;
    for (std::int32_t c = 1; c <= s.chart.columns(); c += 2) out.push_back(s.chart.label(c));
    return out;
}

// The backgrounds of a marked and of an empty cell.
const QColor kGreen(0, 255, 0), kWhite(255, 255, 255);

// The graph window on the two-element DIF state, by item.
struct DifWindow {
    // The order of the members matters, as they are built from top to bottom: the application must
    // exist before any widget, reader before the state read through it, and s before the window
    // that works on it. Destruction runs the other way, so the window goes before its state.
    QApplication& application = app();
    RecordingHost reader;
    GraphState s = byitem(difstate(reader));
    GraphWindow window{s};
    // Takes and returns the state by value so that byitem can be set within the member's
    // initialiser, before the window is built on it.
    static GraphState byitem(GraphState s) {
        s.byitem = "Y";
        return s;
    }
};

}  // namespace

// Walks one dialog through its whole life: headings and rows, single clicks, the fill and clear
// buttons, help, Cancel, and at last OK with its replot. The steps share the grid and the state,
// so each relies on the marks left by the one before.
TEST(MultipleItemsDialog, GridClicksButtonsAndOk) {
    app();
    ReplotHost host;
    GraphState s = difstate(host);
    std::vector<int> helps;
    MultipleItemsDialog dialog(host, s, [&](int context) { helps.push_back(context); });
    dialog.show();
    QTableWidget* grid = dialog.grid();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Multiple ICCs: F1 for Help");
    ASSERT_EQ(grid->columnCount(), 4);
    const char* headings[] = {"Model", "Empirical", "Information", "<= Click on blank cell to select"};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(grid->horizontalHeaderItem(c)->text().toStdString(), headings[c]);
    ASSERT_EQ(grid->rowCount(), 2);  // item r in row r, below the heading row
    EXPECT_EQ(text(grid, 0, 3), "7. Élément 7");
    EXPECT_EQ(text(grid, 1, 3), "8.  Zed");
    EXPECT_EQ(text(grid, 0, 0), "");
    EXPECT_EQ(background(grid, 0, 0), kWhite);

    // The signal is emitted directly instead of moving a mouse. Grid rows count from 0 but items
    // from 1, so row 0 sets the mark of item 1.
    emit grid->cellClicked(0, 0);
    EXPECT_EQ(text(grid, 0, 0), "x");
    EXPECT_EQ(background(grid, 0, 0), kGreen);
    EXPECT_TRUE(s.multiccmarks.marked(1, kModelMark));
    EXPECT_FALSE(s.multiccshown.marked(1, kModelMark));  // drawn only after OK
    emit grid->cellClicked(0, 0);                        // a second click empties it
    EXPECT_EQ(text(grid, 0, 0), "");
    EXPECT_EQ(background(grid, 0, 0), kWhite);
    emit grid->cellClicked(0, 3);  // the description column does nothing
    EXPECT_EQ(text(grid, 0, 3), "7. Élément 7");

    // This Information mark lies outside the Model column; it is still there after SelectModel,
    // which fills column 0 alone.
    emit grid->cellClicked(1, 2);
    dialog.button("SelectModel")->click();  // fills only the empty cells
    EXPECT_EQ(dialog.button("SelectModel")->property("caption").toString().toStdString(), "Select All Model ICCs");
    EXPECT_EQ(text(grid, 0, 0), "x");
    EXPECT_EQ(text(grid, 1, 0), "x");
    EXPECT_EQ(text(grid, 1, 2), "x");
    dialog.button("Clear")->click();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(text(grid, r, c), "") << r << c;
    // Clear empties the three mark columns but must leave the descriptions standing.
    EXPECT_EQ(text(grid, 1, 3), "8.  Zed");

    dialog.button("Help")->click();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &f1);
    // The Help button and the F1 key each reach the callback with the same context.
    EXPECT_EQ(helps, (std::vector<int>{392, 392}));

    // Marks made, then Cancel: the grid keeps them for the next OK.
    emit grid->cellClicked(0, 0);
    emit grid->cellClicked(1, 1);
    dialog.button("Cancel")->click();
    EXPECT_FALSE(dialog.isVisible());
    // Cancel must not have replotted: either nothing was recorded at all, or the last type
    // recorded is not the 12 that OK brings below.
    EXPECT_TRUE(host.replots.empty() || host.replottype != 12);
    dialog.show();
    EXPECT_EQ(text(grid, 0, 0), "x");  // the grid as the user left it
    dialog.button("OK")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(host.replottype, 12);
    EXPECT_EQ(host.replots.back(), 0);
    // Item 1 was marked for Model and item 2 for Empirical, giving the prefixes M- and E-. The
    // empirical curve comes first although its cell was clicked second.
    EXPECT_EQ(legend(s), (std::vector<std::string>{"E-8.  Zed", "M-7. Élément 7"}));
}

// The counterpart of Cancel, which keeps the marks: closing the window clears them in the state,
// and the grid is blank when shown again.
TEST(MultipleItemsDialog, TheCloseBoxDropsTheMarks) {
    app();
    ReplotHost host;
    GraphState s = difstate(host);
    MultipleItemsDialog dialog(host, s);
    dialog.show();
    emit dialog.grid()->cellClicked(0, 1);
    dialog.close();
    EXPECT_FALSE(s.multiccmarks.marked(1, kEmpiricalMark));
    dialog.show();
    ASSERT_EQ(dialog.grid()->rowCount(), 2);
    EXPECT_EQ(text(dialog.grid(), 0, 1), "");
}

// The grid starts with all rows marked, and the test then changes marks and labels step by step.
// The model and "All" rows come first and the classes after them, so "Girls" is row 2 and 'Boys'
// row 3. The class code keeps its quotes in column 0, while the label offered for it has none.
TEST(NonUniformDifDialog, RowsClicksLabelsOkAndCancel) {
    app();
    ReplotHost host;
    GraphState s = difstate(host);
    std::vector<int> helps;
    NonUniformDifDialog dialog(host, s, [&](int context) { helps.push_back(context); });
    dialog.show();
    QTableWidget* grid = dialog.grid();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Non-Uniform DIF: F1 for Help = Gender");
    const char* headings[] = {"Classification", "x = display", "Label: type in what will display"};
    for (int c = 0; c < 3; ++c) EXPECT_EQ(grid->horizontalHeaderItem(c)->text().toStdString(), headings[c]);
    ASSERT_EQ(grid->rowCount(), 4);
    const std::vector<std::vector<std::string>> rows = {{"Model", "x", "Model curve"},
                                                        {"All", "x", "Empirical: All"},
                                                        {"Girls", "x", "Girls"},
                                                        {"'Boys'", "x", "Boys"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(text(grid, r, c), rows[r][c]) << r << c;
    EXPECT_EQ(background(grid, 0, 1), kGreen);

    // Clicks act in column 1 only.
    emit grid->cellClicked(0, 0);
    emit grid->cellClicked(0, 2);
    // Had either click toggled the mark, the cell would now be empty.
    EXPECT_EQ(text(grid, 0, 1), "x");
    dialog.button("Clear")->click();
    for (int r = 0; r < 4; ++r) EXPECT_EQ(text(grid, r, 1), "");
    dialog.button("SelectAll")->click();
    for (int r = 0; r < 4; ++r) EXPECT_EQ(text(grid, r, 1), "x");

    // A typed label reaches the legend at OK.
    grid->item(3, 2)->setText(QStringLiteral("Boys typed"));
    emit grid->cellClicked(1, 1);  // "Empirical: All" off
    dialog.button("OK")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(host.replottype, 13);
    // The legend does not follow the grid's order: the classes come first and the model curve
    // last. "Empirical: All" is missing because its mark was taken off before OK.
    EXPECT_EQ(legend(s), (std::vector<std::string>{"Girls", "Boys typed", "Model curve"}));

    // Cancel keeps the old label in the graph, the typed one in the grid.
    dialog.show();
    grid->item(2, 2)->setText(QStringLiteral("Girls typed"));
    dialog.button("Cancel")->click();
    // Index 1 is the first class, shown in grid row 2 below the Model and All rows. The text typed
    // there must not reach the state without OK.
    EXPECT_EQ(s.diflabel[1], "Girls");
    dialog.show();
    EXPECT_EQ(text(grid, 2, 2), "Girls typed");

    // Only the model row: expected, not empirical, type 13.
    dialog.button("Clear")->click();
    // After Clear this single click marks the Model row, so the OK below has one curve to draw.
    emit grid->cellClicked(0, 1);
    dialog.button("OK")->click();
    EXPECT_TRUE(s.expectedcurve);
    EXPECT_FALSE(s.empiricalcurve);
    EXPECT_EQ(s.ytype, 13);
    EXPECT_EQ(legend(s), (std::vector<std::string>{"Model curve"}));

    // Nothing marked: the graph stays, no replot.
    const std::size_t replots = host.replots.size();
    dialog.show();
    dialog.button("Clear")->click();
    dialog.button("OK")->click();
    EXPECT_EQ(s.ytype, 13);
    EXPECT_TRUE(s.expectedcurve);
    EXPECT_EQ(legend(s), (std::vector<std::string>{"Model curve"}));
    // Compared with the count taken before the OK, since the earlier OKs have already left entries
    // in replots.
    EXPECT_EQ(host.replots.size(), replots);

    dialog.button("Help")->click();
    // One entry in all: none of the steps above asked for help by the way.
    EXPECT_EQ(helps, std::vector<int>{411});
}

// Goes through the window's own buttons instead of building the dialogs directly, so it also
// covers how the window finds, reuses and listens to them. The MultICC selection is confirmed
// first, then the NUDIFForm one replaces its graph.
TEST(GraphWindowSelection, TheButtonsOpenTheDialogsWhoseOkReplots) {
    DifWindow w;
    GraphState& s = w.s;
    GraphWindow& window = w.window;
    window.act("MultICCButton");
    auto* multicc = window.findChild<QDialog*>(QStringLiteral("MultICC"));
    ASSERT_NE(multicc, nullptr);
    EXPECT_TRUE(multicc->isVisible());
    window.act("MultICCButton");  // the same dialog again
    // The second press must bring back the existing dialog; a new one each time would leave two
    // children of this name.
    EXPECT_EQ(window.findChildren<QDialog*>(QStringLiteral("MultICC")).size(), 1);
    auto* grid = multicc->findChild<QTableWidget*>(QStringLiteral("itGrid1"));
    emit grid->cellClicked(1, 0);
    // Columns 0 and 2 of row 1 are Model and Information of the second item, hence M- and I- in
    // the legend below.
    emit grid->cellClicked(1, 2);
    multicc->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    EXPECT_EQ(s.ytype, 12);
    EXPECT_EQ(legend(s), (std::vector<std::string>{"M-8.  Zed", "I-8.  Zed"}));
    EXPECT_EQ(s.chart.title, "Item Characteristic Curves");
    EXPECT_EQ(window.button("LegendButton")->property("caption").toString().toStdString(), "Hide Legend");
    // The number is that of a chart column: 3 is the x column of the second curve, (3 + 1) / 2 =
    // 2, which is "I-8.  Zed". The footnote names the item without the prefix.
    window.act("MSChart1.click", 3);
    EXPECT_EQ(s.chart.footnote, "8.  Zed");

    window.act("NonUniformDIF");
    // Opening the dialog changes nothing yet; the type turns to 13 at its OK.
    EXPECT_EQ(s.ytype, 12);
    auto* nudif = window.findChild<QDialog*>(QStringLiteral("NUDIFForm"));
    ASSERT_NE(nudif, nullptr);
    // No cell is clicked first, so the rows marked from the start give all four curves.
    nudif->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    EXPECT_EQ(s.ytype, 13);
    EXPECT_EQ(legend(s), (std::vector<std::string>{"Girls", "Boys", "Empirical: All", "Model curve"}));
    // isVisibleTo asks whether the button would show with its window, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(window.button("Next")->isVisibleTo(&window));
    // A clicked DIF curve's footnote: the label, and the code when it differs.
    window.act("MSChart1.click", 7);  // the model curve's x series
    EXPECT_EQ(s.chart.footnote, "Model curve = Model");
    EXPECT_EQ(s.chart.footnotecolor, 0x00FF00u);  // green, the fourth colour
    // Here curves are counted from 1 in legend order, so curve 4 is the one clicked above as
    // column 7.
    EXPECT_EQ(manycurvefootnote(s, 4), "Model curve = Model");
    EXPECT_EQ(manycurvefootnote(s, 1), "Girls");
    EXPECT_EQ(manycurvefootnote(s, 2), "Boys = 'Boys'");
}

// The data are read without DIF classes, and then type 13, the DIF graph, is asked for, which the
// replot refuses. The window may not be destroyed while its own redrawgraph is still running, so
// the closing has to wait for the event loop.
TEST(GraphWindowSelection, ARefusedReplotClosesTheWindowAfterwards) {
    app();
    ::setenv("KELVOR_UNATTENDED", "1", 1);
    RecordingHost reader;
    GraphState s;
    ASSERT_EQ(test::readlines(kelvor::graphtest::twoelements(), reader, s), 0);
    Starting(s);
    setaxesfromdata(s);
    // Made with new because WA_DeleteOnClose has Qt delete the window when it closes; a window on
    // the stack would be destroyed twice.
    auto* window = new GraphWindow(s);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Becomes null when the window is destroyed, so it can be asked afterwards where the plain
    // pointer could not.
    QPointer<GraphWindow> alive(window);
    window->show();
    s.ytype = 13;
    window->redrawgraph(s, 0);
    EXPECT_TRUE(window->isVisible());  // not inside its own call
    EXPECT_TRUE(s.controls.windowunloaded);
    QApplication::processEvents();
    // processEvents alone may leave deferred deletions waiting when no event loop runs, so they
    // are sent here by name before the check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    ::unsetenv("KELVOR_UNATTENDED");
}

namespace {

// What a user sees of the graph: type, curve flags, and per curve its name,
// colour, line and markers and how many points it draws.
struct Shown {
    std::int32_t ytype;
    std::vector<bool> flags;
    std::vector<std::string> curves;
    // Compares all members, so a change in any flag, or in any curve's name, style or number of
    // points, makes two graphs differ.
    bool operator==(const Shown&) const = default;
};

// Packs each curve into one string, so that a failed comparison covers name, colour, line and
// markers, and points together.
Shown shown(const GraphState& s) {
    Shown out{s.ytype, {s.expectedcurve, s.empiricalcurve, s.optioncurve, s.bands, s.zones}, {}};
    for (std::int32_t c = 1; c <= s.chart.columns(); c += 2) {
        const CurveStyle& st = s.chart.style(c);
        std::int32_t points = 0;
        // A point counts when its y cell, in the column after the x column, is not null; a curve
        // emptied of its data thus differs even if its name and style stay.
        for (std::int32_t r = 1; r <= s.chart.rows(); ++r) points += s.chart.cell(r, c + 1).null ? 0 : 1;
        // An automatic colour is written as -1, which no fixed colour's number can equal.
        out.curves.push_back(s.chart.label(c) + "|" + std::to_string(st.automaticcolor ? -1 : std::int64_t(st.color)) +
                             "|" + std::to_string(st.line) + std::to_string(st.markers) +
                             std::to_string(st.crossmarker) + "|" + std::to_string(points));
    }
    return out;
}

}  // namespace

// Leaving either selection dialog without a confirmed selection leaves the
// graph as it was: Cancel, or OK with nothing marked. The item buttons then
// draw the same kind of graph for the next item, never an empty chart.
TEST(GraphWindowSelection, CancelOrNothingMarkedLeavesTheGraphAsItWas) {
    DifWindow w;
    GraphState& s = w.s;
    GraphWindow& window = w.window;
    // Starts with the expected and the empirical curve both on, so a dialog that switched either
    // off on the way out would show in the flags.
    window.act("Command2ExEm");
    ASSERT_TRUE(s.expectedcurve && s.empiricalcurve);
    struct Case {
        const char* button;
        const char* dialog;
        const char* leave;  // the dialog's button; "Clear" first for an OK
        bool clear;
    };
    for (const Case& c :
         {Case{"MultICCButton", "MultICC", "Cancel", false}, Case{"MultICCButton", "MultICC", "OK", true},
          Case{"NonUniformDIF", "NUDIFForm", "Cancel", false}, Case{"NonUniformDIF", "NUDIFForm", "OK", true}}) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.leave);
        // Taken afresh for each case, because all four run on the same window and state.
        const Shown before = shown(s);
        // Two empty charts would compare equal, so the comparison means something only if curves
        // are drawn.
        ASSERT_FALSE(before.curves.empty());
        window.act(c.button);
        auto* dialog = window.findChild<QDialog*>(QString::fromLatin1(c.dialog));
        ASSERT_NE(dialog, nullptr);
        auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("itGrid1"));
        // Column 1 takes marks in both grids: it is Empirical in MultICC and the display mark in
        // NUDIFForm.
        emit grid->cellClicked(0, 1);  // a mark made, then dropped or cancelled
        // With the marks gone, the OK that follows meets an empty selection; the Cancel cases keep
        // theirs.
        if (c.clear) dialog->findChild<QPushButton*>(QStringLiteral("Clear"))->click();
        dialog->findChild<QPushButton*>(QString::fromLatin1(c.leave))->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(shown(s), before);
        window.act("Next");
        const Shown next = shown(s);
        // Another item brings other names and points, so here just the type, the flags and the
        // number of curves must agree.
        EXPECT_EQ(next.ytype, before.ytype);
        EXPECT_EQ(next.flags, before.flags);
        EXPECT_EQ(next.curves.size(), before.curves.size());
        window.act("Previous");
        // Back on the first item the whole graph must match again, which also gives the next case
        // the same starting point.
        EXPECT_EQ(shown(s), before);
    }
}
