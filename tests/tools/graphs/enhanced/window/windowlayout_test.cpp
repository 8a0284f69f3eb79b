// The graph window's controls offscreen: the 144 controls and their
// accessors, the laid-out geometry, captions and colours, the window's
// opening and set-up, the anchors on resizing and the buttons' looks.
#include "tools/graphs/enhanced/window/windowlayout.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <gtest/gtest.h>
#include <memory>

#include "tests/analysis/app/offscreenapp.h"
#include "tests/tools/graphs/enhanced/engine/reading.h"
#include "tools/graphs/enhanced/chart/graphcanvas.h"
#include "tools/graphs/enhanced/engine/displaystate.h"
#include "tools/graphs/enhanced/engine/graphdata.h"
#include "tools/graphs/enhanced/engine/startup.h"
#include "tools/graphs/enhanced/window/controls.h"
#include "tools/graphs/enhanced/window/graphwindow.h"

using namespace kelvor::plotmill64;
using kelvor::test::offscreenapp;

namespace {

// A window on a hand-over file, opened for a graph-type code unless told not.
struct Window {
    // The state and data are declared before the window, so they are destroyed after it. The
    // window is built on both and reads the state later: tests set `s.subactive` from outside and
    // the open window obeys it.
    DisplayState s;
    GraphData g;
    std::unique_ptr<GraphWindow> w;
    // The steps depend on their order: Qt needs the application object before the first widget,
    // and the start flags and version text go into the state before the window is built on it.
    // Passing `open` as false lets a test read the controls as laid out, or change the state
    // before show() does the set-up.
    explicit Window(const kelvor::graphtest::Lines& lines, std::int64_t code = 1, bool open = true) {
        offscreenapp();
        g = std::move(kelvor::graphtest::readfile(lines).g);
        initialflags(code, s);
        s.appversion = "5.4.1-24";
        w = std::make_unique<GraphWindow>(s, g);
        if (open) w->show();
    }
    // Left, top, width, height on the controls' surface, which fills the
    // window from its laid-out size on.
    QRect at(const QWidget* c) const { return QRect(c->mapTo(w->surface(), QPoint(0, 0)), c->size()); }
    void resize(int width, int height) {
        w->resize(width, height);
        // Resize and layout events may still be queued when resize() returns; they are delivered
        // here so that geometry read afterwards is up to date.
        QApplication::processEvents();
    }
};

const kelvor::graphtest::Lines& facet() { return kelvor::graphtest::essays("essays-facet1"); }

}  // namespace

TEST(GraphWindowLayout, WindowSettingsAndTitleUntilTheFirstGraph) {
    Window t(facet(), 1, false);
    EXPECT_EQ(t.w->size(), QSize(830, 712));
    // Smaller, the window scrolls its controls, which keep their size.
    EXPECT_EQ(t.w->minimumSize(), QSize(200, 150));
    EXPECT_EQ(t.w->surface()->minimumSize(), QSize(830, 712));
    EXPECT_EQ(t.w->maximumSize(), QSize(32000, 32000));
    // Construction leaves this laid-out title in place; the graph's own title appears with show(),
    // as checked below.
    EXPECT_EQ(t.w->windowTitle(), "Chart1.title");
    EXPECT_FALSE(t.w->autoFillBackground());
    t.w->show();
    EXPECT_EQ(t.w->windowTitle(), "Probability Cat. Curves");
    // A nonzero `subactive` makes the buttons ignore the mouse, so opening must end with it back
    // at 0, or the new window would not respond.
    EXPECT_EQ(t.s.subactive, 0);
    EXPECT_FALSE(t.s.rendering);
}

TEST(GraphWindowLayout, TheStartButtonNamesTheFirstGraph) {
    struct Case {
        std::int64_t code;
        std::string caption;
    };
    // Codes 0 and 14 have no caption of their own: 0 gives the same one as 1, and 14 the same as
    // 13. Each case gets a fresh window and state, so no caption is carried over from the case
    // before.
    for (const Case& c :
         {Case{1, "Probability \nCat. Curves"}, Case{2, "Expected Score ICC"}, Case{13, "Non-Uniform DIF"},
          Case{0, "Probability \nCat. Curves"}, Case{14, "Non-Uniform DIF"}}) {
        Window t(facet(), c.code);
        EXPECT_EQ(t.s.Buttoncaption, c.caption) << c.code;
    }
}

TEST(GraphWindowLayout, OneHundredFortyFourControlsByNameAndIndex) {
    Window t(facet(), 1, false);
    GraphWindow& w = *t.w;
    // The expected total is 33 right-hand buttons with three parts each (99), 8 slider groups with
    // five parts each (40), and 4 single controls: 99 + 40 + 4 = 143. The search goes through all
    // descendants, so parts nested in frames are counted too.
    int named = 0;
    for (const char* set : {"RightRect$", "RightCanvas$", "RightLabel$", "SliderRect$", "SliderButtons$",
                            "SliderPointer$", "SliderLabel$", "SliderText$"})
        for (QWidget* c : w.findChildren<QWidget*>())
            if (c->objectName().startsWith(set)) ++named;
    for (const char* single : {"VersionLabel", "Canvas1", "List1", "CanvasBottomArrow"})
        named += int(w.findChildren<QWidget*>(single).size());
    // The colour picker is not made: nothing shows it.
    EXPECT_EQ(named, 143);

    // Numbering starts at 1, and the accessors answer a number outside their range with null
    // rather than a neighbouring control: 0 and 34 for the 33 buttons, 0 and 9 for the 8 groups.
    EXPECT_EQ(w.RightRect(0), nullptr);
    EXPECT_EQ(w.RightRect(34), nullptr);
    EXPECT_EQ(w.SliderText(9), nullptr);
    EXPECT_EQ(w.SliderRect(0), nullptr);
    for (int n = 1; n <= 33; ++n) {
        // This one is an assertion that ends the test, because the lines after it dereference the
        // pointer.
        ASSERT_NE(w.RightRect(n), nullptr);
        EXPECT_EQ(w.RightRect(n)->index(), n);
        EXPECT_EQ(w.RightCanvas(n)->index(), n);
        EXPECT_EQ(w.RightRect(n)->objectName(), QString("RightRect$%1").arg(n));
        EXPECT_EQ(w.RightCanvas(n)->parentWidget(), w.RightRect(n));
        EXPECT_EQ(w.RightLabel(n)->parentWidget(), w.RightRect(n));
        EXPECT_EQ(w.RightLabel(n)->objectName(), QString("RightLabel$%1").arg(n));
        EXPECT_EQ(w.RightCanvas(n)->focusPolicy(), Qt::StrongFocus);
    }
    for (int g = 1; g <= 8; ++g) {
        EXPECT_EQ(w.SliderButtons(g)->index(), g);
        EXPECT_EQ(w.SliderRect(g)->index(), g);
        // Group 6 is the exception: its step buttons sit directly on the surface, while those of
        // the other groups sit in their slider's frame. Code that moves or hides a frame therefore
        // does not carry the buttons of group 6 along.
        EXPECT_EQ(w.SliderButtons(g)->parentWidget(), g == 6 ? w.surface() : w.SliderRect(g));
        EXPECT_EQ(w.SliderText(g)->objectName(), QString("SliderText$%1").arg(g));
        EXPECT_EQ(w.SliderButtons(g)->segment(0)->text(), QString::fromUtf8("\u25C0"));
        EXPECT_EQ(w.SliderButtons(g)->segment(1)->text(), QString::fromUtf8("\u25B6"));
        EXPECT_FALSE(w.SliderButtons(g)->segment(0)->isCheckable());
    }
    EXPECT_EQ(w.itemList()->parentWidget(), w.canvas());
    EXPECT_EQ(w.canvas()->focusPolicy(), Qt::NoFocus);
}

TEST(GraphWindowLayout, ButtonsStandOnTheirGridWithTheirFills) {
    Window t(facet(), 1, false);
    // Frame left and top by button, as laid out.
    const int frames[34][2] = {{0, 0},     {670, 105}, {670, 140}, {670, 175}, {670, 210}, {670, 245}, {670, 280},
                               {670, 315}, {670, 350}, {670, 385}, {670, 420}, {670, 455}, {670, 525}, {670, 560},
                               {749, 0},   {749, 35},  {749, 70},  {749, 105}, {749, 140}, {749, 175}, {749, 210},
                               {749, 245}, {749, 280}, {749, 315}, {749, 350}, {749, 385}, {749, 420}, {749, 455},
                               {749, 525}, {749, 560}, {749, 595}, {749, 630}, {670, 490}, {749, 490}};
    // Row 0 of the table is a filler, so a button's number is also its row.
    for (int n = 1; n <= 33; ++n) {
        const QRect frame = t.at(t.w->RightRect(n));
        // The frame of button 27 is 2 pixels wider than the others, though its canvas keeps the
        // common width of 76.
        EXPECT_EQ(frame, QRect(frames[n][0], frames[n][1], n == 27 ? 78 : 76, 34)) << n;
        // Button 13 and buttons 28 to 33 have their canvas 5 pixels below the frame's top. The
        // frame of button 13 starts at 560 and its canvas at 565.
        const bool lower = n == 13 || n >= 28;
        EXPECT_EQ(t.at(t.w->RightCanvas(n)), QRect(frames[n][0], frames[n][1] + (lower ? 5 : 0), 76, 34)) << n;
    }
    // The captions as laid out, 9 pixels clear of the frame's sides, where
    // the focus draws its 5-pixel ring with rounded corners.
    EXPECT_EQ(t.at(t.w->RightLabel(3)), QRect(679, 179, 58, 28));
    EXPECT_EQ(t.at(t.w->RightLabel(1)), QRect(679, 115, 58, 24));
    EXPECT_EQ(t.at(t.w->RightLabel(14)), QRect(758, 4, 58, 28));
    EXPECT_EQ(t.at(t.w->RightLabel(30)), QRect(758, 604, 58, 24));

    // The six lists together name each of the 33 buttons once, so a new button needs an entry here
    // as well. What saved() holds is not what a button at rest shows: its border is 5 wide in
    // 0x0000A0, whereas look() at rest gives a black one 1 wide.
    struct Fill {
        std::uint32_t rgb;
        std::vector<int> buttons;
    };
    for (const Fill& f :
         {Fill{0x80FF80, {1, 2, 18}}, Fill{0xFFFF80, {3, 4, 5, 6, 7, 8, 9, 19, 20, 21, 22, 23, 24, 25, 31}},
          Fill{0xFF8080, {10, 11, 26, 27}}, Fill{0x80FFFF, {12, 13, 14, 28, 29, 30, 32, 33}}, Fill{0xFF80FF, {15, 16}},
          Fill{0xFF8000, {17}}})
        for (int n : f.buttons) {
            EXPECT_EQ(t.w->RightRect(n)->saved().fill, f.rgb) << n;
            EXPECT_EQ(t.w->RightRect(n)->saved().border, 0x0000A0u) << n;
            EXPECT_EQ(t.w->RightRect(n)->saved().borderwidth, 5) << n;
        }
}

TEST(GraphWindowLayout, SliderGroupsCanvasAndFurniture) {
    Window t(facet());
    // All rectangles are on the surface, not relative to the group's frame. The slider reaches 5
    // pixels past its frame on both sides: in group 1 the frame covers 10 to 100 and the slider 5
    // to 105. The step buttons have no common offset, being 26 from the frame's left in group 1,
    // 20 in groups 4 and 6, and 13 in groups 7 and 8.
    struct Group {
        int g;
        QRect frame, slider, steps, title, text;
        std::string titletext;
    };
    for (const Group& c : {
             Group{1,
                   {10, 620, 90, 48},
                   {5, 620, 100, 30},
                   {36, 650, 50, 16},
                   {0, 669, 110, 20},
                   {13, 690, 84, 20},
                   "y-axis divisions"},
             Group{4,
                   {340, 620, 90, 48},
                   {335, 620, 100, 30},
                   {360, 650, 50, 16},
                   {330, 669, 110, 20},
                   {343, 690, 84, 20},
                   "Empirical bin width"},
             Group{6,
                   {560, 620, 90, 48},
                   {555, 620, 100, 30},
                   {580, 650, 50, 16},
                   {550, 669, 110, 20},
                   {563, 690, 84, 20},
                   "Maximum x-value"},
             Group{7,
                   {670, 599, 76, 48},
                   {665, 599, 86, 30},
                   {683, 629, 50, 16},
                   {673, 648, 70, 32},
                   {673, 681, 70, 20},
                   " Minimum  y-value"},
             Group{8,
                   {670, 0, 76, 48},
                   {665, 0, 86, 30},
                   {683, 30, 50, 16},
                   {673, 49, 70, 32},
                   {673, 82, 70, 20},
                   " Maximum y-value"},
         }) {
        EXPECT_EQ(t.at(t.w->SliderRect(c.g)), c.frame) << c.g;
        EXPECT_EQ(t.at(t.w->SliderPointer(c.g)), c.slider) << c.g;
        EXPECT_EQ(t.at(t.w->SliderButtons(c.g)), c.steps) << c.g;
        EXPECT_EQ(t.at(t.w->SliderLabel(c.g)), c.title) << c.g;
        EXPECT_EQ(t.at(t.w->SliderText(c.g)), c.text) << c.g;
        EXPECT_EQ(t.w->SliderLabel(c.g)->text().toStdString(), c.titletext);
    }
    for (int g = 1; g <= 8; ++g) {
        // Slider positions run from 0 to 100 in each group, whatever the quantity the group sets,
        // so a position has to be converted to and from the group's own value.
        const QSlider* slider = t.w->SliderPointer(g);
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 100);
        // No field shows its placeholder word after the opening.
        EXPECT_FALSE(t.w->SliderText(g)->text().startsWith("text")) << g;
    }
    EXPECT_EQ(t.at(t.w->canvas()), QRect(10, 8, 650, 600));
    EXPECT_EQ(t.at(t.w->VersionLabel()), QRect(749, 690, 47, 20));
    EXPECT_EQ(t.w->VersionLabel()->text(), "5.4.1-24");
    // The arrow fills the bottom right corner exactly: 808 + 22 = 830 and 690 + 22 = 712, the
    // laid-out size of the surface.
    EXPECT_EQ(t.at(t.w->CanvasBottomArrow()), QRect(808, 690, 22, 22));
    EXPECT_FALSE(t.w->CanvasBottomArrow()->pixmap().isNull());
    EXPECT_TRUE(t.w->itemList()->isHidden());
    // Offscreen, the window may never become active, and then no widget has the focus. That is
    // accepted; focus on some other control is not.
    EXPECT_TRUE(t.w->RightCanvas(1)->hasFocus() || QApplication::focusWidget() == nullptr);
}

TEST(GraphWindowLayout, ControlsKeepTheirEdgesAsTheWindowGrows) {
    Window t(facet());
    // With 100 pixels more width, the right-hand columns move by 100 (749 becomes 849), the left
    // slider group stays at 10, and the canvas takes up the gain, growing from 650 to 750.
    t.resize(930, 712);
    EXPECT_EQ(t.at(t.w->RightRect(14)).topLeft(), QPoint(849, 0));
    EXPECT_EQ(t.at(t.w->RightCanvas(13)).topLeft(), QPoint(770, 565));
    EXPECT_EQ(t.at(t.w->SliderRect(8)).topLeft(), QPoint(770, 0));
    EXPECT_EQ(t.at(t.w->SliderText(7)).topLeft(), QPoint(773, 681));
    EXPECT_EQ(t.at(t.w->SliderRect(1)).topLeft(), QPoint(10, 620));
    EXPECT_EQ(t.at(t.w->canvas()), QRect(10, 8, 750, 600));
    EXPECT_EQ(t.at(t.w->CanvasBottomArrow()).topLeft(), QPoint(908, 690));
    // Now the width goes back and the height grows by 100. The bottom row moves down (620 becomes
    // 720) and the canvas grows to 700 high. Button 14 returning to exactly 749 shows that the
    // earlier resize left no drift.
    t.resize(830, 812);
    EXPECT_EQ(t.at(t.w->SliderRect(1)).topLeft(), QPoint(10, 720));
    EXPECT_EQ(t.at(t.w->SliderButtons(6)).topLeft(), QPoint(580, 750));
    EXPECT_EQ(t.at(t.w->RightRect(14)).topLeft(), QPoint(749, 0));
    EXPECT_EQ(t.at(t.w->VersionLabel()).topLeft(), QPoint(749, 790));
    EXPECT_EQ(t.at(t.w->canvas()), QRect(10, 8, 650, 700));
}

TEST(GraphWindowLayout, CaptionsAsLaidOut) {
    Window t(facet(), 1, false);
    struct Caption {
        int n;
        const char* text;
    };
    // The captions are read before opening because set-up may replace them: button 31 says "Help"
    // here but "Help not found" once a window without a help page is shown.
    for (const Caption& c :
         {Caption{1, "Next Curve"}, Caption{3, "Probability \nCat. Curves"}, Caption{7, "Expected +\nEmpirical ICC"},
          Caption{12, "Display\nLegend"}, Caption{17, "Non-Uniform DIF"}, Caption{28, "Absolute\nx-axis"},
          Caption{29, "Points, Lines, None, Both"}, Caption{31, "Help"}, Caption{32, "Resize\nMargins"},
          Caption{33, "Customize\nCurves"}})
        EXPECT_EQ(t.w->caption(RightButton(c.n)), c.text) << c.n;
    EXPECT_EQ(t.w->caption(RightButton{0}), "");  // no button of that number
}

TEST(GraphWindowLayout, SetUpShowsTheButtonsTheDataAllow) {
    // The essays file has no DIF and no options; its help page is not there.
    Window t(facet());
    EXPECT_TRUE(t.w->RightRect(17)->isHidden());
    EXPECT_TRUE(t.w->RightRect(21)->isHidden());
    EXPECT_TRUE(t.w->RightLabel(5)->isHidden());
    EXPECT_FALSE(t.w->RightRect(31)->isEnabled());
    EXPECT_FALSE(t.w->RightCanvas(31)->isEnabled());
    EXPECT_EQ(t.w->caption(RightButton::help), "Help not found");
    // The frame starts at 630 and the caption was laid out 9 below it; set-up raises it by 6 along
    // with the longer text, giving 633.
    EXPECT_EQ(t.at(t.w->RightLabel(31)).top(), 630 + 9 - 6);

    Window helped(facet(), 1, false);
    // The path has to be in the state before show(), since the help button is enabled or disabled
    // during the set-up on opening.
    helped.s.helppagepath = "/usr/share/doc/kelvor/graphs.html";
    helped.w->show();
    EXPECT_TRUE(helped.w->RightRect(31)->isEnabled());
    EXPECT_EQ(helped.w->caption(RightButton::help), "Help");
}

TEST(GraphWindowLayout, PressedButtonsDarkenTheirFill) {
    struct Dark {
        std::uint32_t in, out;
    };
    // Each channel falls to about four fifths: 0xFF (255) to 0xCC (204), 0x80 (128) to 0x66 (102),
    // and black stays black. The first case pins the rounding: 0x3C is 60, and the result is 0x2F,
    // 47 rather than 48, so simply multiplying each channel by 0.8 would not pass.
    for (const Dark& d :
         {Dark{0x3C5FD7, 0x2F4BAC}, Dark{0x80FF80, 0x66CC66}, Dark{0xFFFF80, 0xCCCC66}, Dark{0xFF8080, 0xCC6666},
          Dark{0x80FFFF, 0x66CCCC}, Dark{0xFF80FF, 0xCC66CC}, Dark{0xFF8000, 0xCC6600}, Dark{0xFFFFFF, 0xCCCCCC},
          Dark{0x0000A0, 0x000080}, Dark{0x000000, 0x000000}})
        EXPECT_EQ(darkvariant(d.in), d.out) << std::hex << d.in;
}

TEST(GraphWindowLayout, OneButtonAtMostShowsTheHoverLook) {
    Window t(facet());
    // A button at rest has a black border, so any other border colour counts as hovered.
    // Collecting all such buttons lets one comparison show both that the expected button is lit
    // and that no other is.
    auto hovered = [&] {
        std::vector<int> on;
        for (int n = 1; n <= 33; ++n)
            if (t.w->RightRect(n)->look().border != 0x000000) on.push_back(n);
        return on;
    };
    t.w->domouseenter(5, false);
    EXPECT_EQ(hovered(), std::vector<int>{5});
    const ButtonFrame::Look look = t.w->RightRect(5)->look();
    EXPECT_EQ(look, (ButtonFrame::Look{0xFFFF80, 0x0000A0, 5, 24}));
    // No exit from button 5 is sent first: entering 9 must itself put 5 back to rest, since an
    // exit may not arrive before the next enter.
    t.w->domouseenter(9, false);
    EXPECT_EQ(hovered(), std::vector<int>{9});
    t.w->domouseexit(9);
    EXPECT_TRUE(hovered().empty());
    EXPECT_EQ(t.w->RightRect(9)->look(), (ButtonFrame::Look{0xFFFF80, 0x000000, 1, 16}));

    // A press flashes and comes back to the fill it had.
    t.w->domousedown(9);
    // By the time the call returns the flash is over. A fill left at the darkened 0xCCCC66 would
    // fail here.
    EXPECT_EQ(t.w->RightRect(9)->look().fill, 0xFFFF80u);
    // While a handler is at work the mouse changes no look.
    t.s.subactive = 1;
    // Unlike the direct calls above, this goes through the frame's own event handling, where
    // `subactive` is consulted. The same event is sent twice, so only the flag can explain the
    // different outcome.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(t.w->RightRect(4), &enter);
    EXPECT_TRUE(hovered().empty());
    t.s.subactive = 0;
    QApplication::sendEvent(t.w->RightRect(4), &enter);
    EXPECT_EQ(hovered(), std::vector<int>{4});
}

TEST(GraphWindowLayout, APressOrAKeyActsOnTheButtonsOwnIndex) {
    Window t(facet());
    // sendEvent() delivers the press at once, so its effect can be checked on the next line
    // without running the event loop.
    auto press = [&](int n) {
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(t.w->RightRect(n), &down);
    };
    press(12);
    // The caption names what the next press will do, so it reads "Hide" while the legend is
    // visible. Press and key toggle the same state.
    EXPECT_EQ(t.w->caption(RightButton::legend), "Hide\nLegend");
    EXPECT_TRUE(t.w->canvas()->chart()->legend()->isVisible());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    // The key goes to the canvas, the part of the button that takes the keyboard focus, while the
    // mouse press goes to the frame; both must reach button 12.
    QApplication::sendEvent(t.w->RightCanvas(12), &key);
    EXPECT_EQ(t.w->caption(RightButton::legend), "Display\nLegend");
    // While another handler is at work a press does nothing.
    t.s.subactive = 1;
    press(12);
    // Had the press been acted on, the caption would have changed to "Hide\nLegend".
    EXPECT_EQ(t.w->caption(RightButton::legend), "Display\nLegend");
    t.s.subactive = 0;
    // With the flag cleared presses work again, and button 6 changes the window's title and the
    // graph type in the state together.
    press(6);
    EXPECT_EQ(t.w->windowTitle(), "Expected Score ICC");
    EXPECT_EQ(t.s.ytype, 2);
}
