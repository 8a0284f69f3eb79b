// The built-in graph window's data on the essays example run in process:
// the scales, the labels completed by their raw values, the empirical bins
// and the x range as the window's engine receives them.
#include "analysis/app/window/builtingraph.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "analysis/app/window/builtingraphwindow.h"
#include "analysis/output/empiricalpass.h"
#include "analysis/output/graphdata.h"
#include "analysis/output/graphhandoff.h"
#include "analysis/run/rundriver.h"
#include "analysis/state/analysis.h"
#include "common/tablecells.h"
#include "tests/analysis/app/offscreenapp.h"
#include "tests/analysis/core/testhost.h"
#include "tests/support/scratch.h"
#include "tools/graphs/standard/chart/chartwidget.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/variant.h"
#include "tools/graphs/standard/window/graphwindow.h"
#include "tools/graphs/standard/window/windowlayout.h"

using namespace kelvor;
namespace fs = std::filesystem;

namespace {

class WindowHost : public test::RecordingHost {
public:
    bool interactive() const override { return true; }
    bool modalMessage(const std::string& text, int flags, const std::string& caption, int helpcontext) override {
        (void)flags, (void)caption, (void)helpcontext;
        boxes.push_back(text);
        return true;
    }
    std::vector<std::string> boxes;
};

class BuiltinGraph : public test::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        folder_ = fs::current_path();
        fs::create_directories(dir + "/config/kelvor");
        test::writefile(dir + "/config/kelvor/kelvor.ini", "Editor = /bin/true\r\n");
        ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        fs::copy_file(std::string(KELVOR_EXAMPLES) + "/essays.txt", dir + "/essays.txt");
        if (!models().empty()) {
            std::string text = test::readfile(dir + "/essays.txt");
            const std::size_t at = text.find("Models = ");
            text.replace(at, text.find('\n', at) - at, models());
            test::writefile(dir + "/essays.txt", text);
        }
        a.programfolder = dir;
        runanalysis(a, {dir + "/essays.txt", dir + "/out.txt", "Xtraask=N"});
    }
    void TearDown() override {
        a.temp.removeAll();
        std::error_code ec;
        fs::current_path(folder_, ec);
        ::unsetenv("XDG_CONFIG_HOME");
        ScratchFolderTest::TearDown();
    }
    // The essays' Models= statement in place of its own, when not empty.
    virtual std::string models() const { return {}; }
    // The Graphs menu's preparation with empirical curves, then the window's copies.
    BuiltinList prepare() {
        fillempirical(a, g, 0);
        tablerange(a.settings, a.arrays, a.models, a.report, g);
        xaxisrange(g, a.settings.uscale);
        completelabels(a.arrays, a.models);
        BuiltinList list = builtingraphitems(a.settings, a.arrays, a.models, a.fit, s);
        builtinempirical(g, s);
        builtinxrange(g, s);
        return list;
    }
    // Graphs > "Original" with empirical curves prepared, owned by `graphowner`.
    plotmill32::GraphWindow* openwindow() {
        test::offscreenapp();
        fillempirical(a, g, 0);
        graphowner = std::make_unique<QWidget>();
        return showoriginalgraphs(graphowner.get(), a, g, {});
    }
    WindowHost host;
    Analysis a{host};
    std::unique_ptr<QWidget> graphowner;
    GraphData g;
    plotmill32::GraphState s;
    fs::path folder_;
};

}  // namespace

TEST_F(BuiltinGraph, EssaysScaleAndRange) {
    const BuiltinList list = prepare();
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0], "Model = ?,?,?,R5");
    EXPECT_EQ(list.longest, std::string("Model = ?,?,?,R5").size());
    EXPECT_EQ(s.variant, &plotmill32::builtinvariant());
    ASSERT_EQ(s.topcategories.bound(), 1);
    EXPECT_EQ(s.descriptions[1], "Model = ?,?,?,R5");
    EXPECT_EQ(s.modeltypes[1], 0);              // a rating scale
    EXPECT_FLOAT_EQ(s.thresholds(1, 0), 1.0f);  // Rasch: discrimination 1
    EXPECT_EQ(s.userscale, 1.0f);

    // -4..4 shown in 16 divisions, the sliders' limits -6..6.
    EXPECT_EQ(s.rlowI, -4);
    EXPECT_EQ(s.rhighI, 4);
    const plotmill32::XTemplate& x = s.xhold[1];
    EXPECT_EQ(x.xlowshown, -4.0f);
    EXPECT_EQ(x.xhighshown, 4.0f);
    EXPECT_EQ(x.xdivisions, 16.0f);
    EXPECT_EQ(x.xlowvalue, -6.0f);
    EXPECT_EQ(x.xhighvalue, 6.0f);
    // The grid: 6 tick steps of 2, 33 intervals each.
    EXPECT_EQ(s.gridsteps, 198);

    // Every observation lies in one of the scale's bins.
    float counted = 0;
    for (std::int32_t k = 1; k <= s.bincounts.rows(); ++k) counted += s.bincounts(k, 1);
    EXPECT_EQ(counted, 48.0f);  // 8 examinees x 3 raters x 2 tasks
    EXPECT_TRUE(s.empranpresent);
    EXPECT_GT(s.allcats, 0);
}

TEST_F(BuiltinGraph, RawValuesWithoutLabelsGetTheirNumber) {
    prepare();
    // Essays' raw value 2 has no label: its curve is named "2", and the
    // label stays for a later hand-over file.
    const std::int32_t scale = cell(a.arrays.scaleorderlist, 1, std::int32_t{-1});
    const std::int16_t k2 = cell(a.arrays.catmap, scale, 2);
    ASSERT_GE(k2, 0);
    EXPECT_EQ(s.categorylabels(1, k2), "2");
    const HandoverInput in = handoverinput(a.settings, a.arrays, a.models, a.fit, 0);
    ASSERT_EQ(in.items.size(), 1u);
    EXPECT_EQ(in.items[0].labels[static_cast<std::size_t>(k2)], "2 2");
}

TEST_F(BuiltinGraph, OriginalAfterEssays) {
    test::offscreenapp();
    fillempirical(a, g, 0);
    auto owner = std::make_unique<QWidget>();
    std::vector<int> helped;
    plotmill32::GraphWindow* w = showoriginalgraphs(owner.get(), a, g, [&helped](int c) { helped.push_back(c); });
    ASSERT_NE(w, nullptr);
    const plotmill32::GraphState& st = w->state();
    EXPECT_EQ(st.controls.caption.rfind("Category Probability Curves", 0), 0u);
    ASSERT_EQ(w->itemList()->count(), 1);
    EXPECT_EQ(w->itemList()->item(0)->text(), QStringLiteral("Model = ?,?,?,R5"));
    EXPECT_TRUE(w->itemList()->font().underline());
    // One scale: no selection button.
    EXPECT_FALSE(w->button("SelectionButton")->isVisible());
    EXPECT_FALSE(w->button("SelectionButton")->isEnabled());
    // The x axis -4..4 in 16 divisions, y 0..1.
    EXPECT_EQ(st.chart.x.minimum, -4.0f);
    EXPECT_EQ(st.chart.x.maximum, 4.0f);
    EXPECT_EQ(st.chart.x.majordivisions, 16);
    EXPECT_EQ(st.chart.y.minimum, 0.0f);
    EXPECT_EQ(st.chart.y.maximum, 1.0f);
    // The x sliders range over the record's -6..6 with the shown values as
    // positions; the program's tags are put back after the replot.
    for (const auto& [name, position] : {std::pair{"Sliderxl", -4}, std::pair{"Sliderxh", 4}}) {
        const QSlider* slider = w->slider(name);
        EXPECT_EQ(slider->minimum(), -6) << name;
        EXPECT_EQ(slider->maximum(), 6) << name;
        EXPECT_EQ(slider->value(), position) << name;
        EXPECT_EQ(slider->tickInterval(), 1) << name;
        EXPECT_TRUE(slider->toolTip().isEmpty()) << name;
    }
    for (const plotmill32::AxisControl* c :
         {&st.controls.xlow, &st.controls.xhigh, &st.controls.ylow, &st.controls.yhigh})
        EXPECT_EQ(c->slider.Tag, " ");
    EXPECT_EQ(st.controls.SliderEmp.Tag, "Yes");
    EXPECT_EQ(st.yhold[4].ycaption, "Information Function");
    EXPECT_EQ(w->label("Version")->text(), QStringLiteral("3.87.0"));
    for (const auto& [name, caption] :
         std::vector<std::pair<const char*, const char*>>{{"Label1", "Adjust maximum X-value"},
                                                          {"Label31", "Adjust minimum X-value"},
                                                          {"LabelDiv0", "Adjust X-axis divisions"},
                                                          {"Label14", "Adjust Y-axis divisions"},
                                                          {"Label30", "Adjust minimum Y-value"},
                                                          {"Label10", "Adjust maximum Y-value"}}) {
        const QLabel* l = w->label(name);
        EXPECT_EQ(l->text().toStdString(), caption);
        // Not cut: every word within the width, every line within the height.
        for (const QString& word : l->text().split(QLatin1Char(' ')))
            EXPECT_LE(l->fontMetrics().horizontalAdvance(word), l->width()) << caption;
        EXPECT_LE(l->heightForWidth(l->width()), l->height()) << caption;
    }
    // Empirical bins were prepared: their buttons are offered.
    EXPECT_TRUE(w->button("Command1Emp")->isVisible());
    EXPECT_TRUE(w->button("Command2ExEm")->isVisible());
    // Cumulative probabilities are named alike whether flipped or not.
    for (const char* press : {"Command3", "FlipButton"}) {
        w->act(press);
        ASSERT_GE(w->state().curvenames.size(), 2u) << press;
        EXPECT_EQ(w->state().curvenames[1].rfind("Cumulative probabilities: ", 0), 0u) << press;
    }
    // A click on the legend hides it and leaves the button's caption.
    const std::string legend = w->state().controls.LegendButtonCaption;
    w->act("MSChart1.legend");
    EXPECT_FALSE(w->state().chart.legendvisible);
    EXPECT_EQ(w->state().controls.LegendButtonCaption, legend);
    // Help and F1 open Minikel's help on the window's context.
    w->act("Help");
    QTest::keyClick(w, Qt::Key_F1);
    EXPECT_EQ(helped, (std::vector<int>{25, 25}));
    EXPECT_TRUE(w->button("Help")->isVisible());
    // The built-in places.
    EXPECT_EQ(w->itemList()->pos(), QPoint(plotmill32::twipstopixels(3360), plotmill32::twipstopixels(3240)));
    EXPECT_EQ(w->button("NonUniformDIF")->pos(),
              QPoint(plotmill32::twipstopixels(11244), plotmill32::twipstopixels(2628)));
    EXPECT_EQ(w->control("MSChart1")->size(), QSize(plotmill32::twipstopixels(10032), plotmill32::twipstopixels(9228)));
    // The selection dialogs' Help too: 392 and 411.
    for (const auto& [press, name] : {std::pair{"MultICCButton", "MultICC"}, std::pair{"NonUniformDIF", "NUDIFForm"}}) {
        w->act(press);
        auto* dialog = w->findChild<QDialog*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        ASSERT_NE(dialog, nullptr) << name;
        auto* help = dialog->findChild<QPushButton*>(QStringLiteral("Help"));
        ASSERT_NE(help, nullptr) << name;
        help->click();
        dialog->hide();
    }
    EXPECT_EQ(helped, (std::vector<int>{25, 25, 392, 411}));
    w->close();
}

TEST_F(BuiltinGraph, WithoutEmpiricalCurvesNoEmpiricalButtons) {
    test::offscreenapp();
    graphsetup(a.estim, a.arrays, a.models, a.fit, g, 0);
    auto owner = std::make_unique<QWidget>();
    plotmill32::GraphWindow* w = showoriginalgraphs(owner.get(), a, g, {});
    ASSERT_NE(w, nullptr);
    for (const char* name : {"Command1Emp", "Command1ProbEmp", "Command2Em", "Command2ExEm"})
        EXPECT_FALSE(w->button(name)->isVisible()) << name;
    w->close();
}

TEST_F(BuiltinGraph, NothingDuringAStoppedRun) {
    test::offscreenapp();
    fillempirical(a, g, 0);
    a.run.runstate = RunState::stopping;
    auto owner = std::make_unique<QWidget>();
    EXPECT_EQ(showoriginalgraphs(owner.get(), a, g, {}), nullptr);
    EXPECT_EQ(builtinwindow(owner.get()), nullptr);
}

TEST_F(BuiltinGraph, BadScalesDrawWithoutNaNOrCrash) {
    test::offscreenapp();
    struct Case {
        const char* what;
        float uscale;
        bool topzero;
    };
    for (const Case& c : {Case{"Uscale 0 counts as 1", 0.0f, false}, Case{"negative Uscale", -2.0f, false},
                          Case{"top category 0", 1.0f, true}}) {
        SCOPED_TRACE(c.what);
        a.settings.uscale = c.uscale;
        if (c.topzero)
            a.arrays.scaletop[static_cast<std::size_t>(cell(a.arrays.scaleorderlist, 1, std::int32_t{0}))] = 0;
        GraphData fresh;
        fillempirical(a, fresh, 0);
        auto owner = std::make_unique<QWidget>();
        plotmill32::GraphWindow* w = showoriginalgraphs(owner.get(), a, fresh, {});
        ASSERT_NE(w, nullptr);
        const plotmill32::GraphState& st = w->state();
        EXPECT_NE(st.userscale, 0.0f);
        for (std::int32_t r = 1; r <= st.chart.rows(); ++r)
            for (std::int32_t col = 1; col <= st.chart.columns(); ++col)
                EXPECT_TRUE(std::isfinite(st.chart.cell(r, col).value)) << r << "," << col;
        EXPECT_TRUE(std::isfinite(st.chart.x.minimum) && std::isfinite(st.chart.x.maximum));
        w->close();
    }
}

// Ended by its owner (a new run, the main window's close), the window closes
// at once, no longer counts as open and is deleted after the call under way.
TEST_F(BuiltinGraph, EndedByItsOwnerItClosesAndGoesLater) {
    test::offscreenapp();
    fillempirical(a, g, 0);
    auto owner = std::make_unique<QWidget>();
    owner->show();
    QPointer<plotmill32::GraphWindow> w = showoriginalgraphs(owner.get(), a, g, {});
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(builtinwindow(owner.get()), w.data());
    endbuiltinwindow(owner.get());
    EXPECT_EQ(builtinwindow(owner.get()), nullptr);
    ASSERT_FALSE(w.isNull());
    EXPECT_FALSE(w->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

namespace {

// Twelve scales: one per examinee with the first rater, one per task with
// each other rater.
class BuiltinGraphManyScales : public BuiltinGraph {
protected:
    std::string models() const override { return "Models =\n#,1,?,R5\n?,2,#,R5\n?,3,#,R5\n*"; }
};

}  // namespace

namespace {

// The essays' ratings 1..5 taken as Poisson counts.
class BuiltinGraphPoisson : public BuiltinGraph {
protected:
    std::string models() const override { return "Models = ?,?,?,P"; }
};

}  // namespace

TEST_F(BuiltinGraphPoisson, CountCategoriesAreNamedByTheirCounts) {
    // A count scale has no recoding: category k is the count k, here and in
    // the hand-over's label lines alike.
    prepare();
    EXPECT_EQ(s.modeltypes[1], 2);
    for (std::int32_t k : {0, 1, 4, 5}) EXPECT_EQ(s.categorylabels(1, k), std::to_string(k)) << k;
    const HandoverInput in = handoverinput(a.settings, a.arrays, a.models, a.fit, 0);
    ASSERT_EQ(in.items.size(), 1u);
    EXPECT_EQ(in.items[0].modeltype, 2);
    // (The window gave each count its number as label, which the hand-over keeps.)
    for (std::size_t k : {0u, 1u, 5u})
        EXPECT_EQ(in.items[0].labels[k], std::to_string(k) + " " + std::to_string(k)) << k;
    // The window's legend names them so.
    plotmill32::GraphWindow* w = openwindow();
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    std::vector<std::string> names;
    for (QLegendMarker* m : w->chartWidget()->chart()->legend()->markers())
        if (m->isVisible()) names.push_back(m->label().toStdString());
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "Category probability: 0");
    EXPECT_EQ(names[2], "Category probability: 2");
}

TEST_F(BuiltinGraphManyScales, TheListIsTenLinesHighAndStaysInItsPlace) {
    plotmill32::GraphWindow* w = openwindow();
    ASSERT_NE(w, nullptr);
    QListWidget* list = w->itemList();
    ASSERT_EQ(list->count(), 12);
    EXPECT_TRUE(w->button("SelectionButton")->isVisible());
    EXPECT_TRUE(w->button("SelectionButton")->isEnabled());
    // Height: the font's points x 10 lines (never more) x 20 twips x 1.4;
    // width: points x the longest row x 20 x .5.
    qsizetype longest = 0;
    for (int i = 0; i < list->count(); ++i) longest = std::max(longest, list->item(i)->text().size());
    const double points = list->font().pointSizeF();
    const QSize size(plotmill32::twipstopixels(static_cast<int>(points * static_cast<double>(longest) * 20 * .5)),
                     plotmill32::twipstopixels(static_cast<int>(points * 10 * 20 * 1.4)));
    EXPECT_EQ(list->size(), size);
    // The button shows the list where it stands: not centred over the chart.
    w->act("SelectionButton");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->pos(), QPoint(plotmill32::twipstopixels(3360), plotmill32::twipstopixels(3240)));
    EXPECT_EQ(list->size(), size);
    w->close();
}

TEST_F(BuiltinGraph, SetColorWithoutACurveColoursTheWindow) {
    plotmill32::GraphWindow* w = openwindow();
    ASSERT_NE(w, nullptr);
    const std::uint32_t backdrop = w->chartWidget()->backdrop();
    ASSERT_NE(backdrop, 0x00FF00u);
    w->choosecolor = [] { return std::optional<std::uint32_t>(0x00FF00); };
    ASSERT_EQ(w->state().selectedseries, 0);
    w->button("Background")->click();
    EXPECT_EQ(w->panel()->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(w->chartWidget()->backdrop(), backdrop);
    w->close();
}

TEST_F(BuiltinGraph, ASecondOriginalRedrawsWithTheNewBinsAndKeepsListAndRange) {
    plotmill32::GraphWindow* w = openwindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->state().empranpresent);
    // The user narrows the x range and looks at another graph.
    w->slider("Sliderxl")->setValue(-2);
    ASSERT_EQ(w->state().chart.x.minimum, -2.0f);
    w->act("Command2");
    // Behind another window meanwhile.
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    // The menu prepares again, now without empirical curves.
    GraphData fresh;
    graphsetup(a.estim, a.arrays, a.models, a.fit, fresh, 0);
    EXPECT_EQ(showoriginalgraphs(graphowner.get(), a, fresh, {}), w);
    // Brought to the front, where the user works on.
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), w);
    const plotmill32::GraphState& st = w->state();
    EXPECT_FALSE(st.empranpresent);
    EXPECT_EQ(st.bincounts.rows(), 0);
    EXPECT_EQ(st.controls.caption.rfind("Category Probability Curves", 0), 0u);
    EXPECT_EQ(st.chart.x.minimum, -2.0f);
    EXPECT_EQ(st.chart.x.maximum, 4.0f);
    ASSERT_EQ(w->itemList()->count(), 1);
    EXPECT_EQ(w->itemList()->item(0)->text(), QStringLiteral("Model = ?,?,?,R5"));
    w->close();
}

TEST_F(BuiltinGraph, AnEngineFailureIsAnInternalErrorAndStopsTheRun) {
    plotmill32::GraphWindow* w = openwindow();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(stopping(a));
    // Tables that no longer agree: the model curves fail at their first subscript.
    w->state().itemgroups.resize(0);
    w->act("Next");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].rfind(
                  "minikel 3.87.0 failed at probcj2 3 : 9 Subscript out of range - Please report this to ", 0),
              0u)
        << host.boxes[0];
    EXPECT_TRUE(stopping(a));
    w->close();
}

// The empirical bin width is the user's: pressing graph buttons redraws with
// the same width, and only the slider changes it. After essays the range is
// -4..4 and the slider stands at its first position (.35 wide bins).
TEST_F(BuiltinGraph, EmpiricalRedrawsKeepTheBinWidth) {
    plotmill32::GraphWindow* w = openwindow();
    ASSERT_NE(w, nullptr);
    const plotmill32::GraphState& st = w->state();
    w->act("Command2Em");
    const float first = st.binwidth;
    const std::string label = st.controls.LabelEmp;
    EXPECT_EQ(label, "Empirical\n.35 Interval");
    for (const char* press : {"Command2Em", "Command1Emp", "Command2ExEm", "Command1ProbEmp", "Command2", "Command2Em",
                              "Command2Em", "Command1Emp", "Command2ExEm", "Command2Em"}) {
        w->act(press);
        EXPECT_EQ(st.binwidth, first) << press;
        EXPECT_EQ(st.controls.LabelEmp, label) << press;
    }
    // The user moves the slider to the narrow end: the narrowest bins.
    w->slider("SliderEmp")->setValue(w->slider("SliderEmp")->maximum());
    EXPECT_EQ(st.binwidth, 0.01f);
    w->act("Command2Em");
    EXPECT_EQ(st.binwidth, 0.01f);
    w->close();
}
