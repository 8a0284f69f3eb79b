// The graph window answering the user, offscreen: the right-hand buttons by
// mouse and key, the item list, the colour dialog, the slider groups, and the
// margin, customize and message windows.
#include <QButtonGroup>
#include <QColorDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "common/platform/process.h"
#include "common/widgets/titlewidth.h"
#include "tests/analysis/app/offscreenapp.h"
#include "tests/support/scratch.h"
#include "tests/tools/graphs/enhanced/engine/reading.h"
#include "tools/graphs/chart/fittext.h"
#include "tools/graphs/enhanced/chart/graphcanvas.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/engine/windowsetup.h"
#include "tools/graphs/enhanced/window/controls.h"
#include "tools/graphs/enhanced/window/customizedialog.h"
#include "tools/graphs/enhanced/window/graphwindow.h"
#include "tools/graphs/enhanced/window/margindialog.h"
#include "tools/graphs/enhanced/window/messageform.h"

using namespace kelvor::plotmill64;
using kelvor::graphtest::Lines;

namespace {

std::uint32_t rgbof(const QColor& c) { return std::uint32_t(c.rgb()) & 0xFFFFFF; }

// The window on a hand-over file, opened as start-up opens it.
struct OpenWindow {
    QApplication& app = kelvor::test::offscreenapp();
    DisplayState s;
    GraphData g;
    std::unique_ptr<GraphWindow> w;

    kelvor::platform::StartedProcesses processes;

    explicit OpenWindow(const Lines& lines, std::int64_t code = 1, bool open = true, const std::string& helpfile = "") {
        g = kelvor::graphtest::readfile(lines).g;
        initialflags(code, s);
        s.busypointerprocess = true;  // as start-up leaves it
        s.helppagepath = helpfile;
        w = std::make_unique<GraphWindow>(s, g, nullptr, &processes);
        if (open) w->show();
    }
    void click(int button) { QTest::mousePress(w->RightRect(button), Qt::LeftButton); }
    std::string caption(RightButton button) const { return w->caption(button); }
    void type(int group, const QString& text) {
        QLineEdit* field = w->SliderText(group);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    std::string text(int group) const { return w->SliderText(group)->text().toStdString(); }
    // Windows closed with their close box are gone once deferred deletes run.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

const Lines& essays() { return kelvor::graphtest::essays("essays-facet1"); }

}  // namespace

TEST(WindowButtons, MouseAndKeysOnTheButtons) {
    OpenWindow o(essays());
    EXPECT_EQ(o.s.subactive, 0);
    // Point style from the start, then a new graph type resets it.
    const std::pair<const char*, std::int64_t> cycle[] = {{"Lines, (None, Both, Points)", 2},
                                                          {"None, (Both, Points, Lines)", 1},
                                                          {"Both, (Points, Lines, None)", -1},
                                                          {"Points, (Lines, None, Both)", 0}};
    for (const auto& [caption, emplines] : cycle) {
        o.click(29);
        EXPECT_EQ(o.caption(RightButton::pointstyle), caption);
        EXPECT_EQ(o.s.emplines, emplines);
    }
    o.click(29);
    o.click(6);
    EXPECT_EQ(o.caption(RightButton::pointstyle), "Points, (Lines, None, Both)");
    EXPECT_EQ(o.s.emplines, 0);

    o.click(7);
    EXPECT_EQ(o.s.ytype, 2);
    EXPECT_EQ(o.w->windowTitle().toStdString(), "Expected + Empirical ICC");

    // Any key on a focused button presses it once and leaves its resting look.
    QTest::keyClick(o.w->RightCanvas(12), Qt::Key_A);
    EXPECT_EQ(o.caption(RightButton::legend), "Hide\nLegend");
    EXPECT_EQ(o.w->RightRect(12)->look().border, 0x000000u);
    QTest::keyClick(o.w->RightCanvas(28), Qt::Key_Return);
    EXPECT_EQ(o.caption(RightButton::xaxis), "Relative\nx-axis");
    EXPECT_EQ(o.s.xabsolutebutton, 1);

    // Next on the last item shows the first.
    o.s.currentitem = o.g.descriptions.bound();
    o.click(1);
    EXPECT_EQ(o.s.currentitem, 1);
    o.click(2);
    EXPECT_EQ(o.s.currentitem, o.g.descriptions.bound());

    // While another handler is at work nothing happens.
    o.s.subactive = 1;
    o.click(13);
    QTest::keyClick(o.w->RightCanvas(12), Qt::Key_A);
    EXPECT_EQ(o.s.flipped, 0);
    EXPECT_EQ(o.caption(RightButton::legend), "Hide\nLegend");
    o.s.subactive = 0;
    EXPECT_EQ(o.s.busypointerprocess || o.s.busypressed || o.s.busyvaluechanged || o.s.busytextprocess || o.s.rendering,
              false);
}

// Closing the window while a button or a typed box has the focus: the focus
// leaves the controls as the window is destroyed, when none of its handlers
// may run any more (the sanitizer build reports a handler that does).
TEST(WindowButtons, ClosingWithTheFocusOnAControl) {
    for (const bool closebox : {false, true})
        for (int focused : {1, 12, 0}) {
            SCOPED_TRACE(closebox ? "closed, then destroyed" : "destroyed while shown");
            OpenWindow o(essays());
            o.w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(o.w.get()));
            QWidget* control = focused > 0 ? static_cast<QWidget*>(o.w->RightCanvas(focused)) : o.w->SliderText(1);
            control->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), control) << focused;
            if (focused == 0) QTest::keyClicks(control, "2");
            if (closebox) o.w->close();
            o.w.reset();
            EXPECT_EQ(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(o.s.subactive, 0);
        }
}

TEST(WindowButtons, ItemList) {
    OpenWindow o(essays());
    QTableWidget* list = o.w->itemList();
    EXPECT_FALSE(list->isVisible());
    ASSERT_EQ(o.w->canvas()->size(), QSize(650, 600));
    o.click(18);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(QRect(list->mapTo(o.w.get(), QPoint(0, 0)), list->size()), QRect(81, 75, 487, 450));
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(),
              "Click on Item to Select it. Click here to exit without selection");
    ASSERT_EQ(list->rowCount(), o.g.descriptions.bound());
    ASSERT_GE(list->rowCount(), 3);
    EXPECT_EQ(list->item(2, 0)->text().toStdString(), o.g.descriptions[3]);
    EXPECT_EQ(rgbof(list->palette().color(QPalette::Base)), 0x080808u);

    // Focus moving through the cells colours them.
    list->setCurrentCell(0, 0);
    EXPECT_EQ(rgbof(list->item(0, 0)->background().color()), 0x300000u);
    list->setCurrentCell(1, 0);
    EXPECT_EQ(rgbof(list->item(0, 0)->background().color()), 0x000000u);
    EXPECT_EQ(rgbof(list->item(1, 0)->background().color()), 0x300000u);

    // Row 2 is item 3; the list hides.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2, 0)).center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(o.s.currentitem, 3);
    EXPECT_EQ(rgbof(list->item(2, 0)->background().color()), 0x404040u);

    // The heading closes it with nothing changed.
    o.click(18);
    EXPECT_EQ(list->rowCount(), o.g.descriptions.bound());
    QHeaderView* heading = list->horizontalHeader();
    QTest::mousePress(heading->viewport(), Qt::LeftButton, {}, QPoint(20, heading->height() / 2));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(o.s.currentitem, 3);
}

TEST(WindowButtons, PlotColour) {
    OpenWindow o(essays());
    QString title;
    kelvor::test::whenModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        static_cast<QColorDialog*>(dialog)->reject();
    });
    o.click(30);
    EXPECT_EQ(title, "Select a color please");
    EXPECT_EQ(o.s.plotareacolour, 0xFFFFFFu);
    kelvor::test::whenModal([&](QWidget* dialog) {
        auto* picker = static_cast<QColorDialog*>(dialog);
        picker->setCurrentColor(QColor(0x80, 0x80, 0x80));
        picker->accept();
    });
    o.click(30);
    EXPECT_EQ(o.s.plotareacolour, 0x808080u);
    EXPECT_EQ(o.s.subactive, 0);
}

TEST(WindowSliders, TypedSteppedAndMoved) {
    OpenWindow o(essays(), 1, false);
    // Before the first curve computation nothing applies.
    o.type(1, "7");
    QTest::keyClick(o.w->SliderText(1), Qt::Key_Return);
    EXPECT_EQ(o.s.sliderreal[1].slidervalue, 0);
    o.w->show();
    ASSERT_NE(o.s.sliderreal[1].slidervalue, 8);
    EXPECT_FALSE(o.s.busypointerprocess);
    EXPECT_EQ(o.w->SliderPointer(1)->pageStep(), 1);

    // Return and Enter apply; typing alone does not.
    const double divisions = o.s.sliderreal[1].slidervalue;
    o.type(1, "7.5");
    EXPECT_EQ(o.s.sliderreal[1].slidervalue, divisions);
    QTest::keyClick(o.w->SliderText(1), Qt::Key_Return);
    EXPECT_EQ(o.text(1), "8");
    EXPECT_EQ(o.s.sliderreal[1].slidervalue, 8);
    o.type(3, "2.5");
    QTest::keyClick(o.w->SliderText(3), Qt::Key_Enter);
    EXPECT_EQ(o.text(3), "3");
    // Leaving the field applies it.
    o.type(1, "7.49");
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(o.w->SliderText(1), &leave);
    EXPECT_EQ(o.text(1), "7");

    // Less than 0.01 away: nothing applies and the typed text stays.
    const double low = o.s.sliderreal[2].slidervalue;
    o.type(2, QString::number(low - 0.005, 'f', 3));
    QTest::keyClick(o.w->SliderText(2), Qt::Key_Return);
    EXPECT_EQ(o.s.sliderreal[2].slidervalue, low);
    EXPECT_EQ(o.text(2), QString::number(low - 0.005, 'f', 3).toStdString());

    // The step segments: smoothing up three times, bin width held at 0.1.
    for (const char* shown : {"0.1", "0.2", "0.3"}) {
        o.w->SliderButtons(5)->segment(1)->click();
        EXPECT_EQ(o.text(5), shown);
    }
    EXPECT_NEAR(o.s.RHO, 0.3, 1e-12);
    o.type(4, "0.1");
    QTest::keyClick(o.w->SliderText(4), Qt::Key_Return);
    o.w->SliderButtons(4)->segment(0)->click();
    EXPECT_EQ(o.text(4), "0.1");

    // The slider moved by the user: group 5 runs 0..10.
    o.w->SliderPointer(5)->setValue(50);
    EXPECT_EQ(o.s.RHO, 5);
    EXPECT_EQ(o.text(5), "5");

    // A rebuild puts the groups' values in without reading them back from the
    // slider's 1% grid.
    o.type(2, "-3.17");
    QTest::keyClick(o.w->SliderText(2), Qt::Key_Return);
    o.click(6);
    EXPECT_EQ(o.s.sliderreal[2].slidervalue, -3.17);
    EXPECT_EQ(o.text(2), "-3.17");
    EXPECT_FALSE(o.s.busypointerprocess || o.s.busyvaluechanged || o.s.busytextprocess || o.s.busypressed);
}

TEST(WindowSliders, TypedUnderTheUsersLocale) {
    const char* before = std::getenv("LC_ALL");
    const std::string kept = before != nullptr ? before : "";
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    OpenWindow o(essays());
    before != nullptr ? ::setenv("LC_ALL", kept.c_str(), 1) : ::unsetenv("LC_ALL");
    ASSERT_EQ(o.w->engine().separators.decimal, ',') << "de_DE.UTF-8 is not installed (scripts/setup.sh)";
    o.type(5, "2,5");
    QTest::keyClick(o.w->SliderText(5), Qt::Key_Return);
    EXPECT_EQ(o.s.RHO, 2.5);
    EXPECT_EQ(o.text(5), "2.5");
    o.type(1, "2.5");
    QTest::keyClick(o.w->SliderText(1), Qt::Key_Return);
    EXPECT_EQ(o.s.sliderreal[1].slidervalue, 25);
}

TEST(WindowDialogs, MarginDialog) {
    OpenWindow o(essays());
    EXPECT_EQ(o.w->marginDialog(), nullptr);
    o.click(32);
    MarginDialog* d = o.w->marginDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), "Adjust left margin and legend height");
    // As laid out, or wider for its whole title, its controls in the middle.
    EXPECT_EQ(d->height(), 410);
    EXPECT_EQ(d->width(), std::max(268, kelvor::widgets::titlewidth(*d)));
    EXPECT_EQ(d->OKButton()->x() - 85, (d->width() - 268) / 2);
    EXPECT_EQ(d->leftmarginlabel()->text(), "Left Margin");
    EXPECT_EQ(d->legendheightlabel()->text(), "Legend Height");
    EXPECT_EQ(d->leftchoice()->checkedButton()->text(), "55");
    EXPECT_EQ(d->bottomchoice()->checkedButton()->text(), "40");
    ASSERT_EQ(d->leftchoice()->buttons().size(), 15);
    EXPECT_EQ(d->leftchoice()->button(0)->text(), "30");
    EXPECT_EQ(d->bottomchoice()->button(14)->text(), "280");

    d->leftchoice()->button(14)->setChecked(true);
    d->bottomchoice()->button(14)->setChecked(true);
    QTest::mousePress(d->OKButton(), Qt::LeftButton);
    QTest::mouseRelease(d->OKButton(), Qt::LeftButton);
    EXPECT_EQ(o.s.leftmargin, 100);
    EXPECT_EQ(o.s.bottommargin, 280);
    EXPECT_EQ(o.s.leftmarginselect, 14);
    EXPECT_EQ(o.s.bottommarginselect, 14);
    EXPECT_FALSE(d->isVisible());

    // Back again: the same dialog on the stored choice; a choice not yet
    // accepted gives way to the stored one when the dialog is shown again.
    o.click(32);
    EXPECT_EQ(o.w->marginDialog(), d);
    EXPECT_EQ(d->leftchoice()->checkedId(), 14);
    d->leftchoice()->button(0)->setChecked(true);
    d->hide();
    o.click(32);
    EXPECT_EQ(d->leftchoice()->checkedId(), 14);

    // The close box stores nothing.
    d->bottomchoice()->button(0)->setChecked(true);
    d->close();
    OpenWindow::settle();
    EXPECT_EQ(o.w->marginDialog(), nullptr);
    EXPECT_EQ(o.s.bottommargin, 280);
    o.click(32);
    EXPECT_EQ(o.w->marginDialog()->bottomchoice()->checkedId(), 14);
}

TEST(WindowDialogs, CustomizeDialog) {
    OpenWindow o(kelvor::graphtest::onescale());
    o.w->engine().chart.mbsline[2].mbsdisplay = false;
    o.click(33);
    CustomizeDialog* d = o.w->customizeDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Customize the Graph");
    QTableWidget* grid = d->gridView();
    ASSERT_EQ(grid->columnCount(), 5);
    const char* headings[] = {"Layer", "Display?", "Color", "Label"};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), headings[c]);
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(2, 0)->text(), "3");
    EXPECT_EQ(grid->item(1, 1)->text(), "No");
    QTableWidget* colours = d->ColorListBox();
    ASSERT_EQ(colours->rowCount(), 13);
    EXPECT_EQ(colours->horizontalHeaderItem(0)->text(), "Number");
    EXPECT_EQ(colours->horizontalHeaderItem(1)->text(), "Color");
    EXPECT_EQ(rgbof(colours->item(2, 1)->background().color()), 0x6A0DADu);

    // Colour cells read as whole numbers, previewed in their colour.
    struct Edit {
        const char* typed;
        const char* shown;
        std::uint32_t preview;
    };
    for (const Edit& e : {Edit{"abc", "0", 0x000000}, Edit{"99", "99", 0x000000}, Edit{"20", "20", 0x000000},
                          Edit{"3.9", "3", 0x6A0DAD}}) {
        grid->item(0, 2)->setText(e.typed);
        EXPECT_EQ(grid->item(0, 2)->text(), e.shown);
        EXPECT_EQ(rgbof(grid->item(0, 2)->foreground().color()), e.preview) << e.typed;
        EXPECT_EQ(rgbof(grid->item(0, 4)->background().color()), e.preview) << e.typed;
    }
    grid->item(1, 2)->setText("abc");
    grid->item(0, 1)->setText("YES");
    grid->item(1, 1)->setText("y");
    grid->item(2, 1)->setText(" Yes");
    grid->item(2, 3)->setText("");
    // Asked for again, the dialog shows as it stands, edits and all.
    o.click(33);
    EXPECT_EQ(o.w->customizeDialog(), d);
    EXPECT_EQ(grid->item(1, 1)->text(), "y");
    // The close box writes nothing.
    d->close();
    OpenWindow::settle();
    EXPECT_EQ(o.w->customizeDialog(), nullptr);
    EXPECT_EQ(o.w->engine().chart.mbsline[1].mbscolorcode, 1);

    o.click(33);
    d = o.w->customizeDialog();
    grid = d->gridView();
    grid->item(0, 2)->setText("3.9");
    grid->item(1, 2)->setText("abc");
    grid->item(1, 1)->setText("y");
    grid->item(2, 1)->setText(" Yes");
    grid->item(2, 3)->setText("");
    QTest::mousePress(d->OKButton(), Qt::LeftButton);
    OpenWindow::settle();
    EXPECT_EQ(o.w->customizeDialog(), nullptr);
    const auto& layers = o.w->engine().chart.mbsline;
    EXPECT_EQ(layers[1].mbscolorcode, 3);
    EXPECT_TRUE(layers[1].mbsdisplay);
    EXPECT_EQ(layers[2].mbscolorcode, 2);  // "abc": the colour stays
    EXPECT_TRUE(layers[2].mbsdisplay);
    EXPECT_FALSE(layers[3].mbsdisplay);
    EXPECT_EQ(layers[3].mbscurvenames, "");

    // The next rebuild restores every layer.
    o.click(3);
    EXPECT_TRUE(o.w->engine().chart.mbsline[3].mbsdisplay);
    EXPECT_EQ(o.w->engine().chart.mbsline[1].mbscolorcode, 1);
}

TEST(WindowDialogs, MessageWindow) {
    OpenWindow o(essays());
    o.w->shownotice("Data on clipboard");
    MessageForm* m = o.w->MsgForm();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->windowTitle(), "Graphing ... ");
    EXPECT_EQ(m->LabelBox()->text(), "Data on clipboard");
    EXPECT_TRUE(m->CanvasTest(1)->isVisibleTo(m));
    EXPECT_FALSE(m->CanvasTest(2)->isVisibleTo(m));
    EXPECT_TRUE(m->CanvasTest(3)->isVisibleTo(m));
    // No help page: Help is there but cannot be pressed.
    EXPECT_FALSE(m->CanvasTest(3)->isEnabled());
    EXPECT_FALSE(m->hidetimer()->isActive());
    QTest::mouseClick(m->CanvasTest(3), Qt::LeftButton);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(o.processes.size(), 0u);

    QTest::mousePress(m->CanvasTest(1), Qt::LeftButton);
    QTest::mouseRelease(m->CanvasTest(1), Qt::LeftButton);
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(m->DialogResult, 1);

    struct Case {
        std::int64_t buttons;
        bool ok, cancel;
    };
    for (const Case& c : {Case{0, true, true}, Case{3, true, true}, Case{2, false, true}, Case{4, false, false}}) {
        EXPECT_EQ(o.w->msgboxfunction("T", c.buttons, "Title", 25), 0);
        EXPECT_EQ(o.w->MsgForm(), m);  // the same window, filled again
        EXPECT_EQ(m->CanvasTest(1)->isVisibleTo(m), c.ok) << c.buttons;
        EXPECT_EQ(m->CanvasTest(2)->isVisibleTo(m), c.cancel) << c.buttons;
    }
    m->messagebuttonpressed(2);
    EXPECT_EQ(m->DialogResult, 0);
    o.w->msgboxfunction("T", 1, "Title", 0);
    EXPECT_FALSE(m->CanvasTest(3)->isVisibleTo(m));
    EXPECT_EQ(m->windowTitle(), "Title ");
}

TEST(WindowDialogs, NoticeOpensOverTheGraphAndAnswersEnterAndEscape) {
    OpenWindow o(essays());
    o.w->move(300, 200);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        o.w->shownotice("Data on clipboard");
        MessageForm* m = o.w->MsgForm();
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->isVisible());
        // The graph window's own, so it stays in front of it, and centred on it.
        EXPECT_EQ(m->parentWidget(), o.w.get());
        // A dialog of the graph's window: the window manager keeps it above
        // the graph while it shows, however often the chart is clicked.
        EXPECT_EQ(m->windowHandle()->type(), Qt::Dialog);
        EXPECT_EQ(m->windowHandle()->transientParent(), o.w->windowHandle());
        const QPoint off = m->frameGeometry().center() - o.w->frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m));
        m->DialogResult = 5;
        QTest::keyClick(m, key);
        EXPECT_FALSE(m->isVisible()) << key;
        EXPECT_EQ(m->DialogResult, 1) << key;  // a notice has only OK
    }
    o.w->msgboxfunction("T", 0, "Title", 25);  // OK and Cancel
    QTest::keyClick(o.w->MsgForm(), Qt::Key_Escape);
    EXPECT_EQ(o.w->MsgForm()->DialogResult, 0);
}

TEST(WindowSliders, BadTypedValuesAndNoDivisions) {
    OpenWindow o(essays());
    for (int group = 1; group <= 8; ++group) {
        for (const char* typed : {"nan", "inf", "1e999", "text", "", "-1e999"}) {
            o.type(group, typed);
            QTest::keyClick(o.w->SliderText(group), Qt::Key_Return);
            EXPECT_TRUE(std::isfinite(o.s.sliderreal[std::size_t(group)].slidervalue)) << group << " " << typed;
        }
    }
    // No divisions on either axis: drawn all the same.
    for (int group : {1, 3}) {
        o.type(group, "0");
        QTest::keyClick(o.w->SliderText(group), Qt::Key_Return);
        EXPECT_EQ(o.text(group), "0");
    }
    o.click(12);
    EXPECT_FALSE(o.s.rendering);
}

TEST(WindowDialogs, HelpThroughTheHelpLauncher) {
    // A stand-in for the desktop's opener records the page it was given.
    const std::string dir = kelvor::test::scratchfolder();
    const std::string record = dir + "/opened.txt";
    kelvor::test::writefile(dir + "/xdg-open", "#!/bin/sh\necho \"$@\" >> " + record + "\n");
    std::filesystem::permissions(dir + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir + ":" + path).c_str(), 1);
    // Someone at a display (the window itself stays offscreen).
    const char* unattended = std::getenv("KELVOR_UNATTENDED");
    const std::string keptunattended = unattended != nullptr ? unattended : "";
    ::unsetenv("KELVOR_UNATTENDED");
    const char* display = std::getenv("DISPLAY");
    const std::string keptdisplay = display != nullptr ? display : "";
    ::setenv("DISPLAY", ":nowhere", 1);

    OpenWindow o(essays(), 1, true, "/opt/kelvor/docs/help/Graph_Window.html");
    EXPECT_TRUE(o.w->RightRect(31)->isEnabled());
    o.click(31);
    o.w->shownotice("T");
    QTest::mousePress(o.w->MsgForm()->CanvasTest(3), Qt::LeftButton);
    QTest::mouseRelease(o.w->MsgForm()->CanvasTest(3), Qt::LeftButton);
    EXPECT_TRUE(o.w->MsgForm()->isVisible());  // Help leaves the message
    EXPECT_EQ(o.w->MsgForm()->DialogResult, 0);
    EXPECT_EQ(o.processes.size(), 2u);
    std::vector<std::string> opened;
    for (int wait = 0; wait < 100 && opened.size() < 2; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (std::filesystem::exists(record)) opened = kelvor::test::readlines(record);
    }

    ::setenv("PATH", path.c_str(), 1);
    if (unattended != nullptr) ::setenv("KELVOR_UNATTENDED", keptunattended.c_str(), 1);
    display != nullptr ? ::setenv("DISPLAY", keptdisplay.c_str(), 1) : ::unsetenv("DISPLAY");
    o.processes.closeAll();
    std::filesystem::remove_all(dir);
    ASSERT_EQ(opened.size(), 2u);
    for (const std::string& page : opened) EXPECT_EQ(page, "file:///opt/kelvor/docs/help/Graph_Window.html");
}

TEST(WindowButtons, EmpiricalGraphsOnlyWithEmpiricalBins) {
    // "Empirical Cat. Curves" (20) and "Empirical ICC" (23) have nothing to
    // draw from a file without bins.
    const std::pair<Lines, bool> files[] = {{kelvor::graphtest::onescale(), false},
                                            {kelvor::graphtest::onescalecurves(), true}};
    for (const auto& [lines, shown] : files) {
        OpenWindow o(lines);
        setupstartingchart(o.w->engine());
        for (int button : {20, 23}) EXPECT_EQ(o.w->RightRect(button)->isVisible(), shown) << button;
    }
}
