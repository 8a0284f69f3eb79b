// plotmill32's graph window offscreen: the first graph of the example's Scales
// file as the user sees it, the buttons shown at load by what the file holds,
// the buttons' table, and the controls named as the engine names them.
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <gtest/gtest.h>

#include "common/widgets/focusframe.h"
#include "tests/tools/graphs/standard/window/openwindow.h"
#include "tools/graphs/standard/engine/buttons.h"

using namespace kelvor::plotmill32;
using namespace kelvor::plotmill32::test;
using namespace kelvor::graphtest;

TEST_F(WindowTest, TheEssaysScalesFirstGraph) {
    GraphWindow& w = open(essays("essays-scales"), 1);
    EXPECT_EQ(w.windowTitle().toStdString(), "Category Probability Curves");
    EXPECT_EQ(drawn(w).title().toStdString(), "Model = ?,?,?,R5");
    EXPECT_EQ(title(w, Qt::Vertical), "Category Probability");
    EXPECT_EQ(title(w, Qt::Horizontal), "Measure relative to item difficulty");
    const std::pair<const char*, const char*> boxes[] = {{"textxl", "-5"}, {"textxh", " 5"}, {"textxdiv", " 10"},
                                                         {"textyl", " 0"}, {"textyh", " 1"}, {"textydiv", " 10"}};
    for (const auto& [box, shown] : boxes) EXPECT_EQ(text(w, box), shown) << box;
    EXPECT_EQ(w.slider("Sliderxl")->value(), 22);
    EXPECT_EQ(w.slider("Sliderxh")->value(), 78);
    EXPECT_EQ(w.slider("Sliderxl")->maximum(), 100);
    const Range x = range(w, Qt::Horizontal), y = range(w, Qt::Vertical);
    EXPECT_EQ(x.low, -5);
    EXPECT_EQ(x.high, 5);
    EXPECT_EQ(x.ticks, 11);
    EXPECT_EQ(y.low, 0);
    EXPECT_EQ(y.high, 1);
    EXPECT_EQ(legendnames(w),
              (std::vector<std::string>{"Category probability: 1", "Category probability: 2", "Category probability: 3",
                                        "Category probability: 4", "Category probability: 5"}));
    // One line per curve, every grid point on it.
    for (QAbstractSeries* series : drawn(w).series()) {
        auto* line = qobject_cast<QLineSeries*>(series);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->count(), 199);
    }
    EXPECT_EQ(w.label("Version")->text().toStdString(), "5.3.3");
    EXPECT_EQ(w.label("Label2")->text().toStdString(), "Click on line for description Double-click to erase line");
}

TEST_F(WindowTest, ButtonsShownAtLoadFollowTheFile) {
    struct Case {
        const char* file;
        bool empirical, randomness, multiple, test, testrandomness;
    };
    const Case cases[] = {
        {"essays-scales-nocurves", false, false, false, false, false},
        // Test randomness bins but no test points: its button goes with the other test graphs.
        {"essays-scales", true, true, false, false, false},
        {"onescale-curves", true, true, false, false, false},
        {"twoelements", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        const Lines lines = std::string(c.file) == "onescale-curves" ? onescalecurves()
                            : std::string(c.file) == "twoelements"   ? twoelements()
                                                                     : essays(c.file);
        GraphWindow& w = open(lines, 1);
        for (const char* b : {"Command1Emp", "Command1ProbEmp", "Command2Em", "Command2ExEm"})
            EXPECT_EQ(w.button(b)->isVisible(), c.empirical) << c.file << " " << b;
        EXPECT_EQ(w.button("Command7")->isVisible(), c.randomness) << c.file;
        EXPECT_EQ(w.button("MultICCButton")->isVisible(), c.multiple) << c.file;
        EXPECT_EQ(w.button("TCCButton")->isVisible(), c.test) << c.file;
        EXPECT_EQ(w.button("TIFButton")->isVisible(), c.test) << c.file;
        EXPECT_EQ(w.button("TRanButton")->isVisible(), c.testrandomness) << c.file;
        // A graph drawn keeps the test graphs' buttons as the file set them.
        w.button("Command2Ex")->click();
        EXPECT_EQ(w.button("TRanButton")->isVisible(), c.testrandomness) << c.file;
        EXPECT_EQ(w.button("TCCButton")->isVisible(), c.test) << c.file;
        // No DIF classes in any of them.
        EXPECT_FALSE(w.button("NonUniformDIF")->isVisible()) << c.file;
        EXPECT_FALSE(w.button("NonUniformDIF")->isEnabled()) << c.file;
    }
    GraphWindow& w = open(withdif(twoelements()), 1);
    EXPECT_TRUE(w.button("NonUniformDIF")->isVisible());
    EXPECT_TRUE(w.button("NonUniformDIF")->isEnabled());
}

TEST_F(WindowTest, HelpShowsOnlyWithTheHelpPages) {
    GraphWindow& w = open(onescale(), 1);
    EXPECT_TRUE(w.button("Help")->isVisible());
    EXPECT_FALSE(w.helpfolder().empty());
    // The pages by context: the window's, the message dialog's (and a
    // negative context's), the selection dialogs'.
    for (const auto& [context, page] : {std::pair{25, "25"}, {-5, "1"}, {1, "1"}, {392, "392"}, {411, "411"}}) {
        const std::string path = w.helppage(context);
        EXPECT_EQ(std::filesystem::path(path).filename().string(), std::string(page) + ".html") << context;
    }
    EXPECT_EQ(w.helppage(7), "");
    w.sethelpfolder(dir);
    EXPECT_FALSE(w.button("Help")->isVisible());
    EXPECT_FALSE(w.button("Help")->isEnabled());
    w.sethelpfolder("");
    EXPECT_FALSE(w.button("Help")->isVisible());
}

TEST_F(WindowTest, GraphTypeButtonsShowTheirCaptionsAndDrawTheirType) {
    // The engine's table of buttons, types and flags is its own test's; here
    // each window button carries its caption and a click draws its type.
    GraphWindow& w = open(withoptions(twoelements()), 1);
    ASSERT_EQ(graphbuttons().size(), 17u);
    for (const GraphButton& b : graphbuttons()) {
        QPushButton* button = w.button(b.control);
        ASSERT_NE(button, nullptr) << b.control;
        EXPECT_EQ(caption(w, b.control), b.caption);
        button->click();
        EXPECT_EQ(s->ytype, b.ytype) << b.control;
        EXPECT_EQ(w.windowTitle().toStdString(), s->yhold[static_cast<std::size_t>(b.ytype)].ycaption) << b.control;
    }
    // The three captions as the file of buttons has them, misspelling kept.
    EXPECT_EQ(caption(w, "Command1ProbEmp"), "Prob+Empircal Cat. Curves");
    EXPECT_EQ(caption(w, "Command1ProbOpt"), "Prob+Empircal Option Curves");
    EXPECT_EQ(caption(w, "Command1Opt"), "Empirical Option-Curves");
}

TEST_F(WindowTest, EveryControlIsNamedAndOnThePanel) {
    GraphWindow& w = open(onescale(), 1);
    for (const char* name : {"CopyDataToRStatistics", "Paste1", "CopyDataToClipBoard", "Next", "NonUniformDIF",
                             "Previous", "SelectionButton", "MultICCButton", "LegendButton", "XscaleButton",
                             "FlipButton", "JoinButton", "Background", "Help"})
        EXPECT_NE(w.button(name), nullptr) << name;
    for (const char* name :
         {"SliderY", "Slideryl", "Slideryh", "SliderDiv", "Sliderxl", "Sliderxh", "SliderEmp", "SmoothingSlider"})
        EXPECT_NE(w.slider(name), nullptr) << name;
    for (const char* name :
         {"UpDownY", "UpDownyl", "UpDownyh", "DivUpDown", "Updownxl", "UpDownxh", "UpDownEmp", "SmoothingUpDown"})
        EXPECT_NE(w.spinner(name), nullptr) << name;
    for (const char* name : {"textydiv", "textyl", "textyh", "textxdiv", "textxl", "textxh", "textemp", "textsmooth"})
        EXPECT_NE(w.textbox(name), nullptr) << name;
    for (const char* name : {"Label10", "Label14", "Label30", "Label31", "LabelDiv0", "LabelEmp", "SmoothLabel",
                             "Label1", "Label2", "Version"})
        EXPECT_NE(w.label(name), nullptr) << name;
    // Twips over 15: Sliderxh at 8280, 9240, 1695 x 495; the panel 833 x 712.
    EXPECT_EQ(w.slider("Sliderxh")->geometry(), QRect(552, 616, 113, 33));
    EXPECT_EQ(w.panel()->size(), QSize(833, 712));
    EXPECT_EQ(w.control("MSChart1")->geometry(), QRect(0, 0, 665, 617));
    EXPECT_EQ(w.label("Label30")->text().toStdString(), "Minimum y-value");
    EXPECT_EQ(w.spinner("UpDownY")->toolTip().toStdString(), "Fine-tune number of Y-Axis divisions");
    // Every event reaches the one dispatch point under the control's name.
    std::vector<std::pair<std::string, std::int32_t>> seen;
    for (const char* name : {"Paste1", "Sliderxl", "UpDownyh", "textxl"})
        w.sethandler(name, [&seen, name](std::int32_t value) { seen.emplace_back(name, value); });
    w.button("Paste1")->click();
    w.slider("Sliderxl")->setValue(40);
    w.spinner("UpDownyh")->up()->click();
    w.spinner("UpDownyh")->down()->click();
    emit w.textbox("textxl")->editingFinished();
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::int32_t>>{
                        {"Paste1", 0}, {"Sliderxl", 40}, {"UpDownyh", 1}, {"UpDownyh", -1}, {"textxl", 0}}));
    // Showing what the engine set is no user's move.
    seen.clear();
    w.mirror();
    EXPECT_TRUE(seen.empty());
}

TEST_F(WindowTest, AnEndAskedForInAHandlerClosesTheWindowOnceItReturns) {
    GraphWindow& w = open(onescale(), 1);
    bool ran = false;
    w.sethandler("Paste1", [&](std::int32_t) {
        ran = true;
        throw EndProgram{2};
    });
    w.button("Paste1")->click();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(w.isVisible());
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(WindowTest, ThePanelScrollsInASmallerWindowAndGrowsWithALargerOne) {
    GraphWindow& w = open(onescale(), 1);
    // 367 and 288 pixels more: the chart grows by both, the controls right of
    // it move right, those below it down.
    w.resize(1200, 1000);
    QApplication::processEvents();
    EXPECT_EQ(w.panel()->size(), QSize(1200, 1000));
    EXPECT_EQ(w.control("MSChart1")->geometry(), QRect(0, 0, 1032, 905));
    // Drawn again for its new size.
    EXPECT_EQ(drawn(w).size().toSize(), QSize(1032, 905));
    EXPECT_EQ(w.slider("Sliderxh")->geometry(), QRect(552, 904, 113, 33));
    EXPECT_EQ(w.button("Help")->pos(), QPoint(750 + 367, 652 + 288));
    EXPECT_EQ(w.button("CopyDataToRStatistics")->pos(), QPoint(749 + 367, 0));
    // The minimum y group moves down whole, its slider (10080, 8820 twips)
    // with its spin buttons (10200, 9360).
    EXPECT_EQ(w.slider("Slideryl")->pos(), QPoint(672 + 367, 588 + 288));
    EXPECT_EQ(w.spinner("UpDownyl")->pos(), QPoint(680 + 367, 624 + 288));
    EXPECT_FALSE(w.scrollarea()->verticalScrollBar()->isVisible());
    w.resize(500, 400);
    QApplication::processEvents();
    // Each new size starts from the panel's top-left corner.
    w.scrollarea()->verticalScrollBar()->setValue(50);
    ASSERT_EQ(w.scrollarea()->verticalScrollBar()->value(), 50);
    w.resize(510, 410);
    QApplication::processEvents();
    EXPECT_EQ(w.scrollarea()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(w.panel()->size(), QSize(833, 712));
    EXPECT_TRUE(w.scrollarea()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(w.scrollarea()->verticalScrollBar()->isVisible());
}

// Sliders side by side on the row under the chart leave the room between
// them that most of them leave, so none runs under its neighbour.
TEST_F(WindowTest, SlidersSideBySideNeverOverlap) {
    GraphWindow& w = open(onescale(), 1);
    const char* sliders[] = {"SliderY",  "Slideryl", "Slideryh",  "SliderDiv",
                             "Sliderxl", "Sliderxh", "SliderEmp", "SmoothingSlider"};
    const int gap = twipstopixels(kSliderGap);
    for (const char* left : sliders)
        for (const char* right : sliders) {
            const QRect a = w.slider(left)->geometry(), b = w.slider(right)->geometry();
            const bool samerow = a.top() <= b.bottom() && b.top() <= a.bottom();
            if (left == right || !samerow || b.left() <= a.left()) continue;
            EXPECT_LE(a.right() + 1 + gap, b.left()) << left << " runs under " << right;
        }
    // The minimum x-value slider (2040 twips) stops short of the divisions' (3600).
    EXPECT_EQ(w.slider("Sliderxl")->geometry(), QRect(136, 616, 97, 33));
}

// A window made shorter by hand than its panel scrolls up and down only: it
// grows by the vertical bar, so the right-hand captions stay whole.
TEST_F(WindowTest, AShorterWindowWidensByItsScrollBar) {
    GraphWindow& w = open(onescale(), 1);
    const int bar = w.scrollarea()->verticalScrollBar()->sizeHint().width();
    w.resize(833, 500);
    QApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(833 + bar, 500));
    EXPECT_TRUE(w.scrollarea()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(w.scrollarea()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(w.scrollarea()->viewport()->width(), 833);
    // Narrower than the panel already: left as the user made it.
    w.resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(700, 500));
}

// The first Tab in the window lands on a control the focus frame marks, and
// so does each Tab after it.
TEST_F(WindowTest, TabShowsWhereTheFocusIs) {
    kelvor::test::offscreenapp();
    kelvor::widgets::markfocusinallwindows();
    GraphWindow& w = open(onescale(), 1);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (int tab = 1; tab <= 3; ++tab) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &w, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr) << tab;
        const QWidget* frame = kelvor::widgets::focusframe(&w);
        ASSERT_NE(frame, nullptr) << tab << ": " << QApplication::focusWidget()->objectName().toStdString();
        EXPECT_EQ(frame->parentWidget(), QApplication::focusWidget()) << tab;
    }
}
