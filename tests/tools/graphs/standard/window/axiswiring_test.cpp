// The graph window forwards its axis controls to the engine's procedures and
// mirrors the record afterwards: slider moves, clicks on the division
// sliders (keyboard moves there apply nothing), spinner arrows, and Enter or
// focus loss in a box, with Enter moving on to the next box. Offscreen.
#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>
#include <gtest/gtest.h>
#include <memory>

#include "common/numbertext.h"
#include "tests/analysis/app/offscreenapp.h"
#include "tests/tools/graphs/standard/engine/recordinghost.h"
#include "tools/graphs/standard/chart/chartwidget.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/window/graphwindow.h"

using namespace kelvor::plotmill32;
using kelvor::plotmill32::test::RecordingHost;

namespace {

// The one-scale file with empirical curves, started on graph type 2 with the
// empirical ICC, in a window that has the focus.
struct Shown {
    GraphState s;
    std::unique_ptr<GraphWindow> window;
    Shown() {
        kelvor::test::offscreenapp();
        RecordingHost host;
        test::startwith(kelvor::graphtest::onescalecurves(), host, s, 2);
        window = std::make_unique<GraphWindow>(s);
        window->act("Command2ExEm");
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QSlider* slider(const char* name) const { return window->slider(name); }
    QLineEdit* box(const char* name) const { return window->textbox(name); }
    XTemplate& x() { return s.xhold[static_cast<std::size_t>(s.xtype)]; }
    YTemplate& y() { return s.yhold[static_cast<std::size_t>(s.ytype)]; }
    // Types `text` into the box (replacing what it holds), then Enter.
    void enter(const char* name, const char* text) {
        QLineEdit* edit = box(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

}  // namespace

TEST(AxisWiring, SliderMovesRunTheSettersAndTheWindowMirrorsTheRecord) {
    Shown w;
    ASSERT_EQ(w.s.ytype, 2);
    const int maximum = w.slider("Sliderxh")->value();
    w.slider("Sliderxl")->setValue(maximum + 5);  // onto the maximum: one below it
    EXPECT_EQ(w.slider("Sliderxl")->value(), maximum - 1);
    EXPECT_EQ(w.s.controls.xlow.slider.Value, maximum - 1);
    EXPECT_EQ(w.box("textxl")->text().toStdString(), w.s.controls.xlow.text);
    EXPECT_EQ(w.box("textxl")->text().toStdString(), kelvor::numbertext(w.x().xlowshown));
    EXPECT_EQ(w.s.chart.y.crossing, w.x().xlowshown);
    EXPECT_FALSE(w.s.busyvaluechanged);
}

TEST(AxisWiring, DivisionSlidersActOnAClickNeverOnAKeyboardMove) {
    Shown w;
    QSlider* division = w.slider("SliderDiv");
    const float before = w.x().xdivisions;
    division->setFocus();
    QTest::keyClick(division, Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(division->value(), static_cast<int>(before) + 1);
    EXPECT_EQ(w.x().xdivisions, before);
    // On the groove (the ticks take the lower part), right of the handle:
    // one page step up.
    const QPoint groove(division->width() * 9 / 10, division->height() * 3 / 8);
    QTest::mousePress(division, Qt::LeftButton, {}, groove);
    QTest::mouseRelease(division, Qt::LeftButton, {}, groove);
    QApplication::processEvents();
    EXPECT_EQ(division->value(), static_cast<int>(before) + 1 + 5);
    EXPECT_EQ(w.x().xdivisions, static_cast<float>(division->value()));
    EXPECT_EQ(w.s.chart.x.majordivisions, division->value());
}

TEST(AxisWiring, SpinnerArrowsStepAndMoveTheSlider) {
    Shown w;
    w.y().yhighshown = 0.95f * w.y().yhighvalue;
    w.window->spinner("UpDownyh")->up()->click();
    EXPECT_EQ(w.y().yhighshown, w.y().yhighvalue);
    EXPECT_EQ(w.slider("Slideryh")->value(), 100);
    EXPECT_EQ(w.box("textyh")->text().toStdString(), kelvor::numbertext(w.y().yhighvalue));
    const std::int32_t divisions = w.y().ydivisions;
    const int position = w.slider("SliderY")->value();
    w.window->spinner("UpDownY")->down()->click();
    EXPECT_EQ(w.y().ydivisions, divisions - 1);
    EXPECT_EQ(w.slider("SliderY")->value(), position);
    const float width = w.s.binwidth;
    w.window->spinner("UpDownEmp")->down()->click();
    EXPECT_GT(w.s.binwidth, width);
    EXPECT_EQ(w.box("textemp")->text().toStdString(), w.s.controls.textemp);
}

TEST(AxisWiring, EnterAppliesTheBoxAndMovesOnToTheNextBox) {
    Shown w;
    w.enter("textydiv", "4.5");
    EXPECT_EQ(w.y().ydivisions, 4);
    EXPECT_EQ(w.box("textydiv")->text(), " 4");
    EXPECT_EQ(w.slider("SliderY")->value(), 4);
    EXPECT_TRUE(w.box("textxl")->hasFocus());

    // Focus loss applies a box as well.
    w.box("textxl")->selectAll();
    QTest::keyClicks(w.box("textxl"), "-1");
    w.box("textyh")->setFocus();
    EXPECT_EQ(w.x().xlowshown, -1);
    EXPECT_EQ(w.s.chart.x.minimum, -1);
    EXPECT_EQ(w.box("textxl")->text(), "-1");

    w.enter("textsmooth", "3");
    EXPECT_EQ(w.s.RHO, 3);
    EXPECT_EQ(w.slider("SmoothingSlider")->value(), 3);
    EXPECT_TRUE(w.box("textxh")->hasFocus());
    w.enter("textyh", "1");  // the last box: on to the first
    EXPECT_TRUE(w.box("textydiv")->hasFocus());
    QTest::keyClick(w.box("textydiv"), Qt::Key_Tab);  // Tab keeps the same order
    EXPECT_TRUE(w.box("textxl")->hasFocus());
}

TEST(AxisWiring, AnArrowFirstAppliesWhatWasTypedIntoTheFocusedBox) {
    Shown w;
    QLineEdit* low = w.box("textxl");
    low->setFocus();
    low->selectAll();
    QTest::keyClicks(low, "-1");
    w.window->spinner("Updownxl")->up()->click();
    EXPECT_EQ(w.x().xlowshown, static_cast<float>(-1 + 0.1));
    EXPECT_EQ(low->text().toStdString(), kelvor::numbertext(w.x().xlowshown));
}

TEST(AxisWiring, AHiddenScaleDrawsNoLabelsAndKeepsItsTitle) {
    Shown w;
    w.enter("textydiv", "abc");
    EXPECT_EQ(w.box("textydiv")->text(), "abc");
    const QList<QAbstractAxis*> axes = w.window->chartWidget()->chart()->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    EXPECT_EQ(axes[0]->labelsColor().alpha(), 0);
    EXPECT_FALSE(axes[0]->titleText().isEmpty());
    w.enter("textydiv", "5");
    EXPECT_EQ(w.window->chartWidget()->chart()->axes(Qt::Vertical)[0]->labelsColor().alpha(), 255);
}

// A typing mistake in a box: one plain message naming the box and what it
// takes (on standard error here, where nobody can answer a box), the box
// shows its value again and the chart keeps its axes.
TEST(AxisWiring, ATypingMistakeIsNamedAndTheBoxShowsItsValueAgain) {
    ::setenv("KELVOR_UNATTENDED", "1", 1);
    Shown w;
    const struct {
        const char* box;
        const char* typed;
        const char* message;
    } cases[] = {
        {"textxl", "1E999", "Minimum x-value: \"1E999\" is not a number from -3.4E+38 to 3.4E+38; the value stays "},
        {"textyh", "nan", "Maximum y-value: \"nan\" is not a number from -3.4E+38 to 3.4E+38; the value stays "},
        {"textxdiv", "99999", "x-axis divisions: \"99999\" is not a whole number from 0 to 32767; the value stays "},
        {"textydiv", "-1", "y-axis divisions: \"-1\" is not a whole number from 0 to 32767; the value stays "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const QString before = w.box(c.box)->text();
        const float xlow = w.s.chart.x.minimum, yhigh = w.s.chart.y.maximum;
        const std::int32_t xdivisions = w.s.chart.x.majordivisions, ydivisions = w.s.chart.y.majordivisions;
        testing::internal::CaptureStderr();
        w.enter(c.box, c.typed);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.message + before.trimmed().toStdString() + "\n");
        EXPECT_EQ(err.find("failed"), std::string::npos);
        EXPECT_EQ(w.box(c.box)->text(), before);
        EXPECT_EQ(w.s.chart.x.minimum, xlow);
        EXPECT_EQ(w.s.chart.y.maximum, yhigh);
        EXPECT_EQ(w.s.chart.x.majordivisions, xdivisions);
        EXPECT_EQ(w.s.chart.y.majordivisions, ydivisions);
    }
    ::unsetenv("KELVOR_UNATTENDED");
}
