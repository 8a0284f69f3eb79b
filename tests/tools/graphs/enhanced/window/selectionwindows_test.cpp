// The "Multiple ICCs" and "Non-Uniform DIF" windows offscreen, opened by the
// graph window's buttons 10 and 17: their grids, clicks, keys and drawn
// buttons, and what OK, Cancel and the close box leave behind.
#include "tools/graphs/enhanced/window/selectionwindows.h"

#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

#include "tests/analysis/app/offscreenapp.h"
#include "tests/tools/graphs/enhanced/engine/reading.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/selectiongrid.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/window/controls.h"
#include "tools/graphs/enhanced/window/customizedialog.h"
#include "tools/graphs/enhanced/window/graphwindow.h"

using namespace kelvor::plotmill64;
using kelvor::graphtest::Lines;

namespace {

std::uint32_t rgbof(const QColor& c) { return std::uint32_t(c.rgb()) & 0xFFFFFF; }

struct Graphs {
    QApplication& app = kelvor::test::offscreenapp();
    DisplayState s;
    GraphData g;
    std::unique_ptr<GraphWindow> w;

    explicit Graphs(const Lines& lines, std::int64_t code = 1) {
        g = kelvor::graphtest::readfile(lines).g;
        initialflags(code, s);
        s.busypointerprocess = true;
        w = std::make_unique<GraphWindow>(s, g);
        w->show();
    }
    void press(int button) { QTest::mousePress(w->RightRect(button), Qt::LeftButton); }
    MultipleItemsWindow* multicc() const {
        return dynamic_cast<MultipleItemsWindow*>(w->findChild<QWidget*>("multicc", Qt::FindDirectChildrenOnly));
    }
    DifWindow* nudif() const {
        return dynamic_cast<DifWindow*>(w->findChild<QWidget*>("NUDIFForm", Qt::FindDirectChildrenOnly));
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// A drawn button pressed and released with the mouse.
void click(DrawnButtonCanvas* button) {
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
}

void clickcell(QTableWidget* grid, int row, int column) {
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

std::string text(QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text().toStdString() : std::string();
}

std::uint32_t background(QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr && item->background().style() != Qt::NoBrush ? rgbof(item->background().color())
                                                                        : 0xFFFFFFFF;
}

// The cell editor open on the grid, if any.
QLineEdit* editorof(QTableWidget* grid) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return grid->findChild<QLineEdit*>();
}

// A key pressed on `target`, with the text the platform gives it.
void key(QWidget* target, Qt::Key k) {
    static const std::map<Qt::Key, QString> texts = {{Qt::Key_Tab, "\t"},
                                                     {Qt::Key_Return, "\r"},
                                                     {Qt::Key_Backspace, "\b"},
                                                     {Qt::Key_Escape, "\x1b"},
                                                     {Qt::Key_Delete, "\x7f"}};
    const auto found = texts.find(k);
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, found != texts.end() ? found->second : QString());
    QApplication::sendEvent(target, &press);
}

std::pair<int, int> current(QTableWidget* grid) { return {grid->currentRow(), grid->currentColumn()}; }

}  // namespace

TEST(MultipleIccsWindow, OpenedByButtonTenMarkedAndDrawn) {
    Graphs o(kelvor::graphtest::essays("essays-facet1"));
    const int layers = int(o.w->engine().chart.layerend);
    o.press(10);
    MultipleItemsWindow* m = o.multicc();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->windowTitle(), "Multiple ICCs");
    EXPECT_EQ(m->size(), QSize(915, 374));
    EXPECT_EQ(m->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(o.s.ytype, 1);  // nothing changes before OK
    EXPECT_EQ(o.w->engine().chart.layerend, layers);

    QTableWidget* grid = m->gridView();
    EXPECT_EQ(grid->geometry(), QRect(13, 10, 893, 302));
    ASSERT_EQ(grid->rowCount(), 8);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Model ICC/IRF");
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "<= Click on blank cell to select");
    EXPECT_EQ(grid->columnWidth(0), 100);
    // A heading press never sorts: row 5 is still item 6.
    QHeaderView* head = grid->horizontalHeader();
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, QPoint(head->sectionPosition(3) + 20, 5));
    EXPECT_EQ(text(grid, 5, 3), "6. Farid");
    EXPECT_FALSE(head->isSortIndicatorShown());

    const char* captions[] = {"OK", "Cancel", "Help", "Clear", "All Model", "All Empir.", "All IIFs", "Absolute x"};
    // At their laid-out places, or pushed along by a wider one before them.
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(m->CanvasTest(i)->caption(), captions[i - 1]);
        EXPECT_EQ(m->CanvasTest(i)->y(), 324);
        EXPECT_GE(m->CanvasTest(i)->x(), 20 + 85 * (i - 1));
        if (i > 1) {
            EXPECT_GE(m->CanvasTest(i)->x(), m->CanvasTest(i - 1)->geometry().right() + 1 + 9) << i;
        }
    }
    EXPECT_EQ(m->CanvasTest(1)->pos(), QPoint(20, 324));

    clickcell(grid, 1, 0);
    EXPECT_EQ(text(grid, 1, 0), "x");
    EXPECT_EQ(background(grid, 1, 0), 0x00FF00u);
    clickcell(grid, 1, 0);
    EXPECT_EQ(text(grid, 1, 0), "");
    EXPECT_EQ(background(grid, 1, 0), 0xFFFFFFu);
    clickcell(grid, 2, 3);  // the label column stays
    EXPECT_EQ(text(grid, 2, 3), "3. Chloe");

    click(m->CanvasTest(5));  // All Model
    EXPECT_EQ(text(grid, 7, 0), "x");
    EXPECT_EQ(background(grid, 7, 0), 0x00FF00u);
    clickcell(grid, 0, 2);
    click(m->CanvasTest(8));
    EXPECT_EQ(o.s.xabsolutebutton, 1);
    EXPECT_EQ(m->CanvasTest(8)->caption(), "Relative x");
    click(m->CanvasTest(8));
    EXPECT_EQ(o.s.xabsolutebutton, 0);

    click(m->CanvasTest(1));  // OK
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(o.s.ytype, 12);
    EXPECT_EQ(o.w->engine().chart.layerend, 9);
    EXPECT_EQ(o.w->windowTitle(), "Multiple Item ICCs");

    // Shown again: the same window with its marks.
    o.press(10);
    EXPECT_EQ(o.multicc(), m);
    EXPECT_EQ(text(m->gridView(), 0, 2), "x");
    click(m->CanvasTest(2));  // Cancel
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(o.s.ytype, 12);

    // The close box takes the marks.
    o.press(10);
    o.multicc()->close();
    Graphs::settle();
    EXPECT_EQ(o.multicc(), nullptr);
    EXPECT_EQ(o.s.multicc.ListCount(), 0);
    o.press(10);
    ASSERT_NE(o.multicc(), nullptr);
    EXPECT_EQ(text(o.multicc()->gridView(), 0, 2), "");
    EXPECT_EQ(text(o.multicc()->gridView(), 0, 0), "");
    // OK without a mark keeps the chart on screen.
    click(o.multicc()->CanvasTest(1));
    EXPECT_EQ(o.w->engine().chart.layerend, 9);
}

TEST(MultipleIccsWindow, ResizedTheGridFollowsAndTheButtonsStayLowerLeft) {
    Graphs o(kelvor::graphtest::essays("essays-facet1"));
    o.press(10);
    MultipleItemsWindow* m = o.multicc();
    const int left = m->CanvasTest(8)->x();
    m->resize(1015, 474);
    EXPECT_EQ(m->gridView()->geometry(), QRect(13, 10, 993, 402));
    EXPECT_EQ(m->CanvasTest(8)->pos(), QPoint(left, 424));
    click(m->CanvasTest(2));
}

TEST(SelectionGrids, SharedKeys) {
    Graphs o(kelvor::graphtest::essays("essays-facet1"));
    o.press(10);
    QTableWidget* grid = o.multicc()->gridView();
    grid->setFocus();
    // From (row, column), key -> the current cell after it.
    const struct {
        int row, column;
        Qt::Key key;
        int torow, tocolumn;
    } moves[] = {
        {2, 3, Qt::Key_Right, 2, 3},  {2, 3, Qt::Key_Tab, 2, 3},  {2, 1, Qt::Key_Tab, 2, 2},
        {2, 1, Qt::Key_Left, 2, 1},   {2, 2, Qt::Key_Left, 2, 1}, {0, 2, Qt::Key_PageUp, 1, 2},
        {5, 2, Qt::Key_PageUp, 1, 2}, {5, 0, Qt::Key_Down, 5, 0}, {2, 1, Qt::Key_PageDown, 7, 1},
        {0, 0, Qt::Key_End, 7, 3},    {7, 1, Qt::Key_Down, 7, 1}, {0, 1, Qt::Key_Up, 0, 1},
    };
    for (const auto& m : moves) {
        grid->setCurrentCell(m.row, m.column);
        key(grid, m.key);
        EXPECT_EQ(current(grid), std::make_pair(m.torow, m.tocolumn)) << m.row << "," << m.column << " key " << m.key;
    }
    // The grid losing the focus (its window hidden by OK) is no editor's
    // focus: nothing is committed.
    static std::vector<std::string> warnings;
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { warnings.push_back(m.toStdString()); });
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(grid, &out);
    qInstallMessageHandler(before);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    click(o.multicc()->CanvasTest(2));

    // In an editor (a DIF label): printable characters are taken, the
    // others swallowed; up from the first label row ends the edit there.
    Graphs d(kelvor::graphtest::onescaledif());
    d.press(17);
    QTableWidget* labels = d.nudif()->gridView();
    clickcell(labels, 3, 2);
    QLineEdit* editor = editorof(labels);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    editor->setFocus();
    editor->end(false);
    QTest::keyClicks(editor, "a");
    for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Delete, Qt::Key_Home}) key(editor, k);
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("é"));
    QApplication::sendEvent(editor, &accented);
    EXPECT_EQ(editor->text(), "Aa");
    key(editor, Qt::Key_Down);  // the edit goes on one row down
    EXPECT_EQ(text(labels, 3, 2), "Aa");
    EXPECT_EQ(d.s.nudif.Cell(3, kDifLabel), "Aa");
    EXPECT_EQ(current(labels), std::make_pair(4, 2));
    for (int up = 0; up < 3; ++up) key(editorof(labels), Qt::Key_Up);
    EXPECT_EQ(current(labels), std::make_pair(1, 2));
    key(editorof(labels), Qt::Key_Up);  // into the heading row: no editor
    EXPECT_EQ(current(labels), std::make_pair(0, 2));
    EXPECT_EQ(editorof(labels), nullptr);
    click(d.nudif()->CanvasTest(2));
}

TEST(DifWindowOnScreen, RowsColoursAndOk) {
    Graphs o(kelvor::graphtest::onescaledif());
    ASSERT_TRUE(o.w->RightLabel(17)->isVisible());
    o.press(17);
    DifWindow* d = o.nudif();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Non-Uniform DIF");
    // As laid out, or wider for its row of buttons.
    EXPECT_EQ(d->height(), 350);
    EXPECT_EQ(d->width(), std::max(591, d->CanvasTest(6)->geometry().right() + 1 + 30));
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    QTableWidget* grid = d->gridView();
    EXPECT_FALSE(grid->horizontalHeader()->isVisible());
    ASSERT_EQ(grid->rowCount(), 7);
    EXPECT_EQ(text(grid, 0, 2), "Label: you can type in text to display");
    EXPECT_EQ(text(grid, 6, 0), "Uniform: B");
    for (int r = 0; r < 7; ++r) EXPECT_EQ(background(grid, r, 0), 0xFFFF00u) << r;
    EXPECT_EQ(background(grid, 0, 1), 0x00FF00u);
    EXPECT_EQ(background(grid, 0, 2), 0xFFFF00u);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(d->CanvasTest(i)->y(), 304);
        EXPECT_GE(d->CanvasTest(i)->x(), 30 + 90 * (i - 1));
    }
    EXPECT_EQ(d->CanvasTest(1)->x(), 30);
    EXPECT_EQ(d->CanvasTest(5)->caption(), "Select All");

    clickcell(grid, 4, 1);
    EXPECT_EQ(text(grid, 4, 1), "x");
    // Repainted (resized, uncovered) the mark stays green.
    d->resize(700, 400);
    grid->repaint();
    EXPECT_EQ(background(grid, 4, 1), 0x00FF00u);
    EXPECT_EQ(d->CanvasTest(1)->pos(), QPoint(30, 354));
    clickcell(grid, 0, 1);  // the heading row never changes
    EXPECT_EQ(text(grid, 0, 1), "x=display");

    click(d->CanvasTest(5));  // Select All
    click(d->CanvasTest(1));  // OK
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(o.s.ytype, 13);
    EXPECT_EQ(o.w->engine().chart.layerend, 6);
    EXPECT_EQ(o.w->engine().chart.mbstitle, "Agreement  (DIF=Gender)");
    EXPECT_EQ(o.w->windowTitle(), "Non-Uniform DIF");
    // Next draws the same selection; hidden and shown again the marks stay.
    o.press(17);
    EXPECT_EQ(o.nudif(), d);
    EXPECT_EQ(text(d->gridView(), 6, 1), "x");
    d->close();
    Graphs::settle();
    o.press(17);
    EXPECT_EQ(text(o.nudif()->gridView(), 6, 1), "");
    click(o.nudif()->CanvasTest(2));
}

TEST(DifWindowOnScreen, CodeThirteenWithoutClasses) {
    ::setenv("KELVOR_UNATTENDED", "1", 1);
    testing::internal::CaptureStderr();
    Graphs o(kelvor::graphtest::onescalecurves(), 13);
    o.w->resize(900, 750);
    QCoreApplication::processEvents();
    const std::string shown = testing::internal::GetCapturedStderr();
    ::unsetenv("KELVOR_UNATTENDED");
    // Exactly once, whatever else the platform says on the way.
    const std::string message = "Less than two active DIF groups. Graph not displayed.\n";
    const std::size_t first = shown.find(message);
    ASSERT_NE(first, std::string::npos) << shown;
    EXPECT_EQ(shown.find(message, first + 1), std::string::npos) << shown;
    EXPECT_TRUE(o.w->isVisible());
    EXPECT_FALSE(o.w->RightLabel(17)->isVisible());
    o.press(6);
    EXPECT_EQ(o.s.ytype, 2);
    EXPECT_GT(o.w->engine().chart.layerend, 0);
}

TEST(SelectionGrids, TheCustomizeGridTakesTheSharedKeys) {
    Graphs o(kelvor::graphtest::essays("essays-facet1"));
    o.press(33);
    QTableWidget* grid = o.w->customizeDialog()->findChild<QTableWidget*>("itGrid1");
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    grid->setCurrentCell(0, 4);
    key(grid, Qt::Key_Right);  // the last column: used up
    EXPECT_EQ(current(grid), std::make_pair(0, 4));
    grid->setCurrentCell(0, 1);
    key(grid, Qt::Key_Left);  // never into column 0
    EXPECT_EQ(current(grid), std::make_pair(0, 1));
    // In a label's editor only printable ASCII enters; Down commits it and
    // takes the edit to the next row.
    clickcell(grid, 0, 3);
    QLineEdit* editor = editorof(grid);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "L");
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("é"));
    QApplication::sendEvent(editor, &accented);
    QTest::keyClicks(editor, " w");
    EXPECT_EQ(editor->text(), "L w");
    key(editor, Qt::Key_Down);
    EXPECT_EQ(grid->item(0, 3)->text(), "L w");
    EXPECT_EQ(current(grid), std::make_pair(1, 3));
    EXPECT_NE(editorof(grid), nullptr);
    o.w->customizeDialog()->close();
}

TEST(SelectionGrids, CopyCutAndPasteOnTheCurrentCell) {
    Graphs d(kelvor::graphtest::onescaledif());
    d.press(17);
    QTableWidget* grid = d.nudif()->gridView();
    grid->setFocus();
    auto command = [grid](QKeySequence::StandardKey which) {
        const QKeySequence sequence(which);
        QKeyEvent press(QEvent::KeyPress, sequence[0].key(), sequence[0].keyboardModifiers());
        QApplication::sendEvent(grid, &press);
    };
    // A class name copied into a label: the label takes it, the model too.
    grid->setCurrentCell(3, 0);
    command(QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), text(grid, 3, 0));
    grid->setCurrentCell(3, 2);
    command(QKeySequence::Paste);
    EXPECT_EQ(text(grid, 3, 2), text(grid, 3, 0));
    EXPECT_EQ(d.s.nudif.Cell(3, kDifLabel), text(grid, 3, 0));
    // A mark is a click, never a paste; a cut empties only a label.
    grid->setCurrentCell(3, 1);
    command(QKeySequence::Paste);
    EXPECT_EQ(text(grid, 3, 1), "");
    grid->setCurrentCell(3, 2);
    command(QKeySequence::Cut);
    EXPECT_EQ(text(grid, 3, 2), "");
    EXPECT_EQ(d.s.nudif.Cell(3, kDifLabel), "");
    click(d.nudif()->CanvasTest(2));
}
